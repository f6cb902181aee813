#pragma once
// The animation step of the frame, an engine-owned service: every cutscene director advances,
// then every animator, each in creation order, on the scaled clock (an animator marked
// UnscaledTime uses real time). Components on inactive objects and disabled components wait.
// Each director or animator step is one callback; its signals and events are callbacks of their
// own.
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"

namespace cp {

class Animator;
class PlayableDirector;

class AnimationService final : public EngineService {
 public:
  /// The running engine's animation service (made on first use).
  static AnimationService& Current();
  /// Starts stepping `animator` (at its creation); it is dropped when destroyed.
  void Add(Animator& animator);
  /// Starts stepping `director` (at its creation); it is dropped when destroyed.
  void Add(PlayableDirector& director);
  void Animate(float scaledDt, float unscaledDt) override;

 private:
  std::vector<Ref<PlayableDirector>> directors_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace cp
