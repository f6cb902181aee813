#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Windows and sound devices never exist on the test machines: default to the offscreen video
  // and dummy audio drivers, unless the environment chose others.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
