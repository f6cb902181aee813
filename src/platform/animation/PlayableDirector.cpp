/*
 * Drives a timeline over scene objects. Begin binds each track to an object in runs_ and evaluates
 * time 0; after that Advance moves time_, then calls Evaluate, FireSignals and, once the end is
 * reached, Finish. Object switches, signals and the stopped event can call back into the director,
 * so run_ is raised by each start, each jump while playing and each stop. The methods that run
 * such callbacks remember the number they began with and give up when it has changed, because
 * runs_ and time_ then belong to a newer run.
 */
#include "platform/animation/PlayableDirector.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationService.h"
#include "platform/animation/Animator.h"
#include "platform/core/CallResolver.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

using nlohmann::json;

// Both keys are required and others are refused, so a misspelt key is reported instead of ignored.
// On these errors `out` is left untouched.
void Codec<TrackBinding>::Read(const json& j, TrackBinding& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("track") || !j["track"].is_string() || !j.contains("object"))
    return ctx.Error("expected {\"track\": name, \"object\": path}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "track" && it.key() != "object")
      return ctx.Error("unknown key \"" + it.key() + "\" in a track binding");
  out.track = j["track"].get<std::string>();
  Codec<Ref<GameObject>>::Read(j["object"], out.object, ctx);
}

void Codec<TrackBinding>::Copy(TrackBinding& dst, const TrackBinding& src, const RefRemap& remap) {
  dst.track = src.track;
  Codec<Ref<GameObject>>::Copy(dst.object, src.object, remap);
}

namespace {
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// std::to_string writes six decimals, so 1.5 arrives as "1.500000" and leaves as "1.5 s". For 2
// the trimming stops at the point, "2.", which is then dropped to give "2 s".
std::string SecondsText(double t) {
  std::string s = std::to_string(t);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s + " s";
}
}  // namespace

// Registers even when nothing plays yet, since a later Play relies on the service calling Advance.
// The asset test spares a director without a timeline the message Play would log.
void PlayableDirector::Awake() {
  AnimationService::Current().Add(*this);
  if (playOnAwake && playableAsset) Play();
}

void PlayableDirector::Play() {
  if (!playableAsset) {
    Debug::Log("PlayableDirector " + Quoted(gameObject().Path()) + ": Play ignored: no timeline");
    return;
  }
  Begin();
}

// The raw pointer carries no ownership, so the asset is fetched again by its path to get a shared
// one that playableAsset can hold. A null pointer is passed on as a typed empty shared_ptr, which
// picks the overload that logs it.
void PlayableDirector::Play(const TimelineAsset* asset) {
  if (!asset) return Play(std::shared_ptr<const TimelineAsset>());
  std::string error;
  auto shared = Engine::Current().Assets().Load<TimelineAsset>(asset->path, error);
  if (!shared) {
    Debug::Log("PlayableDirector " + Quoted(gameObject().Path()) + ": timeline " +
               Quoted(asset->path) + " is not an asset: " + error);
    return;
  }
  Play(std::move(shared));
}

void PlayableDirector::Play(std::shared_ptr<const TimelineAsset> asset) {
  if (!asset) {
    Debug::Log("PlayableDirector " + Quoted(gameObject().Path()) + ": Play ignored: no timeline");
    return;
  }
  playableAsset.asset = std::move(asset);
  Begin();
}

// Needs a non-null playableAsset, which the Play overloads check. A run in progress is replaced
// without Finish. BindTracks must come before Evaluate, because it records whether each object was
// active before the activation tracks switch it. No signal fires here; signalsFromStart_ leaves
// those at time 0 to the first Advance.
void PlayableDirector::Begin() {
  ++run_;
  playing_ = true;
  time_ = 0;
  signalsFromStart_ = true;
  BindTracks();
  Evaluate(0, 0, true);
}

void PlayableDirector::Stop() {
  if (playing_) Finish(true);
}

// Without an asset the duration is 0, so the time can only become 0.
void PlayableDirector::SetTime(double seconds) {
  const double t = std::clamp(seconds, 0.0, duration());
  if (!playing_) {
    time_ = t;
    return;
  }
  const double from = time_;
  time_ = t;
  // The next step then fires only signals later than its starting time: after a jump to 2, a
  // signal at exactly 2 stays silent. Signals at 0 that had not fired yet are dropped too.
  signalsFromStart_ = false;
  // A jump made by a signal ends that signal's step: what lay between is skipped.
  ++run_;
  // The old time is passed so that transform tracks lying wholly inside the jump still settle:
  // going from 0 to 5 over keys at 1 and 2 leaves the object at the key of 2.
  Evaluate(from, t, true);
}

// runs_ is kept after a stop, so this goes on answering for the last run until the next start.
GameObject* PlayableDirector::TrackObject(size_t index) const {
  return index < runs_.size() ? runs_[index].object.Get() : nullptr;
}

// A binding with the track's name wins over the target written in the timeline, even when its
// object is missing: there is no fall back to the target then. Among bindings of the same name the
// first counts, and an unnamed track cannot be bound.
GameObject* PlayableDirector::Resolve(const TimelineTrack& track) const {
  if (!track.name.empty())
    for (const TrackBinding& b : bindings)
      if (b.track == track.name) return b.object.Get();
  if (track.target.empty()) return nullptr;
  return Engine::Current().Find(track.target);
}

