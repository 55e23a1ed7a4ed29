#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "game/random_generator.h"
#include "platform/audio.h"
#include "platform/channel_picker.h"
#include "platform/mp3_check.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "tests/platform/platform_test_support.h"

namespace medivox {
namespace {

using test::TempWorkingFolder;

// Records what the bank asks of it; a path listed as missing loads as 0.
class FakeAudio final : public AudioBackend {
 public:
  bool starts = true;
  std::vector<std::string> missing;
  bool rejectStreams = false;
  bool formatError = false;
  std::vector<std::string> loaded, streams;
  std::vector<std::uint32_t> played, freed, playedStreams;
  int frees = 0;

  bool Start() override { return starts; }
  std::uint32_t LoadSample(const std::string& path) override {
    loaded.push_back(path);
    if (std::find(missing.begin(), missing.end(), path) != missing.end()) return 0;
    return static_cast<std::uint32_t>(100 + loaded.size());
  }
  void PlaySample(std::uint32_t sample) override { played.push_back(sample); }
  void FreeSample(std::uint32_t sample) override { freed.push_back(sample); }
  std::uint32_t CreateStream(const std::string& path, bool& rejected) override {
    streams.push_back(path);
    rejected = formatError;
    return rejectStreams ? 0 : 7;
  }
  void PlayStream(std::uint32_t stream) override { playedStreams.push_back(stream); }
  void Update() override {}
  void Free() override { ++frees; }
};

// The generator state whose next draw is r.
std::uint32_t StateBefore(int r) {
  std::uint32_t inverse = 214013u;  // odd, so it has an inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  const std::uint32_t after = static_cast<std::uint32_t>(r) << 16;
  return (after - 2531011u) * inverse;
}

class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordReportsForTest(true);
    soundBank = SoundBank{};
    savedGenerator_ = randomGenerator;
  }
  void TearDown() override {
    soundBank.Release();
    randomGenerator = savedGenerator_;
    RecordReportsForTest(false);
  }
  TempWorkingFolder folder_;
  FakeAudio audio_;
  RandomGenerator savedGenerator_;
};

TEST_F(SoundBankTest, LoadsTheFiveSamplesInOrderAndSkipsMissingOnes) {
  audio_.missing = {"media\\wavs\\attackstrong.wav"};
  soundBank.Init(&audio_);
  EXPECT_EQ(audio_.loaded,
            (std::vector<std::string>{"media\\wavs\\lose.wav", "media\\wavs\\win.wav",
                                      "media\\wavs\\attackstrong.wav", "media\\wavs\\attack.wav",
                                      "media\\wavs\\clear.wav"}));
  EXPECT_EQ(soundBank.samples, (std::vector<std::uint32_t>{101, 102, 0, 104, 105}));
  EXPECT_EQ(soundBank.count, 5);
  for (SoundId id : {SoundClear, SoundAttackStrong, SoundLose}) soundBank.Play(id);
  EXPECT_EQ(audio_.played, (std::vector<std::uint32_t>{105, 101}));
  EXPECT_TRUE(TakeShownErrors().empty());

  soundBank.Release();
  EXPECT_EQ(audio_.freed, (std::vector<std::uint32_t>{101, 102, 104, 105}));
  EXPECT_EQ(audio_.frees, 1);
  soundBank.Play(SoundLose);  // released: silent
  EXPECT_EQ(audio_.played.size(), 2u);
}

TEST_F(SoundBankTest, SoundThatCannotStartIsReportedAndTheBankGoesOn) {
  audio_.starts = false;
  audio_.missing = {"media\\wavs\\lose.wav", "media\\wavs\\win.wav",
                    "media\\wavs\\attackstrong.wav", "media\\wavs\\attack.wav",
                    "media\\wavs\\clear.wav"};
  soundBank.Init(&audio_);
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"couldn't start sound"});
  soundBank.Play(SoundWin);
  EXPECT_TRUE(audio_.played.empty());

  soundBank = SoundBank{};
  soundBank.Init(nullptr);
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"couldn't start sound"});
  soundBank.Play(SoundWin);
}

TEST_F(SoundBankTest, ReleaseWithoutInitIsSafe) {
  soundBank.Release();
  soundBank.Release();
  soundBank.backend = &audio_;  // as a bank that never loaded anything
  soundBank.Release();
  EXPECT_TRUE(audio_.freed.empty());
  EXPECT_EQ(audio_.frees, 1);
}

