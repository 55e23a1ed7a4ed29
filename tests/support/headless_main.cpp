// The main of every test binary: headless even when started by hand from a desktop, so no
// test opens a real window, plays a sound, asks the full-screen question or touches the
// player's own settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  static char video[] = "SDL_VIDEODRIVER=dummy";
  static char audio[] = "SDL_AUDIODRIVER=dummy";
  ::putenv(video);
  ::putenv(audio);
  std::error_code error;
  const std::filesystem::path config =
      std::filesystem::temp_directory_path(error) /
      ("medivox-test-config-" + std::to_string(std::random_device{}()));
  static std::string home = "XDG_CONFIG_HOME=" + config.string();
  static std::string appData = "APPDATA=" + config.string();
  ::putenv(home.data());
  ::putenv(appData.data());
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(config, error);
  return result;
}
