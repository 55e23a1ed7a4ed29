// The main of every test binary: headless even when started by hand from a desktop, so no
// test opens a real window, plays a sound or asks the full-screen question.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  static char video[] = "SDL_VIDEODRIVER=dummy";
  static char audio[] = "SDL_AUDIODRIVER=dummy";
  ::putenv(video);
  ::putenv(audio);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