TEST_F(SoundBankTest, MusicPickIsRModNOverNamesInByteOrder) {
  for (const char* name : {"b.mp3", "B.mp3", "c.MP3", "a.mp3.txt", "notes.txt"}) {
    test::WriteBytes(std::filesystem::path("media/mp3") / name, {1});
  }
  std::filesystem::create_directories("media/mp3/folder.mp3");
  // Byte order: "B.mp3" < "b.mp3" < "c.MP3"; 41 mod 3 = 2.
  struct Case {
    int r;
    const char* expected;
  };
  for (const Case& c : {Case{41, "media\\mp3\\c.MP3"}, Case{0, "media\\mp3\\B.mp3"},
                        Case{32767, "media\\mp3\\b.mp3"}}) {
    audio_.streams.clear();
    soundBank.Init(&audio_);
    randomGenerator.state = StateBefore(c.r);
    StartMusic();
    EXPECT_EQ(randomGenerator.state, static_cast<std::uint32_t>(c.r) << 16);  // one draw
    EXPECT_EQ(audio_.streams, std::vector<std::string>{c.expected});
    EXPECT_EQ(soundBank.music, 7u);
    EXPECT_EQ(audio_.playedStreams.back(), 7u);
  }
  EXPECT_TRUE(TakeShownErrors().empty());
}

TEST_F(SoundBankTest, NoTrackMeansNoDrawAndNoMessage) {
  soundBank.Init(&audio_);
  for (bool makeFolder : {false, true}) {
    if (makeFolder) std::filesystem::create_directories("media/mp3");
    const std::uint32_t before = randomGenerator.state;
    StartMusic();
    EXPECT_EQ(randomGenerator.state, before);
    EXPECT_TRUE(audio_.streams.empty());
    EXPECT_EQ(soundBank.music, 0u);
  }
  EXPECT_TRUE(TakeShownErrors().empty());
}

TEST_F(SoundBankTest, OnlyARejectedFormatIsReported) {
  test::WriteBytes("media/mp3/song.mp3", {1});
  audio_.rejectStreams = true;
  soundBank.Init(&audio_);
  StartMusic();
  EXPECT_TRUE(TakeShownErrors().empty());
  audio_.formatError = true;
  StartMusic();
  EXPECT_EQ(TakeShownErrors(),
            std::vector<std::string>{"media\\mp3\\song.mp3 is in an invalid mp3 format"});
  EXPECT_TRUE(audio_.playedStreams.empty());
  // Without any sound the track is still drawn, so both players' boards agree.
  soundBank = SoundBank{};
  const std::uint32_t before = randomGenerator.state;
  StartMusic();
  EXPECT_NE(randomGenerator.state, before);
  EXPECT_TRUE(TakeShownErrors().empty());
}

TEST(ChannelPicker, FreeChannelOfTheGroupElseTheEarliestStarted) {
  static bool busy[ChannelPicker::Channels];
  std::fill(std::begin(busy), std::end(busy), false);
  const ChannelPicker::BusyTest isBusy = [](int channel) { return busy[channel]; };
  ChannelPicker picker;
  struct Step {
    int group;
    int freed;  // a channel that stops before this play, or -1
    int expected;
  };
  // Group 4 is channels 12 to 14; all plays come in the same instant.
  const Step steps[] = {
      {4, -1, 12}, {4, -1, 13}, {4, -1, 14}, {4, -1, 12}, {4, -1, 13},
      {4, 14, 14}, {4, -1, 12}, {0, -1, 0},  {7, -1, 6},
  };
  for (const Step& step : steps) {
    if (step.freed >= 0) busy[step.freed] = false;
    const int channel = picker.Take(step.group, isBusy);
    EXPECT_EQ(channel, step.expected) << "group " << step.group;
    busy[channel] = true;
  }
}

