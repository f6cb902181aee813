#pragma once
// An animator: plays the states of its controller asset on the object's children, one state per
// layer, and switches states on its parameters. Each frame's animation step (scaled time unless
// updateMode is UnscaledTime) first takes at most one transition per layer, then advances the
// layer's state, fires the state's events that fall due (on layers with a weight above 0), and
// writes the pose: every animated property of a child is its layer 0 value, blended towards each
// higher layer's value by that layer's weight. While its clock stands still (time scale 0) the
// animator does nothing at all.
//
// A transition with a duration cross-fades: for that long the layer's pose moves from the old
// state (still playing on) to the new one, which is the current state from the first frame. With
// a model in the controller the animator also poses its node tree from the states' clips; the
// renderer skins the model with that pose when it draws, and a headless run only samples it.
//
// Operations on parameters and states with an unknown name, without a controller or on an
// inactive object are logged and do nothing. Switching the object off and on again, or giving
// the animator another controller, starts over: every layer in its default state and every
// parameter at its default.
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorParameters.h"
#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/storage/Asset.h"

namespace cp {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct Codec<AnimatorUpdateMode> {
  // "Normal" | "UnscaledTime"
  static void Read(const nlohmann::json& j, AnimatorUpdateMode& out, LoadContext& ctx);
  static void Copy(AnimatorUpdateMode& dst, const AnimatorUpdateMode& src, const RefRemap&) {
    dst = src;
  }
};

class Animator final : public Component, public AnimatorParameters {
 public:
  static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The controller now in use, or nullptr.
  const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  /// Gives the animator another controller asset (nullptr removes it) and starts over.
  void SetController(const AnimatorController* controller);
  /// The same for a controller held by the caller (one made in code).
  void UseController(std::shared_ptr<const AnimatorController> controller);
  /// Sets the bool parameter `name`.
  void SetBool(const std::string& name, bool value) override;
  /// The bool (or trigger) parameter `name`; false when there is none.
  bool GetBool(const std::string& name) const;
  /// Sets the float parameter `name`.
  void SetFloat(const std::string& name, float value) override;
  /// The float parameter `name`; 0 when there is none.
  float GetFloat(const std::string& name) const;
  /// Sets the int parameter `name`.
  void SetInteger(const std::string& name, int value);
  /// The int parameter `name`; 0 when there is none.
  int GetInteger(const std::string& name) const;
  /// Sets a trigger; it stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  /// Clears a trigger that no transition has used.
  void ResetTrigger(const std::string& name);
  /// Switches `layer` (-1: the first layer that has the state) to `state`. Without a normalized
  /// time, a state that is already playing goes on; with one, it restarts at that fraction.
  void Play(const std::string& state, int layer = -1, float normalizedTime = kNoTime);
  /// Play(state) on the first layer that has it (for scene data).
  void PlayState(const std::string& state) { Play(state); }
  /// The number of layers of the controller (0 without one).
  int layerCount() const { return static_cast<int>(layers_.size()); }
  /// Sets how much `layer` (above layer 0) counts, 0..1.
  void SetLayerWeight(int layer, float weight);
  /// How much `layer` counts (layer 0 always 1; 0 for no such layer).
  float GetLayerWeight(int layer) const;
  /// The name of the state `layer` plays ("" when none).
  std::string GetCurrentStateName(int layer) const;
  /// How far `layer`'s state has played, in durations (1.5: half way through a second loop).
  float GetCurrentNormalizedTime(int layer) const;
  /// True if the controller has a parameter `name`.
  bool HasParameter(const std::string& name) const override;
  /// The rigged model the controller's clips belong to, or nullptr.
  const ModelAsset* Model() const { return bound_ ? bound_->model.get() : nullptr; }
  /// The model's node transforms after the last animation step (its rest pose before one).
  const std::vector<NodePose>& Pose() const { return pose_; }

  /// One animation step (called by the engine's animation service).
  void Advance(float scaledDt, float unscaledDt);
  static void Describe(TypeBuilder<Animator>& t);

 private:
  struct Parameter {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    int state = -1;
    float time = 0;     // seconds since the state began, not wrapped
    bool fresh = true;  // no events fired yet in this state: events at time 0 are due
    float weight = 1;
    unsigned generation = 0;  // counts state changes, so event dispatch notices one
    int fromState = -1;       // the state being faded out, or -1
    float fromTime = 0;       // its time, going on while it fades
    float fade = 0;           // s the cross-fade lasts
    float faded = 0;          // s of it gone by
  };
  struct Binding {
    Ref<GameObject> object;
    bool missingLogged = false;
    Vec3 restPosition, restScale;
    Quat restRotation;
  };
  void Rebind();
  bool Usable(const char* operation, const std::string& name) const;
  Parameter* Find(const std::string& name, AnimatorParameterType type, const char* operation);
  const Parameter* Find(const std::string& name, AnimatorParameterType type) const;
  void Enter(int layer, int state, float time);
  void TryTransition(int layer);
  bool Holds(const AnimatorCondition& c) const;
  void FireEvents(int layer, float from, float to);
  void FireEvent(const AnimationEventInfo& e);
  void WritePose();
  void WriteModelPose();
  float StateTime(int layer, int state, float time) const;
  GameObject* Bound(int binding);

  AssetRef<AnimatorController> controller_;          // scene field "runtimeAnimatorController"
  std::shared_ptr<const AnimatorController> bound_;  // the controller the state below is for
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
  std::vector<Binding> bindings_;
  std::set<std::string> missingEventPaths_;  // event paths already logged as missing
  std::vector<NodePose> pose_, layerPose_, fromPose_;
  bool disabledSinceRebind_ = false;
};

}  // namespace cp