// Objects are looked up afresh at each start, so changed bindings take effect at the next Play,
// not during a run. A track without an object is logged, and the others still play.
void PlayableDirector::BindTracks() {
  const TimelineAsset& asset = *playableAsset.get();
  runs_.assign(asset.tracks.size(), TrackRun{});
  for (size_t i = 0; i < asset.tracks.size(); ++i) {
    const TimelineTrack& track = asset.tracks[i];
    GameObject* object = Resolve(track);
    // A signal track can do without an object when each of its signals names its own target.
    const bool needsObject = track.kind != TimelineTrack::Kind::Signal ||
                             std::any_of(track.signals.begin(), track.signals.end(),
                                         [](const TimelineSignal& s) { return !s.ownTarget; });
    if (!object && needsObject)
      Debug::Log(
          "PlayableDirector " + Quoted(gameObject().Path()) + ": track " + std::to_string(i) + " " +
          Quoted(track.name) + " of " + asset.path + " has no object (" +
          (track.target.empty() ? "no binding" : "no object at " + Quoted(track.target)) + ")");
    runs_[i].object = object;
    runs_[i].wasActive = object && object->activeSelf();
  }
}

namespace {
// The transform track's position and rotation at `t`, from the keys that set each.
template <class Get>
bool SampleKeys(const std::vector<TimelineKey>& keys, double t, bool (*has)(const TimelineKey&),
                Get get, Vec3& out) {
  // Keys are in time order, so `before` ends as the last key at or before `t` and `after` as the
  // first at or after it. Keys that don't set this property are skipped, so position and rotation
  // can have different neighbours.
  const TimelineKey* before = nullptr;
  const TimelineKey* after = nullptr;
  for (const TimelineKey& k : keys) {
    if (!has(k)) continue;
    if (k.time <= t) before = &k;
    if (k.time >= t && !after) after = &k;
  }
  if (!before && !after) return false;
  // Outside the keys the nearest one is held. On a key, or on several sharing one time, the last
  // of them is returned, which also keeps the division below from dividing by zero. Otherwise keys
  // at 1 and 3 with `t` 1.5 give a fraction of 0.25.
  if (!before || !after || after->time <= before->time) {
    out = get(before ? *before : *after);
    return true;
  }
  out = MathUtil::Lerp(get(*before), get(*after),
                       static_cast<float>((t - before->time) / (after->time - before->time)));
  return true;
}
}  // namespace

void PlayableDirector::Evaluate(double from, double to, bool jump) {
  // This copy keeps the asset alive if a callback assigns another one to playableAsset while the
  // loop is reading its tracks.
  const std::shared_ptr<const TimelineAsset> asset = playableAsset.asset;
  const unsigned run = run_;
  const ObjectHandle self = Handle();
  for (size_t i = 0; i < asset->tracks.size() && i < runs_.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    GameObject* object = runs_[i].object.Get();
    if (!object) continue;
    switch (track.kind) {
      case TimelineTrack::Kind::Activation: {
        bool on = false;
        // The start belongs to a clip and the end does not: a clip from 1 to 3 is on at 1 and off
        // at 3. Clips 0 to 2 and 2 to 4 therefore join without a gap.
        for (const auto& [start, end] : track.clips) on = on || (start <= to && to < end);
        // Switching an object runs its enable or disable callbacks, which may play, stop or
        // jump this director: then this evaluation is over.
        if (object->activeSelf() != on) object->SetActive(on);
        if (run_ != run || !Object::Lookup(self)) return;
        break;
      }
      case TimelineTrack::Kind::Transform: {
        const double first = track.keys.front().time, last = track.keys.back().time;
        // Outside its key range the track leaves the object alone, so other code may move it. A
        // step that crosses an edge still counts and is clamped: from 0.9 to 1.2 with a last key
        // at 1, the object lands exactly on that key.
        if (std::max(from, to) < first || std::min(from, to) > last) break;
        const double t = std::clamp(to, first, last);
        Transform& tr = object->transform();
        Vec3 position, euler;
        if (SampleKeys(
                track.keys, t, [](const TimelineKey& k) { return k.hasPosition; },
                [](const TimelineKey& k) { return k.position; }, position)) {
          if (track.local)
            tr.localPosition = position;
          else
            tr.SetPosition(position);
        }
        if (SampleKeys(
                track.keys, t, [](const TimelineKey& k) { return k.hasRotation; },
                [](const TimelineKey& k) { return k.rotation; }, euler)) {
          if (track.local)
            tr.localRotation = Quat::Euler(euler);
          else
            tr.SetRotation(Quat::Euler(euler));
        }
        break;
      }
      case TimelineTrack::Kind::Animation: {
        Animator* animator = object->GetComponent<Animator>();
        if (!animator) break;
        TrackRun& r = runs_[i];
        for (size_t k = 0; k < track.states.size(); ++k) {
          const double at = track.states[k].time;
          // A jump (or the start) plays the state that should be playing now; a step plays
          // every state whose time it passes.
          const bool due =
              jump ? at <= to && (k + 1 == track.states.size() || track.states[k + 1].time > to)
                   : at > from && at <= to;
          // lastState keeps a jump that stays within the same state from restarting it.
          if (!due || static_cast<int>(k) == r.lastState) continue;
          r.lastState = static_cast<int>(k);
          animator->Play(track.states[k].state, track.states[k].layer, 0);
        }
        break;
      }
      case TimelineTrack::Kind::Signal:
        break;
    }
  }
}

