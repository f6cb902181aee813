#pragma once
// A curve of keyframes evaluated with cubic Hermite segments (each key has an in and an out
// slope). Before the first key and after the last the curve holds the end value, repeats or
// ping-pongs, as its wrap modes say.
//
// Scene data: a list of keys, each [time, value] (slopes follow the straight lines between the
// keys, so the curve is piecewise linear) or {"time": t, "value": v, "inTangent": s,
// "outTangent": s} (a missing slope is the straight-line one); or an object
// {"keys": [...], "preWrapMode": "clamp" | "loop" | "pingpong", "postWrapMode": …}.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace cp {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;  // in time order
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  AnimationCurve() = default;
  /// A curve through `keyframes` (sorted by time).
  explicit AnimationCurve(std::vector<Keyframe> keyframes);
  /// The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  /// Adds a key in time order and returns its index.
  int AddKey(float time, float value);
  /// The number of keys.
  int length() const { return static_cast<int>(keys.size()); }
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// An ease in and out from (t0, v0) to (t1, v1) (flat slopes at both ends).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// A flat curve of `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);
  /// Sets every missing slope of `keys` to the straight line towards the neighbouring key.
  static void SetLinearTangents(std::vector<Keyframe>& keys, const std::vector<bool>& inKnown,
                                const std::vector<bool>& outKnown);
};

template <>
struct Codec<AnimationCurve> {
  static void Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx);
  static void Copy(AnimationCurve& dst, const AnimationCurve& src, const RefRemap&) { dst = src; }
};

}  // namespace cp
