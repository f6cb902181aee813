/*
 * Steps the registered directors and then the animators on each call to Animate. Add stores a Ref,
 * so a component destroyed since then reads as null, is passed over by the loops and is erased at
 * the end of the step.
 */
#include "platform/animation/AnimationService.h"

#include "platform/animation/Animator.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/Engine.h"

namespace cp {

AnimationService& AnimationService::Current() {
  return Engine::Current().Service<AnimationService>();
}

void AnimationService::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimationService::Add(PlayableDirector& director) { directors_.push_back(&director); }

void AnimationService::Animate(float scaledDt, float unscaledDt) {
  // Counts are taken first: what is created during the step starts next frame.
  const size_t directorCount = directors_.size();
  // The loop uses indexes because a callback may call Add and reallocate the vector. Erasing waits
  // until both loops are done, so no index shifts under them.
  for (size_t i = 0; i < directorCount; ++i)
    if (PlayableDirector* d = directors_[i].Get())
      Engine::Guard(d, "PlayableDirector", [&] { d->Advance(scaledDt); });
  const size_t animatorCount = animators_.size();
  for (size_t i = 0; i < animatorCount; ++i)
    if (Animator* a = animators_[i].Get())
      Engine::Guard(a, "Animator", [&] { a->Advance(scaledDt, unscaledDt); });
  std::erase_if(directors_, [](const Ref<PlayableDirector>& d) { return !d; });
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace cp
