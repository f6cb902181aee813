#pragma once
// The tweening package: timed changes of an object's transform, stepped in the animation step of
// the frame on scaled time (so they stand still while the game is paused). Only the rotate-by
// tween exists so far: it turns an object about one of its local axes by a number of full
// revolutions over a duration, with an ease curve and a loop mode. Tweens are paused and resumed
// per object; a tween whose object is destroyed ends, and one whose object is inactive waits.
//
//   TweenArgs args{{"y", 1.0f}, {"easeType", EaseType::linear}, {"looptype", LoopType::loop},
//                  {"time", 2.0f}};
//   Tween::RotateBy(gameObject(), args);   // one turn every 2 s, for ever
#include <string>
#include <variant>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cp {

/// How a tween's progress maps to its change over its duration.
enum class EaseType {
  linear,
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInSine,
  easeOutSine,
  easeInOutSine,
};

// What a tween does when its duration is over: end (the first value, the default), start again
// from the beginning, or run back and forth.
enum class LoopType { none, loop, pingPong };

template <>
struct Codec<EaseType> {
  // "linear" | "easeInQuad" | "easeOutQuad" | ... | "easeInOutSine"
  static void Read(const nlohmann::json& j, EaseType& out, LoadContext& ctx);
  static void Copy(EaseType& dst, const EaseType& src, const RefRemap&) { dst = src; }
};
template <>
struct Codec<LoopType> {
  // "none" | "loop" | "pingPong"
  static void Read(const nlohmann::json& j, LoopType& out, LoadContext& ctx);
  static void Copy(LoopType& dst, const LoopType& src, const RefRemap&) { dst = src; }
};

/// One named argument of a tween.
struct TweenArg {
  std::string name;
  std::variant<float, EaseType, LoopType> value;
};
using TweenArgs = std::vector<TweenArg>;

class Tween final : public EngineService {
 public:
  /// The running engine's tween service (made on first use).
  static Tween& Current();

  // Arguments: one axis "x", "y" or "z" with the amount in full revolutions (× 360°, about the
  // object's own axis), "time" (seconds, default 1), "easeType" (default linear) and "looptype"
  // (default none).
  /// Starts a rotate-by tween on `target`; without an axis it logs and starts nothing (false).
  static bool RotateBy(GameObject& target, const TweenArgs& args);
  /// Holds every tween of `target` where it is.
  static void Pause(GameObject& target);
  /// Lets every paused tween of `target` go on from where it stood.
  static void Resume(GameObject& target);
  /// Number of tweens of `target` that have not ended.
  static int Count(const GameObject& target);
  /// The eased progress for `t` in 0..1.
  static float Ease(EaseType ease, float t);

  void Animate(float scaledDt, float unscaledDt) override;

 private:
  struct Running {
    Ref<GameObject> target;
    Vec3 axis;
    float degrees = 0;   // the whole turn of one run
    float duration = 1;  // seconds of one run
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    float elapsed = 0;  // seconds into the current run
    float applied = 0;  // degrees of the current run already applied
    bool backwards = false;
    bool paused = false;
    bool done = false;
  };
  void Step(Running& r, float dt);
  static void Turn(Running& r, float towardsDegrees);

  std::vector<Running> tweens_;
};

}  // namespace cp
