#pragma once
// The window layer of a running engine: an SDL2 window with an OpenGL ES 3.0 context, the 3D and
// UI renderers, the SDL2_mixer sound backend, and the way from the window's events to the
// engine. Open() plugs it into the engine as a service: every Step ends with Render(), which
// draws the frame; the caller shows it with Swap(). The 3D world may be drawn at a fraction of the
// window's size (the render scale) and scaled up to fill it, which makes a frame on a software
// renderer several times cheaper; the UI is always drawn at the window's own size, so text stays
// sharp. Pump() hands the window's events on: mouse,
// fingers and keys to the UI event system (the same path the walkthrough driver uses), the
// app's pause and resume to the caller, after the preference store has been written.
//
// Nothing here is needed to play: the game runs the same headless, without this layer.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/present/Image2D.h"

namespace cp {

class Engine;

class Presenter final : public EngineService {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    std::string title = "Checkpoint";
    bool hidden = false;     // no visible window (tests, screenshots)
    bool offscreen = false;  // prefer SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise
    bool vsync = true;
    bool audio = true;          // open the sound device (silent when there is none)
    bool drawEachFrame = true;  // false: frames are drawn only by Draw() (screenshots on demand)
    float renderScale = 1.0f;   // the 3D world's size as a fraction of the window's
  };
  /// The smallest render scale (a quarter of the window's width and height).
  static constexpr float kMinRenderScale = 0.25f;
  struct Events {
    bool quit = false;     // the window was closed
    bool paused = false;   // the app went to the background (the store has been written)
    bool resumed = false;  // it came back
  };

  /// Opens the window and the renderers and plugs them into `engine`; nullptr with one line in
  /// `error` when no window can be made.
  static std::unique_ptr<Presenter> Open(Engine& engine, const Options& options,
                                         std::string& error);
  ~Presenter() override;

  /// Takes every pending window event; input is queued on the UI event system for the next Step.
  Events Pump();
  /// True between a pause and the next resume (no frames should run).
  bool paused() const { return paused_; }
  /// Sleeps until a window event arrives or `milliseconds` pass.
  void WaitForEvent(int milliseconds);
  /// Draws the frame (called by the engine at the end of every Step, unless drawEachFrame is off).
  void Render() override;
  /// Draws the current state of the scene now.
  void Draw();
  /// Shows the drawn frame.
  void Swap();
  /// Waits until the GPU has finished drawing (for timing a frame).
  void Finish();
  /// The last drawn frame, rows from the top.
  Image2D ReadPixels() const;
  /// Writes the last drawn frame to a PNG file; false with `error` on failure.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;
  /// Draw calls of the last frame (3D and UI).
  int drawCalls() const { return drawCalls_; }
  /// The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)" on machines without a GPU).
  std::string RendererName() const;
  /// True when sound goes to a real mixer (false: the silent backend).
  bool hasSound() const { return mixer_ != nullptr; }
  /// Sets the render scale, clamped to [kMinRenderScale, 1]; 1 draws the world at full size.
  void SetRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  /// The size the 3D world is drawn at (the window's size at render scale 1).
  void SceneSize(int& width, int& height) const;
  /// Resizes the window (and the screen the UI lays out on).
  void Resize(int width, int height);
  /// True while the system delivers typed text (on a phone: the on-screen keyboard is up).
  bool textInputActive() const;

  // Synthetic input that goes through SDL's own event queue, as a device's would. Positions are
  // screen pixels, origin bottom-left.
  void PushMouseButton(bool down, Vec2 screen);
  void PushMouseMotion(Vec2 screen);
  void PushFinger(int kind, int finger, Vec2 screen);  // kind: 0 down, 1 move, 2 up
  void PushKey(const std::string& keyName, bool down = true);
  void PushText(const std::string& utf8);  // typed characters, at most 31 bytes per event
  void PushAppEvent(bool background);

 private:
  struct Impl;
  explicit Presenter(Engine& engine);
  void HandleResize();
  void FollowTextFocus();
  void DrawScaledScene(int width, int height);
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  class MixerAudioBackend* mixer_ = nullptr;
  bool paused_ = false;
  bool textFocus_ = false;  // an input field was selected at the last pump
  bool drawEachFrame_ = true;
  float renderScale_ = 1.0f;
  int drawCalls_ = 0;
};

}  // namespace cp
