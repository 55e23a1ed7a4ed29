#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/test_hooks.h"

namespace medivox {
namespace {

TEST(SettingsText, RoundTripsAndRefusesWhatMakesNoSense) {
  const Settings changed{60, 140, true, FullScreenChoice::No, 5};
  EXPECT_EQ(ParseSettings(FormatSettings(changed)), changed);
  EXPECT_EQ(ParseSettings(FormatSettings(Settings{})), Settings{});
  // Comments, blanks, spaces, Windows line ends and keys of a later version are fine.
  EXPECT_EQ(ParseSettings("# mine\n\n music_volume = 40 \r\nfuture=1\n"),
            (Settings{40, 100, false, FullScreenChoice::Ask}));

  const std::vector<std::string> damagedFiles = {
      "music_volume=loud\n",        "music_volume=201\n",
      "effects_volume=-1\n",        "muted=2\n",
      "fullscreen=maybe\n",         "just some words\n",
      std::string("muted=1\0x", 9), "computer_level=6\n"};
  for (const std::string& damaged : damagedFiles) {
    EXPECT_EQ(ParseSettings(damaged), std::nullopt) << damaged;
  }
}

// The settings file in a folder of the test's own, through the same path the program uses.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordReportsForTest(true);
    path_ = SettingsFilePath();
    ASSERT_FALSE(path_.empty());
    std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
  }
  void TearDown() override {
    std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
    RecordReportsForTest(false);
  }
  std::string path_;
};

TEST_F(SettingsFileTest, SavedSettingsComeBackAndTheFileIsWrittenWhole) {
  EXPECT_EQ(LoadSettings(), Settings{}) << "no file yet";
  const Settings changed{0, 80, true, FullScreenChoice::Yes, 1};
  SaveSettings(changed);
  EXPECT_EQ(LoadSettings(), changed);
  // Written beside and renamed over: nothing else is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
  EXPECT_EQ(TakeDebugOutput(), std::vector<std::string>{});
}

TEST_F(SettingsFileTest, ADamagedOrUnreadableFileGivesTheDefaultsAndIsRewrittenWhole) {
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
  std::ofstream(path_) << "music_volume=12\nmuted=perhaps\n";
  EXPECT_EQ(LoadSettings(), Settings{});
  EXPECT_EQ(TakeDebugOutput(),
            std::vector<std::string>{"ignoring the damaged settings file " + path_ + "\n"});
  SaveSettings(Settings{});
  EXPECT_EQ(ParseSettings(*ReadSettingsFile(path_)), Settings{});

  // A folder where the file should be: neither read nor a crash.
  std::filesystem::remove(path_);
  std::filesystem::create_directories(path_);
  EXPECT_EQ(LoadSettings(), Settings{});
  SaveSettings(Settings{});
  EXPECT_EQ(TakeDebugOutput(),
            std::vector<std::string>{"couldn't write the settings file " + path_ + "\n"});
}

}  // namespace
}  // namespace medivox
