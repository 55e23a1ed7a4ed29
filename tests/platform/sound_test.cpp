#include <SDL_stdinc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/audio.h"
#include "platform/channel_picker.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/test_hooks.h"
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

class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordReportsForTest(true);
    soundBank = SoundBank{};
  }
  void TearDown() override {
    soundBank.Release();
    RecordReportsForTest(false);
  }
  TempWorkingFolder folder_;
  FakeAudio audio_;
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

TEST_F(SoundBankTest, TracksAreTheMp3FilesInByteOrder) {
  EXPECT_EQ(MusicTracks(), std::vector<std::string>{});  // no folder
  std::filesystem::create_directories("media/mp3");
  EXPECT_EQ(MusicTracks(), std::vector<std::string>{});
  // Names that differ by more than case: Windows keeps one file for "b.mp3" and "B.mp3".
  for (const char* name : {"a.mp3", "B.mp3", "c.MP3", "a.mp3.txt", "notes.txt"}) {
    test::WriteBytes(std::filesystem::path("media/mp3") / name, {1});
  }
  std::filesystem::create_directories("media/mp3/folder.mp3");
  EXPECT_EQ(MusicTracks(), (std::vector<std::string>{"media\\mp3\\B.mp3", "media\\mp3\\a.mp3",
                                                     "media\\mp3\\c.MP3"}));
}

TEST_F(SoundBankTest, OnlyARejectedFormatIsReported) {
  audio_.rejectStreams = true;
  soundBank.Init(&audio_);
  StartMusic("media\\mp3\\song.mp3");
  EXPECT_TRUE(TakeShownErrors().empty());
  audio_.formatError = true;
  StartMusic("media\\mp3\\song.mp3");
  EXPECT_EQ(TakeShownErrors(),
            std::vector<std::string>{"media\\mp3\\song.mp3 is in an invalid mp3 format"});
  EXPECT_TRUE(audio_.playedStreams.empty());
  StartMusic("");  // no track at all
  EXPECT_EQ(audio_.streams.size(), 2u);
  EXPECT_TRUE(TakeShownErrors().empty());
}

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
  StartMusic("media\\mp3\\a.mp3");
  EXPECT_NE(soundBank.music, 0u);
  EXPECT_TRUE(TakeShownErrors().empty());
  soundBank.Release();

  // Bytes before the first frame (a stray tag, say) are the decoder's to skip, not an error.
  test::WriteSilentMp3("media/mp3/late.mp3", 40);
  std::vector<std::uint8_t> late = test::ReadBytes("media/mp3/late.mp3");
  late.insert(late.begin(), 300, 0x55);
  test::WriteBytes("media/mp3/late.mp3", late);
  soundBank.Init(MixerAudio());
  StartMusic("media\\mp3\\late.mp3");
  EXPECT_NE(soundBank.music, 0u);
  EXPECT_TRUE(TakeShownErrors().empty());
  soundBank.Release();

  test::WriteBytes("media/mp3/b.mp3", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
  soundBank.Init(MixerAudio());
  StartMusic("media\\mp3\\missing.mp3");
  EXPECT_TRUE(TakeShownErrors().empty());
  StartMusic("media\\mp3\\b.mp3");
  EXPECT_EQ(soundBank.music, 0u);
  EXPECT_EQ(TakeShownErrors(),
            std::vector<std::string>{"media\\mp3\\b.mp3 is in an invalid mp3 format"});
}

TEST_F(MixerTest, NoSoundDeviceLeavesTheGameRunningSilently) {
  MakeMedia();
  test::WriteBytes("media/mp3/b.mp3", {'n', 'o', 't'});
  // SDL's own environment calls: the same on every platform, and the ones SDL reads.
  const char* saved = SDL_getenv("SDL_AUDIODRIVER");
  const std::string driver = saved != nullptr ? saved : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  soundBank.Init(MixerAudio());
  SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"couldn't start sound"});
  for (std::uint32_t sample : soundBank.samples) EXPECT_EQ(sample, 0u);
  soundBank.Play(SoundClear);
  StartMusic("media\\mp3\\b.mp3");  // the failure to make a stream is not the format error
  EXPECT_EQ(soundBank.music, 0u);
  EXPECT_TRUE(TakeShownErrors().empty());
  soundBank.Release();
  soundBank.Release();
}

}  // namespace
}  // namespace medivox
