#include "platform/audio/FootstepSounds.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

void FootstepSounds::OnEnable() {
  placed_ = false;
  travelled_ = 0;
}

void FootstepSounds::Update() {
  const Vec3 here = transform().position();
  if (!placed_) {
    last_ = here;
    placed_ = true;
    return;
  }
  const float dx = here.x - last_.x;
  const float dz = here.z - last_.z;
  last_ = here;
  const float moved = std::sqrt(dx * dx + dz * dz);
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  if (moved > maxSpeed * dt) {
    travelled_ = 0;  // riding or placed somewhere else: a walk starts again from here
    return;
  }
  travelled_ += moved;
  if (strideLength <= 0 || travelled_ < strideLength) return;
  // One step per frame at most: a stride shorter than a frame's move is a run, not a drum roll.
  travelled_ = std::fmod(travelled_, strideLength);
  PlayNext();
}

void FootstepSounds::PlayNext() {
  if (clips.empty() || !source) return;
  if (round_.empty()) {
    for (size_t i = 0; i < clips.size(); ++i) round_.push_back(i);
    std::shuffle(round_.begin(), round_.end(), shuffle_);
    // The new round must not start with the sound the last one ended on.
    if (round_.size() > 1 && round_.back() == previous_) std::swap(round_.front(), round_.back());
  }
  previous_ = round_.back();
  round_.pop_back();
  source->PlayOneShot(clips[previous_].get());
}

void FootstepSounds::Validate(const FootstepSounds& steps, ValidationReport& report) {
  report.Set("source", steps.source);
  if (report.AtLeast("clips", steps.clips.size(), 1, "the step sounds"))
    report.EachSet("clips", steps.clips);
  if (!(steps.strideLength > 0)) report.Breach("strideLength", "must be more than 0");
}

void FootstepSounds::Describe(TypeBuilder<FootstepSounds>& t) {
  t.Field("clips", &FootstepSounds::clips)                   // the step variants, taken in turns
      .Field("source", &FootstepSounds::source)              // plays them (its volume applies)
      .Field("strideLength", &FootstepSounds::strideLength)  // metres from one step to the next
      .Field("maxSpeed", &FootstepSounds::maxSpeed);         // m/s; a faster move is no walk
}

}  // namespace cp
