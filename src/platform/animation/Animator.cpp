/*
 * Plays an animator controller: per-layer state machines driven by parameters, whose tracks and
 * model clips are blended into a pose. Rebind builds the runtime state for bound_; operations that
 * change it, and Advance, compare bound_ with controller_.asset and rebind on a mismatch. Advance
 * takes each layer through its transition, clock and events, then WritePose blends the layers from
 * the lowest up. Events can call back into this object, so the code around them checks again that
 * the animator, its controller and the layer's state are still the same.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/animation/AnimationService.h"
#include "platform/core/CallResolver.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

using nlohmann::json;

// An unknown mode is reported and leaves out unchanged, so the value it held before stands.
void Codec<AnimatorUpdateMode>::Read(const json& j, AnimatorUpdateMode& out, LoadContext& ctx) {
  const std::string name = j.is_string() ? j.get<std::string>() : "";
  if (name == "Normal")
    out = AnimatorUpdateMode::Normal;
  else if (name == "UnscaledTime")
    out = AnimatorUpdateMode::UnscaledTime;
  else
    ctx.Error("expected \"Normal\" or \"UnscaledTime\", found " + jsonio::KindOf(j));
}

// ---- Lifecycle ------------------------------------------------------------------------------

void Animator::Awake() {
  Rebind();
  AnimationService::Current().Add(*this);
}

// Switching the component off and on restarts it: states, parameters and layer weights return to
// the controller's defaults.
void Animator::OnEnable() {
  if (disabledSinceRebind_) Rebind();
  disabledSinceRebind_ = false;
}

void Animator::OnDisable() { disabledSinceRebind_ = true; }

// Discards all runtime state and rebuilds it from controller_. Parameters, layers and bindings are
// parallel to the controller's own lists, so an index into one is valid in the other. Without a
// controller everything stays empty.
void Animator::Rebind() {
  bound_ = controller_.asset;
  parameters_.clear();
  layers_.clear();
  bindings_.clear();
  pose_.clear();
  if (!bound_) return;
  for (const AnimatorParameter& p : bound_->parameters)
    parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  for (const AnimatorLayerInfo& l : bound_->layers) {
    Layer layer;
    layer.state = l.defaultState;
    layer.weight = l.defaultWeight;
    layers_.push_back(layer);
  }
  // Only the slots are made here. Bound looks up each target object the first time a track needs
  // it.
  bindings_.resize(bound_->bindings.size());
  pose_ = bound_->model ? bound_->model->RestPose() : std::vector<NodePose>{};
}

// ---- Controller and parameters --------------------------------------------------------------

namespace {
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

// Checks the object, not the component, so a disabled animator on an active object still accepts
// calls. What they set is lost when OnEnable rebinds.
bool Animator::Usable(const char* operation, const std::string& name) const {
  std::string problem;
  if (!gameObject().activeInHierarchy())
    problem = "the object is inactive";
  else if (!controller_)
    problem = "there is no controller";
  if (problem.empty()) return true;
  Debug::Log("Animator " + Quoted(gameObject().Path()) + ": " + operation + "(" + Quoted(name) +
             ") ignored: " + problem);
  return false;
}

void Animator::SetController(const AnimatorController* controller) {
  if (!controller) return UseController(nullptr);
  std::string error;
  // A raw pointer carries no ownership, so the asset is fetched by its path to obtain a shared_ptr
  // that controller_ and bound_ can hold.
  auto shared = Engine::Current().Assets().Load<AnimatorController>(controller->path, error);
  if (!shared) {
    Debug::Log("Animator " + Quoted(gameObject().Path()) + ": controller " +
               Quoted(controller->path) + " is not an asset: " + error);
    return;
  }
  UseController(std::move(shared));
}

void Animator::UseController(std::shared_ptr<const AnimatorController> controller) {
  if (!gameObject().activeInHierarchy()) {
    Debug::Log("Animator " + Quoted(gameObject().Path()) +
               ": controller change ignored: the object is inactive");
    return;
  }
  // Rebind follows at once so that parameters, layers and bindings never keep indexes belonging to
  // the previous controller.
  controller_.asset = std::move(controller);
  Rebind();
}

bool Animator::HasParameter(const std::string& name) const {
  return bound_ && bound_->FindParameter(name) >= 0;
}

// The lookup for getters: it logs nothing and does not rebind, so it reads the state last built,
// and a missing or differently typed parameter yields the getter's default.
const Animator::Parameter* Animator::Find(const std::string& name,
                                          AnimatorParameterType type) const {
  if (!bound_) return nullptr;
  const int i = bound_->FindParameter(name);
  if (i < 0 || bound_->parameters[i].type != type) return nullptr;
  return &parameters_[i];
}

// The lookup for setters, which logs why a call is ignored. Usable has ruled out an empty
// controller, so bound_ can be dereferenced after the rebind. The pointer returned leads into
// parameters_ and is good only until the next Rebind.
Animator::Parameter* Animator::Find(const std::string& name, AnimatorParameterType type,
                                    const char* operation) {
  if (!Usable(operation, name)) return nullptr;
  if (bound_ != controller_.asset) Rebind();
  const int i = bound_->FindParameter(name);
  const char* problem = nullptr;
  if (i < 0)
    problem = "no such parameter";
  else if (bound_->parameters[i].type != type)
    problem = "the parameter has another type";
  if (!problem) return &parameters_[i];
  Debug::Log("Animator " + Quoted(gameObject().Path()) + ": " + operation + "(" + Quoted(name) +
             ") ignored: " + problem);
  return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}

bool Animator::GetBool(const std::string& name) const {
  if (const Parameter* p = Find(name, AnimatorParameterType::Bool)) return p->b;
  // A trigger is stored in the same flag as a bool, so a trigger that is set but not yet consumed
  // reads as true.
  if (const Parameter* p = Find(name, AnimatorParameterType::Trigger)) return p->b;
  return false;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}

float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}

int Animator::GetInteger(const std::string& name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Int);
  return p ? p->i : 0;
}

void Animator::SetTrigger(const std::string& name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// ---- States and layers ----------------------------------------------------------------------

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!Usable("Play", state)) return;
  if (bound_ != controller_.asset) Rebind();
  int found = -1;
  if (layer < 0) {
    for (size_t i = 0; i < bound_->layers.size() && found < 0; ++i)
      if (bound_->layers[i].FindState(state) >= 0) layer = static_cast<int>(i);
  }
  if (layer >= 0 && layer < layerCount()) found = bound_->layers[layer].FindState(state);
  if (found < 0) {
    Debug::Log("Animator " + Quoted(gameObject().Path()) + ": Play(" + Quoted(state) + ", " +
               std::to_string(layer) + ") ignored: no such state on that layer");
    return;
  }
  // Without an explicit time, playing the current state again changes nothing. With one, even the
  // current state is entered afresh: 0.5 in a state of 3 seconds starts it at 1.5.
  if (normalizedTime == kNoTime) {
    if (layers_[layer].state == found) return;
    normalizedTime = 0;
  }
  Enter(layer, found, normalizedTime * bound_->layers[layer].states[found].duration);
}

// The single way into a state, used by Play and by transitions. It drops any running cross-fade,
// and raising generation lets FireEvents notice a change even when a state is re-entered, which
// comparing state indexes would miss.
void Animator::Enter(int layer, int state, float time) {
  Layer& l = layers_[layer];
  l.state = state;
  l.time = time;
  l.fresh = true;
  l.fromState = -1;
  ++l.generation;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!Usable("SetLayerWeight", std::to_string(layer))) return;
  if (bound_ != controller_.asset) Rebind();
  if (layer < 0 || layer >= layerCount()) {
    Debug::Log("Animator " + Quoted(gameObject().Path()) + ": SetLayerWeight(" +
               std::to_string(layer) + ") ignored: no such layer");
    return;
  }
  layers_[layer].weight = weight;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  // The base layer counts as fully weighted whatever is stored for it, matching how the pose is
  // blended.
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

std::string Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return "";
  return bound_->layers[layer].states[layers_[layer].state].name;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return 0;
  const float d = bound_->layers[layer].states[layers_[layer].state].duration;
  // The time is not wrapped for loops: 5 seconds into a loop of 2 seconds gives 2.5. A state
  // without length reports 1, as if finished.
  return d > 0 ? layers_[layer].time / d : 1.0f;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const Parameter& p = parameters_[c.parameter];
  // Conditions with a threshold compare as floats, so an integer parameter is converted first; If
  // and IfNot read the flag that bools and triggers share.
  const bool isInt = bound_->parameters[c.parameter].type == AnimatorParameterType::Int;
  const float v = isInt ? static_cast<float>(p.i) : p.f;
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return p.b;
    case AnimatorCondition::Mode::IfNot:
      return !p.b;
    case AnimatorCondition::Mode::Greater:
      return v > c.threshold;
    case AnimatorCondition::Mode::Less:
      return v < c.threshold;
    case AnimatorCondition::Mode::Equals:
      return v == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return v != c.threshold;
  }
  return false;
}

// Takes at most one transition for the layer, trying those from any state before those of the
// current state, each in list order.
void Animator::TryTransition(int layer) {
  const AnimatorLayerInfo& info = bound_->layers[layer];
  Layer& l = layers_[layer];
  auto take = [&](const AnimatorTransition& t, bool fromAnyState) {
    // Any-state transitions never restart the state they lead to.
    if (fromAnyState && t.to == l.state) return false;
    // A negative exitTime means no time limit. At 1.5 seconds of a 2-second state the ratio is
    // 0.75, so an exitTime of 0.8 still blocks. Because l.time is not wrapped, a loop that has
    // passed its exit time stays past it in later rounds.
    if (t.exitTime >= 0) {
      if (l.state < 0) return false;
      const float d = info.states[l.state].duration;
      if ((d > 0 ? l.time / d : 1.0f) < t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions)
      if (!Holds(c)) return false;
    // Triggers are consumed only once every condition holds. A transition that fails leaves them
    // set for another transition or a later step.
    for (const AnimatorCondition& c : t.conditions)
      if (bound_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
        parameters_[c.parameter].b = false;
    // Saved before Enter, which overwrites the state and its time and clears the fade.
    const int from = l.state;
    const float fromTime = l.time;
    Enter(layer, t.to, 0);
    // A duration of 0 is a hard cut. Recording a fade only for a positive duration also keeps
    // l.fade above zero where the pose code divides by it.
    if (t.duration > 0 && from >= 0) {
      l.fromState = from;
      l.fromTime = fromTime;
      l.fade = t.duration;
      l.faded = 0;
    }
    return true;
  };
  for (const AnimatorTransition& t : info.anyState)
    if (take(t, true)) return;
  if (l.state < 0) return;
  for (const AnimatorTransition& t : info.states[l.state].transitions)
    if (take(t, false)) return;
}

// ---- The animation step ---------------------------------------------------------------------

void Animator::Advance(float scaledDt, float unscaledDt) {
  if (!controller_ || !isActiveAndEnabled()) return;
  if (bound_ != controller_.asset) Rebind();
  // Events may swap the controller or switch the object off; keep what is being read alive.
  const std::shared_ptr<const AnimatorController> controller = bound_;
  // An event can destroy this animator, so its survival is checked through a handle rather than
  // through a member.
  const ObjectHandle self = Handle();
  const float dt = (updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt) * speed;
  // A paused clock holds the animator entirely: no transitions, no events, no new pose.
  if (dt <= 0) return;
  for (size_t i = 0; i < layers_.size(); ++i) {
    // Transitions are tested against the time reached in the last step. A state entered here then
    // advances by this step's full dt.
    TryTransition(static_cast<int>(i));
    Layer& l = layers_[i];
    if (l.state < 0) continue;
    const float from = l.time;
    l.time += dt * controller->layers[i].states[l.state].speed;
    // The old state keeps playing at its own speed during the fade, while the fade itself runs on
    // the animator's dt. At animator speed 2, a fade of 0.3 seconds is over in 0.15.
    if (l.fromState >= 0) {
      l.fromTime += dt * controller->layers[i].states[l.fromState].speed;
      l.faded += dt;
      if (l.faded >= l.fade) l.fromState = -1;
    }
    // Upper layers with no weight still advance and change state, but stay silent.
    if (i == 0 || l.weight > 0) FireEvents(static_cast<int>(i), from, l.time);
    // The lookup must come first, since the other two tests read members of an object that may be
    // gone.
    if (!Object::Lookup(self) || !isActiveAndEnabled() || bound_ != controller) return;
  }
  WritePose();
}

// Fires the events of the layer's state that lie between from and to. They are collected and
// ordered before the first one runs, because running one may change the layers.
void Animator::FireEvents(int layer, float from, float to) {
  const std::shared_ptr<const AnimatorController> controller = bound_;
  Layer& l = layers_[layer];
  const AnimatorStateInfo& state = controller->layers[layer].states[l.state];
  const bool fresh = l.fresh;
  l.fresh = false;
  if (state.events.empty()) return;
  // The start is excluded so that an event exactly on a step boundary does not fire twice. Only a
  // freshly entered state includes it, which lets an event at time 0 fire.
  auto due = [&](float t) { return (fresh ? t >= from : t > from) && t <= to; };
  std::vector<std::pair<float, size_t>> fire;
  const float d = state.duration;
  if (state.loop && d > 0) {
    // Each loop fires the events again; a huge step is cut off rather than looping forever.
    const long first = std::max(0L, static_cast<long>(std::floor(from / d)));
    // For a 2-second loop with an event at 0.5, a step from 1.9 to 2.6 covers rounds 0 and 1. The
    // candidates are 0.5 and 2.5, and only 2.5 is due.
    const long last = std::min(first + 1000, static_cast<long>(std::floor(to / d)));
    for (long k = first; k <= last; ++k)
      for (size_t e = 0; e < state.events.size(); ++e) {
        const float t = state.events[e].time + static_cast<float>(k) * d;
        if (state.events[e].time <= d && due(t)) fire.emplace_back(t, e);
      }
    std::stable_sort(fire.begin(), fire.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    for (size_t e = 0; e < state.events.size(); ++e)
      if (state.events[e].time <= d && due(state.events[e].time))
        fire.emplace_back(state.events[e].time, e);
  }
  const ObjectHandle self = Handle();
  // Copied because l refers into layers_, which a Rebind during an event refills. The check below
  // tests bound_ before it indexes layers_, since another controller may have fewer layers.
  const unsigned generation = l.generation;
  for (const auto& [t, e] : fire) {
    FireEvent(state.events[e]);
    // An event that changed this layer's state, the controller or the object ends the rest.
    if (!Object::Lookup(self) || !isActiveAndEnabled() || bound_ != controller ||
        layers_[layer].generation != generation)
      return;
  }
}

void Animator::FireEvent(const AnimationEventInfo& e) {
  GameObject* receiver = e.path.empty() ? &gameObject() : gameObject().FindChild(e.path);
  if (!receiver) {
    // The set remembers each missing path, so an event in a loop logs it once rather than every
    // round.
    if (missingEventPaths_.insert(e.path).second)
      Debug::Log("Animator " + Quoted(gameObject().Path()) + " event " + Quoted(e.function) +
                 ": no child " + Quoted(e.path));
    return;
  }
  GameObject& self = *receiver;
  const TypeRegistry& registry = Engine::Current().Registry();
  // Every component with an operation of the event's name takes it, as long as the operation
  // fits the event: with an argument or without. A door's "Play" without one plays its sound
  // and leaves the animator's Play(state) alone. Only when no operation fits are the misfits
  // resolved, so that the resolver names what is wrong with them.
  const bool withArgument = !e.argJson.empty();
  json calls = json::array();
  json misfits = json::array();
  // Calls address a component by its type name, so a second component of the same type would only
  // repeat the same call.
  std::set<const TypeInfo*> seen;
  for (const auto& c : self.components()) {
    const TypeInfo* type = registry.TypeOf(*c);
    if (!type || !seen.insert(type).second) continue;
    const OpInfo* op = type->FindOp(e.function, withArgument);
    if (!op) continue;
    // For a type named Door and the function Open this gives the target ".#Door" and the call
    // "Door.Open". The argument is kept as JSON text and must parse as such.
    json call = {{"target", ".#" + type->name}, {"call", type->name + "." + e.function}};
    if (withArgument) call["arg"] = json::parse(e.argJson);
    ((op->param != ParamKind::None) == withArgument ? calls : misfits).push_back(std::move(call));
  }
  if (calls.empty()) calls = std::move(misfits);
  const std::string what = "Animator " + Quoted(self.Path()) + " event " + Quoted(e.function);
  if (calls.empty()) {
    Debug::Log(what + ": no component of the object has this operation");
    return;
  }
  EventList list = CallResolver(&self, what).Resolve(calls);
  // Invoking comes last because an operation may destroy this animator; FireEvents looks up the
  // handle before it touches a member again.
  Engine::Guard(this, ("animation event " + e.function).c_str(), [&] { list.Invoke(); });
}

// Finds the object behind a binding and caches it. If that object is later destroyed, the path is
// searched again; a failed search is repeated whenever a track needs it but logged once.
GameObject* Animator::Bound(int index) {
  Binding& b = bindings_[index];
  if (GameObject* o = b.object.Get()) return o;
  const std::string& path = bound_->bindings[index].path;
  GameObject* o = path.empty() ? &gameObject() : gameObject().FindChild(path);
  if (!o) {
    if (!b.missingLogged)
      Debug::Log("Animator " + Quoted(gameObject().Path()) + ": no child " + Quoted(path) +
                 " to animate");
    b.missingLogged = true;
    return nullptr;
  }
  b.object = o;
  // The rest values are taken before WritePose first writes to the object, so they hold the
  // transform as it was when bound. They serve as the base for partly weighted layers.
  b.restPosition = o->transform().localPosition;
  b.restRotation = o->transform().localRotation;
  b.restScale = o->transform().localScale;
  return o;
}

// Maps a layer's unwrapped clock into the state: at time 5 with a duration of 2, a loop samples at
// 1 and any other state holds at 2. States without length sample at 0.
float Animator::StateTime(int layer, int state, float time) const {
  const float d = bound_->layers[layer].states[state].duration;
  return d <= 0                                     ? 0
         : bound_->layers[layer].states[state].loop ? std::fmod(time, d)
                                                    : std::min(time, d);
}

namespace {
// When a state has several tracks for one binding, the last one wins.
const AnimationTrack* TrackOf(const AnimatorStateInfo& state, int binding) {
  const AnimationTrack* track = nullptr;
  for (const AnimationTrack& t : state.tracks)
    if (t.binding == binding) track = &t;
  return track;
}
}  // namespace

// Handles one binding at a time, folding the layers from the lowest up into value or rotation.
// Over a base value of 10, a layer sampling 20 at weight 0.25 gives 12.5.
void Animator::WritePose() {
  for (size_t b = 0; b < bindings_.size(); ++b) {
    const AnimationBinding::Property property = bound_->bindings[b].property;
    const bool isRotation = property == AnimationBinding::Property::Rotation;
    bool has = false;
    Vec3 value;
    Quat rotation;
    GameObject* target = nullptr;
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Layer& l = layers_[i];
      const float w = i == 0 ? 1.0f : l.weight;
      if (w <= 0 || l.state < 0) continue;
      const auto& states = bound_->layers[i].states;
      const AnimationTrack* track = TrackOf(states[l.state], static_cast<int>(b));
      const AnimationTrack* fromTrack =
          l.fromState >= 0 ? TrackOf(states[l.fromState], static_cast<int>(b)) : nullptr;
      if (!track && !fromTrack) continue;
      // The target is looked up only once a track wants it. If it is missing, no other layer could
      // write to it either, so the binding is given up for this step.
      if (!target && !(target = Bound(static_cast<int>(b)))) break;
      const Binding& rest = bindings_[b];
      // What this layer blends over: the layers below, or the object's own transform.
      const Vec3 base = has ? value
                            : (property == AnimationBinding::Property::Position ? rest.restPosition
                                                                                : rest.restScale);
      const Quat baseRotation = has ? rotation : rest.restRotation;
      const int layer = static_cast<int>(i);
      // A state that has no track for this binding samples as base, so a cross-fade into it leads
      // back to what lies below.
      Vec3 sample = track ? track->Sample(StateTime(layer, l.state, l.time)) : base;
      Quat q = track ? Quat::Euler(sample) : baseRotation;
      if (fromTrack) {
        // Mid cross-fade: from the old state's value towards the new one's.
        const float f = std::clamp(l.faded / l.fade, 0.0f, 1.0f);
        // With 0.1 of a 0.4-second fade done, f is 0.25: an old value of 0 and a new one of 10
        // give 2.5.
        const Vec3 old = fromTrack->Sample(StateTime(layer, l.fromState, l.fromTime));
        sample = MathUtil::Lerp(old, sample, f);
        q = MathUtil::Slerp(Quat::Euler(old), q, f);
      }
      if (isRotation) {
        rotation = MathUtil::Slerp(baseRotation, q, w);
        if (!has && w >= 1) rotation = q;
      } else {
        value = w >= 1 ? sample : MathUtil::Lerp(base, sample, w);
      }
      has = true;
    }
    // A binding that no active layer animates is not written, so its transform keeps whatever
    // value it has.
    if (!has || !target) continue;
    Transform& t = target->transform();
    switch (property) {
      case AnimationBinding::Property::Position:
        t.localPosition = value;
        break;
      case AnimationBinding::Property::Rotation:
        t.localRotation = rotation;
        break;
      case AnimationBinding::Property::Scale:
        t.localScale = value;
        break;
    }
  }
  WriteModelPose();
}

// Does for the model's nodes what WritePose does for bindings, but on whole poses: each layer
// builds its own in layerPose_, which is then blended into pose_.
void Animator::WriteModelPose() {
  const ModelAsset* model = Model();
  if (!model) return;
  // Start from the rest pose each step, reusing the vector so a frame allocates nothing.
  pose_.resize(model->nodes.size());
  for (size_t n = 0; n < pose_.size(); ++n) pose_[n] = model->nodes[n].rest;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const Layer& l = layers_[i];
    const float w = i == 0 ? 1.0f : l.weight;
    if (w <= 0 || l.state < 0) continue;
    const auto& states = bound_->layers[i].states;
    const int clip = states[l.state].clip;
    const int fromClip = l.fromState >= 0 ? states[l.fromState].clip : -1;
    // With no clip on either side of a fade, the layer leaves the pose of the layers below as it
    // is.
    if (clip < 0 && fromClip < 0) continue;
    const int layer = static_cast<int>(i);
    // A layer starts from what the layers below made of the pose.
    layerPose_ = pose_;
    model->SampleClip(clip, StateTime(layer, l.state, l.time), layerPose_);
    if (fromClip >= 0 || l.fromState >= 0) {
      // The old state's pose starts from the same layers below as the new one's, so the two differ
      // only by what their clips do.
      fromPose_ = pose_;
      model->SampleClip(fromClip, StateTime(layer, l.fromState, l.fromTime), fromPose_);
      BlendPoses(fromPose_, layerPose_, std::clamp(l.faded / l.fade, 0.0f, 1.0f), layerPose_);
    }
    // At full weight the layer replaces the pose, and swapping avoids a copy; the next layer
    // overwrites layerPose_ anyway. The blend below writes into one of its own inputs, which
    // BlendPoses has to allow.
    if (w >= 1)
      pose_.swap(layerPose_);
    else
      BlendPoses(pose_, layerPose_, w, pose_);
  }
}

// runtimeAnimatorController is registered twice: as a field holding the controller, and as an
// operation that swaps it through SetController with its checks and rebind.
void Animator::Describe(TypeBuilder<Animator>& t) {
  // controller asset under assets/animators/, default none
  t.Field("runtimeAnimatorController", &Animator::controller_)
      .Field("updateMode", &Animator::updateMode)  // "Normal" (scaled time) or "UnscaledTime"
      .Field("speed", &Animator::speed)            // playback rate, default 1
      .Op("Play", &Animator::PlayState)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger)
      .Op("runtimeAnimatorController", &Animator::SetController);
}

}  // namespace cp
