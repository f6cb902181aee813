#pragma once
// The cutscene director: plays a timeline asset on the scaled clock, in the frame's animation
// step. Playing starts at time 0 and at once puts every track in its state for that time; each
// step then advances the time, evaluates the tracks at the new time and fires the signals that
// came due (those at 0 in the first step). At the end (time = duration) the tracks are evaluated
// at the end, the last signals fire, activation tracks apply their post-playback state, the
// director stops and `stopped` is called.
//
// Setting the time clamps it to [0, duration]; while playing, the tracks are evaluated at the new
// time at once and the signals between the old and the new time never fire; the rest plays
// normally. On a director that is not playing it only changes the time. Playing another asset
// replaces the running one (which neither applies its post-playback states nor calls stopped).
// A director on an inactive object, or disabled, holds its time until it runs again.
#include <string>
#include <vector>

#include "platform/animation/TimelineAsset.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"

namespace cp {

/// Scene data: which object plays the track named `track` on this director.
struct TrackBinding {
  std::string track;
  Ref<GameObject> object;
};

template <>
struct Codec<TrackBinding> {
  // {"track": "Guard", "object": "Level2/Guard"}
  static void Read(const nlohmann::json& j, TrackBinding& out, LoadContext& ctx);
  static void Copy(TrackBinding& dst, const TrackBinding& src, const RefRemap& remap);
};

enum class PlayState { Paused, Playing };

class PlayableDirector final : public Component {
 public:
  AssetRef<TimelineAsset> playableAsset;
  bool playOnAwake = false;
  std::vector<TrackBinding> bindings;
  EventList stopped;

  void Awake() override;

  /// Plays playableAsset from the start.
  void Play();
  /// Makes `asset` the playable asset and plays it from the start (nullptr: logged, nothing).
  void Play(const TimelineAsset* asset);
  /// The same for an asset held by the caller (one made in code).
  void Play(std::shared_ptr<const TimelineAsset> asset);
  /// Stops playing (post-playback states apply, then `stopped`); the time goes back to 0.
  void Stop();
  /// Playing or not.
  PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
  /// True while a timeline plays.
  bool IsPlaying() const { return playing_; }
  /// Seconds into the timeline.
  double time() const { return time_; }
  /// Jumps to `seconds` (clamped to [0, duration]); see above.
  void SetTime(double seconds);
  /// The length of the playable asset in seconds (0 without one).
  double duration() const { return playableAsset ? playableAsset->duration : 0.0; }
  /// The object that plays track `index` in this run, or nullptr.
  GameObject* TrackObject(size_t index) const;

  /// One animation step of `dt` scaled seconds (called by the engine's animation service).
  void Advance(float dt);
  static void Describe(TypeBuilder<PlayableDirector>& t);

 private:
  struct TrackRun {
    Ref<GameObject> object;
    bool wasActive = false;  // for "revert"
    int lastState = -1;      // animation: the last state clip applied
  };
  void Begin();
  void BindTracks();
  void Evaluate(double from, double to, bool jump);
  void FireSignals(double from, double to, bool includeFrom);
  void Finish(bool callStopped);
  GameObject* Resolve(const TimelineTrack& track) const;

  double time_ = 0;
  bool playing_ = false;
  bool signalsFromStart_ = false;  // the next step also fires signals at exactly the start
  unsigned run_ = 0;               // counts plays, jumps and stops, so a signal notices them
  std::vector<TrackRun> runs_;
};

}  // namespace cp
