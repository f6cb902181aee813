#pragma once
// An animator controller asset (assets/animators/*.json): parameters, and layers of states that
// move, turn and scale child objects along keyframes, with transitions between states on
// parameter conditions and events that call operations at times within a state.
//
// {"parameters": [{"name": "Run", "type": "bool"}, {"name": "Speed", "type": "float",
//                  "default": 0}, {"name": "Hit", "type": "trigger"}, {"name": "Step", "type":
//                  "int"}],
//  "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//    "states": [{"name": "Idle", "duration": 1, "loop": true, "speed": 1,
//       "tracks": [{"path": "Body/Arm", "property": "rotation",      // "position" | "rotation"
//                   "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 45]]]}],    // | "scale"; rotation in
//       "events": [{"time": 0.5, "function": "Footstep", "arg": 1}],  // Euler degrees
//       "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "is": true}],
//                        "exitTime": 0.9}]}],
//    "anyState": [{"to": "Hurt", "conditions": [{"parameter": "Hit"}]}]}]}
//
// An event calls the operation on the components of the animator's object, or with "path":
// "Kit/Bat" on those of that descendant (a weapon a character carries); a missing descendant is
// logged once and the event does nothing.
//
// Conditions: bool {"is": true|false}; trigger: the name alone (the transition consumes it);
// float {"greater": x} or {"less": x}; int also {"equals": n} or {"notEqual": n}. A transition
// with an exitTime (a fraction of the state's duration) waits for it; one without conditions
// waits for the end of the state. Paths are relative to the animator's object ("" is the object
// itself). A state lasts "duration" seconds, by default its last key or event.
//
// A rigged model's clips: the controller names the model ("model": "models/Officer.glb") and a
// state plays one of its clips by name ("clip": "Walk"; the state lasts the clip unless it gives
// a duration), beside any tracks. A transition may cross-fade over "duration" seconds (0: an
// instant switch); it fades for 0.25 s by default when it leaves or enters a clip state and
// switches instantly between states that only have tracks.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/storage/Asset.h"
#include "platform/storage/ModelAsset.h"

namespace cp {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  int parameter = 0;  // index into the controller's parameters
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int to = 0;           // state index in the same layer
  float exitTime = -1;  // fraction of the source state's duration; negative: none
  float duration = 0;   // s of cross-fade from the source state; 0: an instant switch
  std::vector<AnimatorCondition> conditions;
};

/// The keyframes of one property of one object: position, Euler rotation or scale.
struct AnimationTrack {
  int binding = 0;  // index into the controller's bindings
  std::vector<std::pair<float, Vec3>> keys;
  /// The value at `time`, linear between keys, held before the first and after the last.
  Vec3 Sample(float time) const;
};

struct AnimationEventInfo {
  float time = 0;
  std::string function;
  std::string path;     // the child object whose components receive it; empty: the animator's
  std::string argJson;  // the argument as JSON text; empty for none
};

struct AnimatorStateInfo {
  std::string name;
  float duration = 0;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationTrack> tracks;
  std::string clipName;  // the model clip the state plays; "" for none
  int clip = -1;         // its index in the controller's model (-1 until bound)
  bool durationGiven = false;
  std::vector<AnimationEventInfo> events;  // in time order
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayerInfo {
  std::string name;
  float defaultWeight = 1;
  int defaultState = -1;  // -1: the layer has no states
  std::vector<AnimatorStateInfo> states;
  std::vector<AnimatorTransition> anyState;
  /// The index of the state `name`, or -1.
  int FindState(const std::string& name) const;
};

/// What a track moves: an object (by path from the animator's object) and one property.
struct AnimationBinding {
  enum class Property { Position, Rotation, Scale };
  std::string path;
  Property property = Property::Position;
};

class AnimatorController final : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerInfo> layers;
  std::vector<AnimationBinding> bindings;
  std::string modelPath;  // the rigged model whose clips states play; "" for none
  std::shared_ptr<const ModelAsset> model;

  /// The default cross-fade of a transition that leaves or enters a clip state, in seconds.
  static constexpr float kClipFade = 0.25f;

  /// The index of parameter `name`, or -1.
  int FindParameter(const std::string& name) const;
  /// Reads a controller from its JSON text; nullptr and `error` set when it is not valid.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, std::string& error);
  /// Finds each state's clip in `model` (and takes its length as the state's default duration);
  /// false and `error` set when a clip is missing.
  bool BindModel(std::shared_ptr<const ModelAsset> model, std::string& error);
  /// The asset loader: reads and parses `file`, and loads the model it names.
  static std::shared_ptr<Asset> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace cp