TEST(Mp3Check, TagOrFrameHeaderAtTheStart) {
  struct Case {
    std::vector<std::uint8_t> head;
    bool mp3;
  };
  const Case cases[] = {
      {{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, true},
      {{0xFF, 0xFB, 0x90, 0x00}, true},   // MPEG-1 layer III
      {{0xFF, 0xF3, 0x48, 0xC4}, true},   // MPEG-2 layer III
      {{0xFF, 0xFB, 0xF0, 0x00}, false},  // bad bit rate
      {{0xFF, 0xFB, 0x9C, 0x00}, false},  // bad sample rate
      {{0xFF, 0xE9, 0x90, 0x00}, false},  // reserved version
      {{0xFF, 0xF9, 0x90, 0x00}, false},  // reserved layer
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A'}, false},
      {{'I', 'D'}, false},
      {{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeMp3(c.head.data(), c.head.size()), c.mp3);
  TempWorkingFolder folder;
  EXPECT_EQ(CheckMp3File("nothing.mp3"), Mp3Check::Unreadable);
  test::WriteBytes("text.mp3", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(CheckMp3File("text.mp3"), Mp3Check::NotMp3);
}

// The bank over the real mixer, on SDL's dummy sound device.
class MixerTest : public SoundBankTest {
 protected:
  static void MakeMedia() {
    for (const char* name : {"lose", "win", "attackstrong", "attack", "clear"}) {
      test::WriteWav(std::filesystem::path("media/wavs") / (std::string(name) + ".wav"), 3000);
    }
  }
};

TEST_F(MixerTest, FourthPlayTakesTheChannelOfTheFirst) {
  MakeMedia();
  soundBank.Init(MixerAudio());
  ASSERT_TRUE(TakeShownErrors().empty());
  for (std::uint32_t sample : soundBank.samples) EXPECT_NE(sample, 0u);
  std::vector<int> channels;
  for (int i = 0; i < 4; ++i) {
    soundBank.Play(SoundClear);
    channels.push_back(MixerLastChannelForTest());
  }
  soundBank.Play(SoundLose);
  channels.push_back(MixerLastChannelForTest());
  EXPECT_EQ(channels, (std::vector<int>{12, 13, 14, 12, 0}));
}

TEST_F(MixerTest, MissingWavIsASilentSlot) {
  MakeMedia();
  std::filesystem::remove("media/wavs/win.wav");
  test::WriteBytes("media/wavs/attack.wav", {'R', 'I', 'F', 'F', 1, 2});
  soundBank.Init(MixerAudio());
  EXPECT_EQ(soundBank.samples[SoundWin], 0u);
  EXPECT_EQ(soundBank.samples[SoundAttack], 0u);
  EXPECT_NE(soundBank.samples[SoundLose], 0u);
  soundBank.Play(SoundWin);
  EXPECT_EQ(MixerLastChannelForTest(), -1);
  EXPECT_TRUE(TakeShownErrors().empty());
}

TEST_F(MixerTest, MusicPlaysAndANonMp3IsReportedWithItsPath) {
  test::WriteSilentMp3("media/mp3/a.mp3", 40);
  soundBank.Init(MixerAudio());
  StartMusic();
  EXPECT_NE(soundBank.music, 0u);
  EXPECT_TRUE(TakeShownErrors().empty());
  soundBank.Release();

  std::filesystem::remove("media/mp3/a.mp3");
  test::WriteBytes("media/mp3/b.mp3", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
  soundBank.Init(MixerAudio());
  StartMusic();
  EXPECT_EQ(soundBank.music, 0u);
  EXPECT_EQ(TakeShownErrors(),
            std::vector<std::string>{"media\\mp3\\b.mp3 is in an invalid mp3 format"});
}

TEST_F(MixerTest, NoSoundDeviceLeavesTheGameRunningSilently) {
  MakeMedia();
  test::WriteBytes("media/mp3/b.mp3", {'n', 'o', 't'});
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string driver = saved != nullptr ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  soundBank.Init(MixerAudio());
  if (driver.empty()) {
    unsetenv("SDL_AUDIODRIVER");
  } else {
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  }
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"couldn't start sound"});
  for (std::uint32_t sample : soundBank.samples) EXPECT_EQ(sample, 0u);
  soundBank.Play(SoundClear);
  StartMusic();  // the failure to make a stream is not the format error
  EXPECT_EQ(soundBank.music, 0u);
  EXPECT_TRUE(TakeShownErrors().empty());
  soundBank.Release();
  soundBank.Release();
}

}  // namespace
}  // namespace medivox
