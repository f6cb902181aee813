/*
 * Answers each query from the running engine's clock at the moment of the call and keeps no state
 * here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace cp {

float Time::deltaTime() { return Engine::Current().Clock().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().Clock().unscaledDeltaTime; }
// Derived from the integer clock: 1500000 microseconds give 1.5.
double Time::time() { return static_cast<double>(Engine::Current().Clock().clockUs) / 1e6; }
double Time::realtimeSinceStartup() { return Engine::Current().Clock().realTime; }
float Time::timeScale() { return static_cast<float>(Engine::Current().Clock().timeScale); }
void Time::SetTimeScale(float scale) {
  // NaN fails the comparison as well, so it stores 0.
  Engine::Current().Clock().timeScale = scale > 0 ? static_cast<double>(scale) : 0.0;
}
uint64_t Time::frameCount() { return Engine::Current().Clock().frameCount; }

}  // namespace cp
