#pragma once
// Game time. The scaled clock counts integer microseconds so that waits land exactly on frame
// boundaries under a fixed step; Δt values handed to components are single precision.
#include <cstdint>

namespace cp {

struct TimeState {
  double timeScale = 1.0;
  float deltaTime = 0;          // scaled, seconds
  float unscaledDeltaTime = 0;  // capped real step, seconds
  int64_t clockUs = 0;          // scaled microseconds since start
  double exactClockUs = 0;      // unrounded scaled microseconds (the clock rounds this)
  double realTime = 0;          // unscaled seconds since start
  uint64_t frameCount = 0;
};

/// Read access to the clock of the running engine, and the global time scale.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Scaled seconds since the game started.
  static double time();
  static double realtimeSinceStartup();
  static float timeScale();
  /// Sets the global time scale (it survives scene loads). Negative values count as 0.
  static void SetTimeScale(float scale);
  static uint64_t frameCount();
  /// The longest real step a frame takes into account, in seconds.
  static constexpr double kMaxStep = 1.0 / 3.0;
};

}  // namespace cp