void PlayableDirector::FireSignals(double from, double to, bool includeFrom) {
  const std::shared_ptr<const TimelineAsset> asset = playableAsset.asset;
  struct Due {
    double time;
    size_t track;
    const TimelineSignal* signal;
  };
  // The signals of all tracks are gathered first so that they fire in time order across tracks.
  // The sort is stable, so signals at the same time keep track order, then their order within the
  // track.
  std::vector<Due> due;
  for (size_t i = 0; i < asset->tracks.size() && i < runs_.size(); ++i)
    for (const TimelineSignal& s : asset->tracks[i].signals)
      if ((includeFrom ? s.time >= from : s.time > from) && s.time <= to)
        due.push_back({s.time, i, &s});
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.time < b.time; });
  const unsigned run = run_;
  const ObjectHandle self = Handle();
  for (const Due& d : due) {
    GameObject* object = runs_[d.track].object.Get();
    const std::string what = "PlayableDirector " + Quoted(gameObject().Path()) + " signal at " +
                             SecondsText(d.time) + " of " + asset->path;
    json call = json::parse(d.signal->callJson);
    if (!d.signal->ownTarget) {
      if (!object) {
        Debug::Log(what + ": the track has no object");
        continue;
      }
      // The call is resolved relative to the track's object, so "." makes that object the target.
      call["target"] = ".";
    }
    EventList list = CallResolver(object, what).Resolve(json::array({call}));
    Engine::Guard(this, "timeline signal", [&] { list.Invoke(); });
    // A signal that played, stopped or moved this director ends the step.
    if (run_ != run || !Object::Lookup(self)) return;
  }
}

void PlayableDirector::Advance(float dt) {
  // A frozen clock (time scale 0) holds everything, the start's signals included.
  if (!playing_ || dt <= 0 || !isActiveAndEnabled() || !playableAsset) return;
  const double from = time_;
  const double end = duration();
  // Capping at the end makes the last step land on it: at 0.9 with a `dt` of 0.2 and a duration of
  // 1, `to` is 1 and the run finishes below.
  const double to = std::min(from + static_cast<double>(dt), end);
  time_ = to;
  const bool includeFrom = signalsFromStart_;
  // Cleared before any callback can run, so that a restart from one can set it again without this
  // step wiping it.
  signalsFromStart_ = false;
  const unsigned run = run_;
  const ObjectHandle self = Handle();
  Evaluate(from, to, false);
  if (run_ != run || !Object::Lookup(self)) return;
  FireSignals(from, to, includeFrom);
  if (run_ != run || !Object::Lookup(self)) return;
  if (to >= end) Finish(true);
}

// The state is reset before any object is switched, so a callback sees a stopped director, and a
// Stop from there does nothing. Only activation tracks have something to apply; the others keep
// what the last evaluation gave them.
void PlayableDirector::Finish(bool callStopped) {
  const std::shared_ptr<const TimelineAsset> asset = playableAsset.asset;
  playing_ = false;
  time_ = 0;
  const unsigned run = ++run_;
  for (size_t i = 0; asset && i < asset->tracks.size() && i < runs_.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    GameObject* object = runs_[i].object.Get();
    if (track.kind != TimelineTrack::Kind::Activation || !object) continue;
    switch (track.postPlayback) {
      case PostPlayback::LeaveAsIs:
        continue;
      case PostPlayback::Active:
        object->SetActive(true);
        break;
      case PostPlayback::Inactive:
        object->SetActive(false);
        break;
      case PostPlayback::Revert:
        object->SetActive(runs_[i].wasActive);
        break;
    }
    // A callback of that switch started this director again: the new run owns the objects.
    if (run_ != run) return;
  }
  // Comes last, so a listener may call Play and nothing here disturbs the new run.
  if (callStopped) Engine::Guard(this, "stopped", [&] { stopped.Invoke(); });
}

// The cast picks the Play without arguments out of the three overloads; it plays whatever
// playableAsset holds.
void PlayableDirector::Describe(TypeBuilder<PlayableDirector>& t) {
  t.Field("playableAsset", &PlayableDirector::playableAsset)  // timeline under assets/timelines/
      .Field("playOnAwake", &PlayableDirector::playOnAwake)   // play at creation, default false
      .Field("bindings", &PlayableDirector::bindings)         // [{"track": name, "object": path}]
      .Field("stopped", &PlayableDirector::stopped)           // calls made when a timeline stops
      .Op("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play))
      .Op("Stop", &PlayableDirector::Stop);
}

}  // namespace cp
