#pragma once
// A part of the engine that takes its turn at fixed points of the frame (scene switching,
// physics, UI input, animation, rendering). The platform's set-up adds the engine's own services
// in frame order; the executable and tests add more (the window, a recorder).

namespace cp {

class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;
  /// A scene has started: its objects are awake and enabled.
  virtual void OnSceneActivated(Scene&) {}
  /// One fixed physics step of `dt` seconds of scaled time.
  virtual void FixedStep(float /*dt*/) {}
  /// The input step: queued keys and pointer events go to their targets.
  virtual void ProcessInput() {}
  /// Animators, directors and tweens advance by this frame's time.
  virtual void Animate(float /*scaledDt*/, float /*unscaledDt*/) {}
  /// The end of the frame, after destroyed objects are gone and before preferences commit.
  virtual void OnFrameEnd() {}
  /// The frame is drawn (only services that present do anything).
  virtual void Render() {}
};

}  // namespace cp
