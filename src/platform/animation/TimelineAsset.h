#pragma once
// A timeline asset (assets/timelines/*.json): a cutscene's tracks over time, played by a
// PlayableDirector. Times are seconds (double precision, like the director's clock).
//
// {"duration": 6,                       // optional; by default the end of the last track item
//  "tracks": [
//   {"type": "activation", "name": "Camera", "target": "Level1/CutsceneCamera",
//    "clips": [[0, 5.9]], "postPlayback": "inactive"},  // "leave" (default) | "active" |
//                                                      // "inactive" | "revert"
//   {"type": "transform", "name": "Walk", "target": "Level1/Guard", "space": "world",
//    "keys": [{"time": 0, "position": [0, 0, 0], "rotation": [0, 90, 0]},
//             {"time": 2, "position": [4, 0, 0]}]},
//   {"type": "animation", "name": "GuardAnim", "target": "Level1/Guard",
//    "clips": [{"time": 0, "state": "Walk", "layer": 0}]},
//   {"type": "signal", "name": "Signals",
//    "signals": [{"time": 5.5, "target": "Managers", "call": "TimelineManager.isTimeLine",
//                 "arg": false}]}]}
//
// An activation track holds its object active inside its clips (start included, end excluded)
// and inactive outside them while the timeline plays. A transform track moves its object along
// its keys (linear; rotations in Euler degrees) from its first key to its last, in world or
// local space. An animation track plays animator states on its object's Animator when their
// times come. A signal makes one call like an event list entry: "target" is a scene path, or
// left out for the track's object. A track's object is the director's binding for the track's
// name when there is one, else the scene object at "target".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"

namespace cp {

enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineKey {
  double time = 0;
  bool hasPosition = false;
  bool hasRotation = false;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
};

struct TimelineStateClip {
  double time = 0;
  std::string state;
  int layer = -1;  // -1: the first layer that has the state
};

struct TimelineSignal {
  double time = 0;
  std::string callJson;    // one event-list entry as JSON text
  bool ownTarget = false;  // false: the call goes to the track's object
};

struct TimelineTrack {
  enum class Kind { Activation, Transform, Animation, Signal };
  Kind kind = Kind::Activation;
  std::string name;
  std::string target;                            // scene path; empty: bound on the director
  std::vector<std::pair<double, double>> clips;  // activation: [start, end)
  PostPlayback postPlayback = PostPlayback::LeaveAsIs;
  std::vector<TimelineKey> keys;          // transform, in time order
  bool local = false;                     // transform: keys are local to the parent
  std::vector<TimelineStateClip> states;  // animation, in time order
  std::vector<TimelineSignal> signals;    // signal, in time order
  /// The time of the track's last clip end, key, state or signal.
  double End() const;
};

class TimelineAsset final : public Asset {
 public:
  double duration = 0;
  std::vector<TimelineTrack> tracks;

  /// Reads a timeline from its JSON text; nullptr and `error` set when it is not valid.
  static std::shared_ptr<TimelineAsset> Parse(const std::string& text, std::string& error);
  /// The asset loader: reads and parses `file`.
  static std::shared_ptr<Asset> Load(const std::filesystem::path& file, std::string& error);
  /// Checks the timeline against the scene being loaded: every track target and signal target
  /// exists, animation targets have an Animator, and every call resolves with its argument.
  void Validate(LoadContext& ctx) const;
};

/// Scene fields holding a timeline also check it against the scene (TimelineAsset::Validate).
template <>
struct Codec<AssetRef<TimelineAsset>> {
  static void Read(const nlohmann::json& j, AssetRef<TimelineAsset>& out, LoadContext& ctx);
  static void Copy(AssetRef<TimelineAsset>& dst, const AssetRef<TimelineAsset>& src,
                   const RefRemap&) {
    dst = src;
  }
};

}  // namespace cp
