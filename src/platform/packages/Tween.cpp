/*
 * Keeps a list of rotations and advances them on each Animate call. RotateBy turns named arguments
 * into an entry; Step works out how far the current run should have turned, and Turn applies just
 * the difference from what was applied before. The tweens therefore add to other changes of the
 * object's rotation instead of overwriting them.
 */
#include "platform/packages/Tween.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"

namespace cp {

namespace {
// Must stay in the order of EaseType: ReadName casts the index found here to the enum, so
// "easeOutQuad" at index 2 becomes value 2. kLoopNames and LoopType are tied in the same way.
constexpr const char* kEaseNames[] = {
    "linear",       "easeInQuad",     "easeOutQuad", "easeInOutQuad", "easeInCubic",
    "easeOutCubic", "easeInOutCubic", "easeInSine",  "easeOutSine",   "easeInOutSine"};
constexpr const char* kLoopNames[] = {"none", "loop", "pingPong"};

// On a value that is no string or no known name, `out` keeps what it held and the error says what
// was found.
template <class E, size_t N>
void ReadName(const nlohmann::json& j, E& out, LoadContext& ctx, const char* const (&names)[N],
              const char* what) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (name == names[i]) {
        out = static_cast<E>(i);
        return;
      }
  }
  std::string message = "expected ";
  message += what;
  message += ", found ";
  message += j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonio::KindOf(j);
  ctx.Error(message);
}
}  // namespace

void Codec<EaseType>::Read(const nlohmann::json& j, EaseType& out, LoadContext& ctx) {
  ReadName(j, out, ctx, kEaseNames, "an ease type such as \"linear\"");
}

void Codec<LoopType>::Read(const nlohmann::json& j, LoopType& out, LoadContext& ctx) {
  ReadName(j, out, ctx, kLoopNames, "a loop type (\"none\", \"loop\" or \"pingPong\")");
}

Tween& Tween::Current() { return Engine::Current().Service<Tween>(); }

bool Tween::RotateBy(GameObject& target, const TweenArgs& args) {
  Running r;
  bool hasAxis = false;
  for (const TweenArg& arg : args) {
    const float* number = std::get_if<float>(&arg.value);
    if (arg.name == "x" || arg.name == "y" || arg.name == "z") {
      if (!number) continue;
      // A later axis replaces an earlier one; they are not combined. An amount of 0.5 becomes 180
      // degrees.
      r.axis = arg.name == "x" ? Vec3{1, 0, 0} : arg.name == "y" ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
      r.degrees = *number * 360.0f;
      hasAxis = true;
    } else if (arg.name == "time" && number) {
      r.duration = *number;
    } else if (const EaseType* e = std::get_if<EaseType>(&arg.value); e && arg.name == "easeType") {
      r.ease = *e;
    } else if (const LoopType* l = std::get_if<LoopType>(&arg.value); l && arg.name == "looptype") {
      r.loop = *l;
    }
  }
  if (!hasAxis) {
    Debug::Log("Tween: rotate-by on " + target.Path() + " names no axis \"x\", \"y\" or \"z\"");
    return false;
  }
  r.target = &target;
  // Adds to the list without replacing a tween already on the object, so several can turn it at
  // once.
  Current().tweens_.push_back(r);
  return true;
}

void Tween::Pause(GameObject& target) {
  for (Running& r : Current().tweens_)
    if (r.target.Get() == &target) r.paused = true;
}

void Tween::Resume(GameObject& target) {
  for (Running& r : Current().tweens_)
    if (r.target.Get() == &target) r.paused = false;
}

int Tween::Count(const GameObject& target) {
  int n = 0;
  // An ended entry can still be in the list until Animate erases it, hence the test of done.
  for (const Running& r : Current().tweens_)
    if (!r.done && r.target.Get() == &target) ++n;
  return n;
}

float Tween::Ease(EaseType ease, float t) {
  t = MathUtil::Clamp01(t);
  constexpr float kHalfPi = MathUtil::kPi * 0.5f;
  switch (ease) {
    case EaseType::linear:
      return t;
    case EaseType::easeInQuad:
      return t * t;
    case EaseType::easeOutQuad:
      return t * (2.0f - t);
    case EaseType::easeInOutQuad:
      // Both halves meet at t = 0.5, where each formula gives 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::easeInCubic:
      return t * t * t;
    case EaseType::easeOutCubic:
      return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case EaseType::easeInOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    case EaseType::easeInSine:
      return 1.0f - std::cos(t * kHalfPi);
    case EaseType::easeOutSine:
      return std::sin(t * kHalfPi);
    case EaseType::easeInOutSine:
      return 0.5f * (1.0f - std::cos(t * MathUtil::kPi));
  }
  // Reached just for a value outside the enum, which is treated as linear.
  return t;
}

void Tween::Turn(Running& r, float towardsDegrees) {
  // With 90 degrees applied and 120 wanted, the object turns by 30. The caller must have checked
  // that the target exists.
  const float delta = towardsDegrees - r.applied;
  r.applied = towardsDegrees;
  if (delta == 0.0f) return;
  Transform& t = r.target->transform();
  t.localRotation = t.localRotation * Quat::AngleAxis(delta, r.axis);
}

void Tween::Step(Running& r, float dt) {
  if (!r.target) {
    r.done = true;
    return;
  }
  // Returns before time is added, so a waiting tween later goes on from the same point.
  if (r.paused || !r.target->activeInHierarchy() || r.target->IsDestroying()) return;
  r.elapsed += dt;
  if (r.duration <= 0.0f || r.elapsed >= r.duration) {
    // A duration of zero or less ends at once even with a loop mode, which also keeps the
    // divisions below from dividing by zero.
    if (r.loop == LoopType::none || r.duration <= 0.0f) {
      Turn(r, r.backwards ? 0.0f : r.degrees);
      r.done = true;
      return;
    }
    // Whole runs that ended in this step (a long frame can end several).
    const double runs = std::floor(r.elapsed / r.duration);
    // With a duration of 2 and 5 s elapsed, two runs ended and 1 s is left for the current one.
    r.elapsed = static_cast<float>(r.elapsed - runs * r.duration);
    if (r.loop == LoopType::loop) {
      // Finish the current run and add the turns of the runs passed in between, then start over
      // from the start of a run.
      const double extra = std::fmod((runs - 1.0) * r.degrees, 360.0);
      // With 90 degrees and three ended runs, extra is 180 and the turn goes to 270. Whole
      // revolutions are dropped because they change nothing.
      Turn(r, r.degrees + static_cast<float>(extra));
      // The next run counts from the pose just reached.
      r.applied = 0;
    } else {
      // Back and forth: every ended run reverses the direction.
      if (std::fmod(runs, 2.0) == 1.0) r.backwards = !r.backwards;
    }
  }
  const float p = Ease(r.ease, r.elapsed / r.duration);
  // Backwards, the angle falls from the full turn to 0: 90 degrees at p = 0.25 gives 67.5.
  // `applied` is kept across a reversal, as both directions measure from the same start pose.
  Turn(r, r.backwards ? r.degrees * (1.0f - p) : r.degrees * p);
}

void Tween::Animate(float scaledDt, float) {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i)
    if (!tweens_[i].done) Step(tweens_[i], scaledDt);
  // Erasing waits until the loop is over, so the indices in it stay valid.
  std::erase_if(tweens_, [](const Running& r) { return r.done; });
}

}  // namespace cp
