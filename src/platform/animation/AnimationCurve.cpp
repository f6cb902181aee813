/*
 * Evaluates keyframed curves and reads them from scene JSON. The constructor and AddKey keep the
 * keys in time order, which the binary search in Evaluate depends on; the reader rejects an
 * unordered list instead of sorting it. While reading, it records which slopes were given, lets
 * SetLinearTangents fill in the others, and stores the keys last.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace cp {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
  // The sort is stable so that keys sharing a time keep their given order. Such a pair forms a
  // jump: the first ends the segment before it and the second starts the one after.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

namespace {
// Maps `time` into [start, end] the way a wrap mode says.
float Wrap(float time, float start, float end, WrapMode mode) {
  const float length = end - start;
  if (mode == WrapMode::Clamp || length <= 0) return std::clamp(time, start, end);
  // fmod keeps the sign of its first operand, so a time before start comes out negative and is
  // moved up by one period. Looping over [0, 2], time -0.5 becomes -0.5 + 2 = 1.5.
  float t = std::fmod(time - start, mode == WrapMode::PingPong ? 2 * length : length);
  if (t < 0) t += mode == WrapMode::PingPong ? 2 * length : length;
  // A ping-pong period is two lengths, the second running backwards: over [0, 2], time 3 becomes 4
  // - 3 = 1.
  if (mode == WrapMode::PingPong && t > length) t = 2 * length - t;
  return start + t;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys[0].value;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  if (time < first.time) time = Wrap(time, first.time, last.time, preWrapMode);
  // The last key's own time is not wrapped. A loop over [0, 2] therefore gives the last value at
  // time 2 but the first value at time 4, which wraps to 0.
  if (time > last.time) time = Wrap(time, first.time, last.time, postWrapMode);
  if (time <= first.time) return first.value;
  if (time >= last.time) return last.value;
  // The segment whose end is the first key after `time`.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  // With time strictly between the first and last key, after is neither begin nor end, so both
  // neighbours exist.
  const Keyframe& k1 = *after;
  const Keyframe& k0 = *(after - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  // A non-finite slope on either side turns the segment into a step that holds k0's value until k1
  // is reached.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // Hermite weights for the two values and two slopes. Slopes are per unit of time while s runs
  // from 0 to 1, hence the factor dt below. From 0 to 10 with flat slopes, s = 0.25 gives h01 =
  // 0.15625 and a value of 1.5625, where a straight line would give 2.5.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(float time, float value) {
  // upper_bound places the new key behind any that share its time. Its slopes are flat and its
  // neighbours' slopes stay as they were.
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  at = keys.insert(at, Keyframe{time, value, 0, 0});
  return static_cast<int>(at - keys.begin());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times give a slope of 0 instead of a division by zero. The outer slopes can stay 0
  // because Evaluate reads only the slopes facing into a segment.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::SetLinearTangents(std::vector<Keyframe>& k, const std::vector<bool>& inKnown,
                                       const std::vector<bool>& outKnown) {
  for (size_t i = 0; i < k.size(); ++i) {
    // Neighbours at the same time are skipped to avoid dividing by zero. Keys (0, 0) and (2, 4)
    // get the slope 2 on their facing sides, which makes the cubic between them a straight line.
    if (!inKnown[i] && i > 0 && k[i].time != k[i - 1].time)
      k[i].inTangent = (k[i].value - k[i - 1].value) / (k[i].time - k[i - 1].time);
    if (!outKnown[i] && i + 1 < k.size() && k[i + 1].time != k[i].time)
      k[i].outTangent = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
  }
}

namespace {
bool ReadWrapMode(const nlohmann::json& j, WrapMode& out, LoadContext& ctx) {
  const std::string name = j.is_string() ? j.get<std::string>() : "";
  if (name == "clamp")
    out = WrapMode::Clamp;
  else if (name == "loop")
    out = WrapMode::Loop;
  else if (name == "pingpong")
    out = WrapMode::PingPong;
  else {
    ctx.Error("expected a wrap mode \"clamp\", \"loop\" or \"pingpong\", found " +
              jsonio::KindOf(j));
    return false;
  }
  return true;
}
}  // namespace

void Codec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx) {
  // Resetting first means a failed read leaves no keys, though wrap modes read before the error
  // remain set.
  out = AnimationCurve();
  const nlohmann::json* list = &j;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "keys" && it.key() != "preWrapMode" && it.key() != "postWrapMode")
        return ctx.Error("unknown key \"" + it.key() + "\" in a curve");
    if (!j.contains("keys")) return ctx.Error("a curve needs \"keys\"");
    if (j.contains("preWrapMode") && !ReadWrapMode(j["preWrapMode"], out.preWrapMode, ctx)) return;
    if (j.contains("postWrapMode") && !ReadWrapMode(j["postWrapMode"], out.postWrapMode, ctx))
      return;
    list = &j["keys"];
  }
  if (!list->is_array())
    return ctx.Error("expected a list of curve keys, found " + jsonio::KindOf(j));
  std::vector<Keyframe> keys;
  std::vector<bool> inKnown, outKnown;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& k = (*list)[i];
    const std::string where = "curve key " + std::to_string(i) + ": ";
    Keyframe key;
    bool in = false, outSlope = false;
    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
      key.time = k[0].get<float>();
      key.value = k[1].get<float>();
    } else if (k.is_object() && k.contains("time") && k.contains("value") &&
               k["time"].is_number() && k["value"].is_number()) {
      for (auto it = k.begin(); it != k.end(); ++it) {
        const std::string& name = it.key();
        if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent")
          return ctx.Error(where + "unknown key \"" + name + "\"");
        if (!it.value().is_number()) return ctx.Error(where + "\"" + name + "\" must be a number");
      }
      key.time = k["time"].get<float>();
      key.value = k["value"].get<float>();
      // Presence decides, not the value: an explicit slope of 0 stays flat, while a missing one is
      // filled in after the loop.
      if ((in = k.contains("inTangent"))) key.inTangent = k["inTangent"].get<float>();
      if ((outSlope = k.contains("outTangent"))) key.outTangent = k["outTangent"].get<float>();
    } else {
      return ctx.Error(where + "expected [time, value] or {\"time\": t, \"value\": v}");
    }
    if (!keys.empty() && key.time < keys.back().time)
      return ctx.Error(where + "keys must be in time order");
    keys.push_back(key);
    inKnown.push_back(in);
    outKnown.push_back(outSlope);
  }
  AnimationCurve::SetLinearTangents(keys, inKnown, outKnown);
  out.keys = std::move(keys);
}

}  // namespace cp
