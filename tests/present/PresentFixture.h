#pragma once
// A game engine with the window layer open on a hidden offscreen window (SDL's offscreen video
// driver with EGL, set by the test main), for tests that look at rendered pixels or feed input
// through SDL's event queue. Where the machine cannot render offscreen, the test is skipped with
// the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/present/Image2D.h"
#include "platform/present/Presenter.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/RectTransform.h"
#include "support/RenderFixture.h"

namespace cp::test {

class PresentFixture : public RenderFixture {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override {
    RenderFixture::SetUp();
    StartEmpty();
    Presenter::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = options.offscreen = true;
    options.vsync = false;
    options.audio = false;
    std::string error;
    presenter_ = Presenter::Open(*engine_, options, error);
    if (!presenter_)
      GTEST_SKIP() << "no offscreen OpenGL ES 3 rendering on this machine: " << error;
  }

  void TearDown() override {
    presenter_.reset();
    RenderFixture::TearDown();
  }

  /// Writes scene `name`, loads it and renders its first frame.
  void Show(const std::string& name, const std::string& json) {
    WriteScene(name, json);
    ASSERT_TRUE(engine_->Scenes().LoadNow(name))
        << (Debug::Lines().empty() ? std::string("no log line") : Debug::Lines().back());
    Frame();
    image_ = presenter_->ReadPixels();
  }
  /// Runs one frame with the window's pending events and reads what it drew.
  void PumpAndFrame() {
    presenter_->Pump();
    Frame();
    image_ = presenter_->ReadPixels();
  }

  /// The colour at a screen point (pixels, origin bottom-left) of the last frame read.
  Color At(Vec2 screen) const {
    const uint32_t p =
        image_.At(static_cast<int>(screen.x), image_.height - 1 - static_cast<int>(screen.y));
    return {static_cast<float>(p >> 24) / 255.0f, static_cast<float>((p >> 16) & 255) / 255.0f,
            static_cast<float>((p >> 8) & 255) / 255.0f, 1};
  }
  /// Where a world point is on the screen for the main camera.
  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  /// The screen rectangle of a UI object.
  Rect RectOf(const std::string& path) { return Get<RectTransform>(path).ScreenRect(); }
  /// Pixels in `r` (screen pixels) whose colour is within `tolerance` of `c` per channel.
  int CountNear(const Rect& r, Color c, float tolerance = 0.12f) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        if (Near(At({static_cast<float>(x), static_cast<float>(y)}), c, tolerance)) ++n;
    return n;
  }
  static bool Near(Color a, Color b, float tolerance = 0.12f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
  }
  /// Saves the last frame under the system's temp directory, for a look when a check fails.
  std::string Keep(const std::string& name) const {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "checkpoint-screens";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (name + ".png")).string();
    std::string error;
    image_.SavePng(file, error);
    return file;
  }

  std::unique_ptr<Presenter> presenter_;
  Image2D image_;
};

// A camera looking at the origin from 8 units away, a sun, and a 1280×720 reference canvas.
inline constexpr const char* kStage = R"(
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -8],
   "components": [{"type": "Camera", "clearFlags": "solid", "backgroundColor": "#202020"}]},
  {"name": "Sun", "rotation": [40, 20, 0], "components": [{"type": "Light", "shadows": false}]})";

}  // namespace cp::test
