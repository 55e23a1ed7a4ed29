#pragma once

// Channel groups for the sound effects, oldest giving way.

#include <cstdint>

namespace medivox {

// Channels for the sound effects: one group of three per sample. A play takes a free
// channel of its group, else the one started longest ago. Starts are counted, not
// timed, so plays within one millisecond still keep their order.
class ChannelPicker {
 public:
  static constexpr int Groups = 5;
  static constexpr int PerGroup = 3;
  static constexpr int Channels = Groups * PerGroup;

  using BusyTest = bool (*)(int channel);

  // The channel the next play of this group takes; marks it as just started.
  int Take(int group, BusyTest busy);
  void Reset();
  std::uint64_t StartOf(int channel) const { return started_[channel]; }

 private:
  std::uint64_t counter_ = 0;
  std::uint64_t started_[Channels] = {};
};

}  // namespace medivox
