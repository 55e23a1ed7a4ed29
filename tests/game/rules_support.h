#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/match_message.h"
#include "net/udp_socket.h"
#include "platform/audio.h"
#include "platform/sound_bank.h"

namespace medivox {

// Records what the sound bank plays, by sound id.
class RecordingAudio : public AudioBackend {
 public:
  bool Start() override { return true; }
  std::uint32_t LoadSample(const std::string&) override { return ++loaded; }
  void PlaySample(std::uint32_t sample) override { played.push_back(sample); }
  void FreeSample(std::uint32_t) override {}
  std::uint32_t CreateStream(const std::string&, bool& formatError) override {
    formatError = false;
    return 0;
  }
  void PlayStream(std::uint32_t) override {}
  void Update() override {}
  void Free() override {}

  std::uint32_t loaded = 0;
  std::vector<std::uint32_t> played;
};

// The rules from the zero state the program starts in, with the clock frozen,
// every key up, sounds recorded, reports recorded, and the match messages going
// to a peer socket on 127.0.0.1 that the test reads and writes.
class RulesTest : public ::testing::Test {
 public:
  // 1 modulo 3: garbage dropped at this time, or 3n ms later, is blue.
  static constexpr std::uint32_t StartTime = 1'000'000;

 protected:
  void SetUp() override;
  void TearDown() override;

  static void Hold(int key);
  static void Release(int key);
  static void ReleaseAllKeys();

  // Sounds played since the last call: "clear", "attack", "attack strong", "win", "lose".
  std::vector<std::string> TakeSounds();
  // Messages the game sent since the last call: "attack 2", "game over 1", ...
  std::vector<std::string> TakeSent();
  // A datagram from the peer to the game, read at the game's next receive.
  void SendFromPeer(const MatchMessage& message);

 private:
  RecordingAudio audio_;
  std::uint32_t firstSample_ = 0;
  SocketHandle gameSocket_ = NoSocket;
  SocketHandle peerSocket_ = NoSocket;
};

std::string Describe(const MatchMessage& message);

// Names parameterised cases after their `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& caseInfo) const {
    return caseInfo.param.name;
  }
};

}  // namespace medivox
