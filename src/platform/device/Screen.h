#pragma once
// The size of what the player sees, in pixels. The window layer sets it whenever the window is
// created or resized; headless runs keep the default landscape phone size, so screen-space
// computations (UI layout, world-to-screen points) give the same answers with or without a window.
namespace cp {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  /// Width of the drawable area in pixels.
  static int width();
  /// Height of the drawable area in pixels.
  static int height();
  /// Sets the drawable size (sizes below 1 pixel count as 1).
  static void SetSize(int width, int height);
};

}  // namespace cp
