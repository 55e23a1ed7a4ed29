// Which mixer channel an effect takes: a free one, else the oldest.

#include "platform/channel_picker.h"

namespace medivox {

int ChannelPicker::Take(int group, BusyTest busy) {
  if (group < 0) group = 0;
  group %= Groups;
  const int first = group * PerGroup;
  int chosen = -1;
  for (int channel = first; channel < first + PerGroup && chosen < 0; ++channel) {
    if (!busy(channel)) chosen = channel;
  }
  if (chosen < 0) {
    chosen = first;
    for (int channel = first + 1; channel < first + PerGroup; ++channel) {
      if (started_[channel] < started_[chosen]) chosen = channel;
    }
  }
  started_[chosen] = ++counter_;
  return chosen;
}

void ChannelPicker::Reset() {
  counter_ = 0;
  for (auto& start : started_) start = 0;
}

}  // namespace medivox
