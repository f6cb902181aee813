/*
 * Turns the JSON text of an animator controller into tables of parameters, layers, states and
 * transitions, and samples the keyframe tracks they hold. Loading reads a file, parses it and
 * then, if it names a model and an engine is running, ties the states' clips to that model. Names
 * used as references in the file become indices into these tables, so the tables must be filled in
 * a set order and not be reordered later. The readers report bad input by throwing Bad; parsing
 * turns that into an error text and a null result, so a half-read controller never reaches the
 * caller.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/AssetJson.h"

namespace cp {

using nlohmann::json;

// Holds the first value before the first key and the last value after the last one, and
// interpolates linearly in between. The keys must be in time order, which ReadState enforces,
// because the search below is binary.
Vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().first) return keys.front().second;
  if (time >= keys.back().first) return keys.back().second;
  // Finds the first key later than `time`. The two early returns mean it is neither the first key
  // nor the end, so the key before it exists. With keys at 0, 1, 1 and 2, sampling at exactly 1
  // starts from the second key at 1, so two keys at one time make a jump.
  auto after =
      std::upper_bound(keys.begin(), keys.end(), time,
                       [](float t, const std::pair<float, Vec3>& k) { return t < k.first; });
  const auto& [t1, v1] = *after;
  const auto& [t0, v0] = *(after - 1);
  // For keys at 1 and 3 and a time of 1.5, the fraction is 0.5 / 2 = 0.25.
  return MathUtil::Lerp(v0, v1, t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f);
}

// Returns the first match, or -1 for an unknown name. Parse relies on getting the first one to
// detect duplicate names.
int AnimatorLayerInfo::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

namespace {
using AssetJson::Bad;
using AssetJson::Keys;
using AssetJson::String;

// The fallback is used only when the key is absent; a present value of another type, null
// included, is an error.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw Bad(where + ": \"" + key + "\" must be a number");
  return j[key].get<float>();
}

bool Bool(const json& j, const char* key, bool fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) throw Bad(where + ": \"" + key + "\" must be true or false");
  return j[key].get<bool>();
}

// Returns a reference, either into `j` or to one shared empty array, so the result is valid only
// as long as `j` is. The static array gives a missing list something to refer to.
const json& List(const json& j, const char* key, const std::string& where) {
  static const json empty = json::array();
  if (!j.contains(key)) return empty;
  if (!j[key].is_array()) throw Bad(where + ": \"" + key + "\" must be a list");
  return j[key];
}

Vec3 Vector(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw Bad(where + ": expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

AnimatorParameter ReadParameter(const json& j, const std::string& where) {
  Keys(j, where, {"name", "type", "default"});
  AnimatorParameter p;
  p.name = String(j, "name", where);
  const std::string type = String(j, "type", where);
  if (type == "float") {
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = Number(j, "default", 0, where);
  } else if (type == "int") {
    p.type = AnimatorParameterType::Int;
    // Checked here because json's own conversion to int would quietly cut 1.5 down to 1.
    if (j.contains("default") && !j["default"].is_number_integer())
      throw Bad(where + ": \"default\" must be an integer");
    p.defaultInt = j.value("default", 0);
  } else if (type == "bool") {
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = Bool(j, "default", false, where);
  } else if (type == "trigger") {
    p.type = AnimatorParameterType::Trigger;
    if (j.contains("default")) throw Bad(where + ": a trigger has no default");
  } else {
    throw Bad(where + ": \"type\" must be \"float\", \"int\", \"bool\" or \"trigger\"");
  }
  return p;
}

// Resolves the parameter name to its index, so the controller's parameters must all be read before
// any transition. The parameter's type then decides which tests are allowed.
AnimatorCondition ReadCondition(const json& j, const AnimatorController& c,
                                const std::string& where) {
  Keys(j, where, {"parameter", "is", "greater", "less", "equals", "notEqual"});
  const std::string name = String(j, "parameter", where);
  AnimatorCondition cond;
  cond.parameter = c.FindParameter(name);
  if (cond.parameter < 0) throw Bad(where + ": no parameter \"" + name + "\"");
  const AnimatorParameterType type = c.parameters[cond.parameter].type;
  // One member is the parameter's name and the rest are tests: {"parameter": "speed", "greater":
  // 0.1} has 1, and a trigger named alone has 0.
  const size_t tests = j.size() - 1;
  if (type == AnimatorParameterType::Trigger) {
    if (tests != 0) throw Bad(where + ": a trigger condition names the trigger alone");
    return cond;
  }
  if (tests != 1) throw Bad(where + ": a condition needs exactly one test");
  if (j.contains("is")) {
    if (type != AnimatorParameterType::Bool) throw Bad(where + ": \"is\" tests a bool");
    cond.mode =
        Bool(j, "is", true, where) ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot;
    return cond;
  }
  if (type == AnimatorParameterType::Bool) throw Bad(where + ": a bool is tested with \"is\"");
  static const std::pair<const char*, AnimatorCondition::Mode> kModes[] = {
      {"greater", AnimatorCondition::Mode::Greater},
      {"less", AnimatorCondition::Mode::Less},
      {"equals", AnimatorCondition::Mode::Equals},
      {"notEqual", AnimatorCondition::Mode::NotEqual}};
  // Exactly one test is left here and it is not "is", so at most one of these keys matches. Floats
  // are refused the two equality tests.
  for (const auto& [key, mode] : kModes)
    if (j.contains(key)) {
      if (type == AnimatorParameterType::Float &&
          (mode == AnimatorCondition::Mode::Equals || mode == AnimatorCondition::Mode::NotEqual))
        throw Bad(where + ": a float is tested with \"greater\" or \"less\"");
      cond.mode = mode;
      cond.threshold = Number(j, key, 0, where);
    }
  return cond;
}

// `fromClip`: the source state plays a clip (any-state transitions have no source).
std::vector<AnimatorTransition> ReadTransitions(const json& list, const AnimatorController& c,
                                                const json& layer, bool fromClip,
                                                const std::string& where) {
  // Targets are looked up in the layer's raw JSON. Its indices match the parsed states because
  // Parse adds those in file order, and by now it has rejected duplicate names.
  std::vector<AnimatorTransition> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + " transition " + std::to_string(i);
    const json& j = list[i];
    Keys(j, at, {"to", "conditions", "exitTime", "duration"});
    const std::string to = String(j, "to", at);
    AnimatorTransition t;
    t.to = -1;
    const json& states = layer["states"];
    for (size_t s = 0; s < states.size(); ++s)
      if (states[s].is_object() && states[s].value("name", "") == to) t.to = static_cast<int>(s);
    if (t.to < 0) throw Bad(at + ": no state \"" + to + "\" in this layer");
    const json& conditions = List(j, "conditions", at);
    for (size_t k = 0; k < conditions.size(); ++k)
      t.conditions.push_back(
          ReadCondition(conditions[k], c, at + " condition " + std::to_string(k)));
    // The default depends on whether there are conditions, so they have to be read first: 1
    // without them, -1 with them.
    t.exitTime = Number(j, "exitTime", t.conditions.empty() ? 1.0f : -1.0f, at);
    const bool toClip = states[static_cast<size_t>(t.to)].contains("clip");
    // When no duration is given, a transition fades if either end plays a clip, and switches at
    // once between states that only have tracks. A given duration wins in both cases, including 0.
    // For any-state transitions only the target counts, since they pass `fromClip` as false.
    t.duration =
        Number(j, "duration", fromClip || toClip ? AnimatorController::kClipFade : 0.0f, at);
    if (t.duration < 0) throw Bad(at + ": \"duration\" must not be negative");
    out.push_back(std::move(t));
  }
  return out;
}

// True if some registered component type offers an operation `name` (animation events call it
// on whichever components of the animator's object have it).
bool SomeTypeHasOperation(const std::string& name) {
  Engine* engine = Engine::CurrentOrNull();
  // Without an engine there is no registry to ask, so every name passes and a bare parse still
  // works. With one, component types have to be registered before a controller that calls their
  // operations is loaded.
  if (!engine) return true;
  for (const TypeInfo* t : engine->Registry().All())
    for (const OpInfo& op : t->ops)
      if (op.name == name) return true;
  return false;
}

// Reads everything about a state except its transitions, which may name states not read yet and
// are left to Parse. It also adds to the bindings of `c`, which all states and layers share.
AnimatorStateInfo ReadState(const json& j, AnimatorController& c, const std::string& where) {
  Keys(j, where, {"name", "duration", "loop", "speed", "clip", "tracks", "events", "transitions"});
  AnimatorStateInfo s;
  s.name = String(j, "name", where);
  if (j.contains("clip")) s.clipName = String(j, "clip", where);
  // Remembered so that BindModel does not stretch a duration the file set explicitly.
  s.durationGiven = j.contains("duration");
  s.loop = Bool(j, "loop", false, where);
  s.speed = Number(j, "speed", 1, where);
  // Collects the latest key or event time, which becomes the default duration. Keys up to 0.8 and
  // an event at 1.2 give 1.2.
  float end = 0;
  const json& tracks = List(j, "tracks", where);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string at = where + " track " + std::to_string(i);
    const json& t = tracks[i];
    Keys(t, at, {"path", "property", "keys"});
    AnimationBinding binding;
    binding.path = t.contains("path") ? String(t, "path", at) : "";
    const std::string property = String(t, "property", at);
    if (property == "position")
      binding.property = AnimationBinding::Property::Position;
    else if (property == "rotation")
      binding.property = AnimationBinding::Property::Rotation;
    else if (property == "scale")
      binding.property = AnimationBinding::Property::Scale;
    else
      throw Bad(at + ": \"property\" must be \"position\", \"rotation\" or \"scale\"");
    AnimationTrack track;
    track.binding = -1;
    // Reuses the binding when another track already has the same path and property, so tracks that
    // drive one property share one index, whatever state or layer they are in.
    for (size_t b = 0; b < c.bindings.size(); ++b)
      if (c.bindings[b].path == binding.path && c.bindings[b].property == binding.property)
        track.binding = static_cast<int>(b);
    if (track.binding < 0) {
      track.binding = static_cast<int>(c.bindings.size());
      c.bindings.push_back(binding);
    }
    const json& keys = List(t, "keys", at);
    // A missing "keys" list ends up here too, as List returns an empty one for it.
    if (keys.empty()) throw Bad(at + ": a track needs keys");
    for (size_t k = 0; k < keys.size(); ++k) {
      const std::string kat = at + " key " + std::to_string(k);
      const json& key = keys[k];
      float time = 0;
      Vec3 value;
      if (key.is_array() && key.size() == 2 && key[0].is_number()) {
        time = key[0].get<float>();
        value = Vector(key[1], kat);
      } else if (key.is_object()) {
        Keys(key, kat, {"time", "value"});
        time = Number(key, "time", 0, kat);
        if (!key.contains("value")) throw Bad(kat + ": needs a \"value\"");
        value = Vector(key["value"], kat);
      } else {
        throw Bad(kat + ": expected [time, [x, y, z]]");
      }
      // Only a step back in time is refused; equal times are allowed and make the value jump.
      if (!track.keys.empty() && time < track.keys.back().first)
        throw Bad(kat + ": keys must be in time order");
      track.keys.emplace_back(time, value);
      end = std::max(end, time);
    }
    s.tracks.push_back(std::move(track));
  }
  const json& events = List(j, "events", where);
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string at = where + " event " + std::to_string(i);
    const json& e = events[i];
    Keys(e, at, {"time", "function", "arg", "path"});
    AnimationEventInfo info;
    info.time = Number(e, "time", 0, at);
    info.function = String(e, "function", at);
    if (e.contains("path")) info.path = String(e, "path", at);
    // Kept as JSON text, not as a plain value: the argument "hi" is stored with its quotes, and 3
    // as the text 3.
    if (e.contains("arg")) info.argJson = e["arg"].dump();
    if (!SomeTypeHasOperation(info.function))
      throw Bad(at + ": no component type has an operation \"" + info.function + "\"");
    end = std::max(end, info.time);
    s.events.push_back(std::move(info));
  }
  // Events may be listed in any order, unlike keys. The stable sort keeps events with equal times
  // in file order.
  std::stable_sort(
      s.events.begin(), s.events.end(),
      [](const AnimationEventInfo& a, const AnimationEventInfo& b) { return a.time < b.time; });
  s.duration = Number(j, "duration", end, where);
  if (s.duration < 0) throw Bad(where + ": \"duration\" must not be negative");
  return s;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              std::string& error) {
  // The last argument turns off json's parse exceptions; bad text gives a discarded value instead,
  // which is tested next.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  try {
    Keys(doc, "controller", {"parameters", "layers", "model"});
    if (doc.contains("model")) c->modelPath = String(doc, "model", "controller");
    const json& parameters = List(doc, "parameters", "controller");
    for (size_t i = 0; i < parameters.size(); ++i) {
      c->parameters.push_back(ReadParameter(parameters[i], "parameter " + std::to_string(i)));
      // The new entry is already in the list, so a search that finds a lower index means an
      // earlier parameter has the name. The states below are checked in the same way.
      if (c->FindParameter(c->parameters.back().name) != static_cast<int>(i))
        throw Bad("parameter " + std::to_string(i) + ": the name \"" + c->parameters.back().name +
                  "\" is taken");
    }
    const json& layers = List(doc, "layers", "controller");
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string where = "layer " + std::to_string(i);
      const json& l = layers[i];
      Keys(l, where, {"name", "weight", "defaultState", "states", "anyState"});
      AnimatorLayerInfo layer;
      layer.name = l.contains("name") ? String(l, "name", where) : "Layer " + std::to_string(i);
      // Layer 0 has weight 1 whatever the file says; the others default to 1.
      layer.defaultWeight = i == 0 ? 1.0f : Number(l, "weight", 1, where);
      const json& states = List(l, "states", where);
      for (size_t s = 0; s < states.size(); ++s) {
        const std::string at = where + " state " + std::to_string(s);
        layer.states.push_back(ReadState(states[s], *c, at));
        if (layer.FindState(layer.states.back().name) != static_cast<int>(s))
          throw Bad(at + ": the name \"" + layer.states.back().name + "\" is taken");
      }
      // A second pass over the states, because a transition may lead to a state further down the
      // list. It also needs to know whether the source state has a clip.
      for (size_t s = 0; s < states.size(); ++s)
        layer.states[s].transitions = ReadTransitions(
            List(states[s], "transitions", where), *c, l, !layer.states[s].clipName.empty(),
            where + " state \"" + layer.states[s].name + "\"");
      layer.anyState =
          ReadTransitions(List(l, "anyState", where), *c, l, false, where + " anyState");
      // The first state is the default unless the file names another; -1 marks a layer without
      // states.
      layer.defaultState = layer.states.empty() ? -1 : 0;
      if (l.contains("defaultState")) {
        layer.defaultState = layer.FindState(String(l, "defaultState", where));
        if (layer.defaultState < 0)
          throw Bad(where + ": no state \"" + l["defaultState"].dump() + "\"");
      }
      c->layers.push_back(std::move(layer));
    }
  } catch (const Bad& e) {
    error = e.what();
    return nullptr;
  }
  return c;
}

// Looks up each state's clip in the model and keeps a share in the model's ownership. It stops at
// the first clip it cannot find, with the model already set and later states unbound, so a
// controller that fails here should be dropped, as Load does. A null model fails only if some
// state names a clip.
bool AnimatorController::BindModel(std::shared_ptr<const ModelAsset> asset, std::string& error) {
  model = std::move(asset);
  for (AnimatorLayerInfo& layer : layers)
    for (AnimatorStateInfo& state : layer.states) {
      if (state.clipName.empty()) continue;
      state.clip = model ? model->FindClip(state.clipName) : -1;
      if (state.clip < 0) {
        error = "state \"" + state.name + "\": the model has no clip \"" + state.clipName + "\"";
        return false;
      }
      const float length = model->clips[static_cast<size_t>(state.clip)].duration;
      // The clip can lengthen a state but not cut off its tracks or events: with a clip of 1.2, a
      // state ending at 0.5 becomes 1.2, and one with an event at 1.5 stays at 1.5.
      if (!state.durationGiven) state.duration = std::max(state.duration, length);
    }
  return true;
}

std::shared_ptr<Asset> AnimatorController::Load(const std::filesystem::path& file,
                                                std::string& error) {
  // A file that cannot be opened yields empty text, which Parse then reports as invalid JSON.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto controller = Parse(text.str(), error);
  if (controller && !controller->modelPath.empty()) {
    // Clips come from the model the controller names; without an engine (a bare parse) the
    // states keep their clip names unbound.
    if (Engine* engine = Engine::CurrentOrNull()) {
      std::string why;
      auto model = engine->Assets().Load<ModelAsset>(controller->modelPath, why);
      if (!model) {
        error = "model \"" + controller->modelPath + "\": " + why;
        controller = nullptr;
      } else if (!controller->BindModel(std::move(model), error)) {
        controller = nullptr;
      }
    }
  }
  // All failures above leave a null controller and meet here, so the file's path is put in front
  // of the message once.
  if (!controller) error = file.string() + ": " + error;
  return controller;
}

}  // namespace cp
