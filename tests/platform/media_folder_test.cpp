/*
 * Tests how the game finds its media folder. MediaFolderCandidates lists the places to look, from
 * the working folder and the program's folder. EnterMediaFolder settles on the first place holding
 * the game's media, or reports every place it tried. Reports are recorded so the test can read
 * what would have been shown.
 */
#include "platform/media_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "tests/platform/platform_test_support.h"

namespace medivox {
namespace {

using Places = std::vector<std::string>;

// Windows writes the joined folders with backslashes: compare with '/' between folders.
Places Generic(const Places& places) {
  // Rewrites each place with '/' separators so one expected list serves every platform.
  Places generic;
  for (const std::string& place : places) {
    generic.push_back(std::filesystem::path(place).generic_string());
  }
  return generic;
}

// The order is working folder, program folder, then share/medivox and share/games/medivox beside
// the program folder's parent, then share/medivox one level higher. An empty program folder leaves
// only the working folder.
TEST(MediaFolder, LooksInTheWorkingFolderBesideTheProgramAndWhereInstallsPutData) {
  EXPECT_EQ(Generic(MediaFolderCandidates("/home/p", "/opt/mvx/bin/")),
            (Places{"/home/p", "/opt/mvx/bin/", "/opt/mvx/share/medivox",
                    "/opt/mvx/share/games/medivox", "/opt/share/medivox"}));
  EXPECT_EQ(MediaFolderCandidates("/home/p", ""), Places{"/home/p"});
}

// Media holding intro.jpg is accepted and the working folder is kept. A media folder without it
// does not count, and the single error must list the working folder first.
TEST(MediaFolder, WorksFromTheFirstPlaceWithMediaAndNamesThemAllWhenNoneHasIt) {
  RecordReportsForTest(true);
  {
    test::TempWorkingFolder folder;
    std::filesystem::create_directory("media");
    test::WriteBytes("media/intro.jpg", {0xFF, 0xD8});
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_TRUE(EnterMediaFolder());
    EXPECT_EQ(std::filesystem::current_path(), here);
  }
  {
    test::TempWorkingFolder folder;
    std::filesystem::create_directory("media");  // someone's own, not the game's
    const std::string here = std::filesystem::current_path().string();
    EXPECT_FALSE(EnterMediaFolder());
    const std::vector<std::string> shown = TakeShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    // rfind from position 0 is a prefix check.
    EXPECT_EQ(shown[0].rfind("no media folder found; looked in " + here + ", ", 0), 0u) << shown[0];
  }
  RecordReportsForTest(false);
}

}  // namespace
}  // namespace medivox
