/*
 * Turns timeline JSON into tracks and checks them in two stages. Load reads the file and Parse
 * builds the tracks through ReadTrack, where helpers throw Bad with the place of the mistake and
 * Parse turns that into an error text. What depends on a scene, such as whether targets and
 * operations exist, waits for Validate, which the AssetRef codec calls when a scene value refers
 * to the timeline. Signal calls are kept as JSON text, since their target may be known only when a
 * director plays them.
 */
#include "platform/animation/TimelineAsset.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/core/EventList.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetJson.h"

namespace cp {

using nlohmann::json;

// The latest time found in any of the lists, which Parse uses as the default duration. A track
// fills only the list of its own kind, so the others add nothing, and a track without items gives
// 0.
double TimelineTrack::End() const {
  double end = 0;
  for (const auto& [start, stop] : clips) end = std::max(end, stop);
  for (const TimelineKey& k : keys) end = std::max(end, k.time);
  for (const TimelineStateClip& s : states) end = std::max(end, s.time);
  for (const TimelineSignal& s : signals) end = std::max(end, s.time);
  return end;
}

namespace {
using AssetJson::Bad;
using AssetJson::Keys;
using AssetJson::String;

double Time(const json& j, const std::string& where) {
  if (!j.is_number() || j.get<double>() < 0)
    throw Bad(where + ": a time must be a number of seconds, at least 0");
  return j.get<double>();
}

// The result refers into `j`, so `j` must outlive it. The test for the key comes first because
// nlohmann's operator[] on a const object must not be given a missing key.
const json& List(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j[key].is_array()) throw Bad(where + ": \"" + key + "\" must be a list");
  return j[key];
}

Vec3 Vector(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw Bad(where + ": expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Playback relies on this order: it takes the first and last key as a track's range and the next
// state's time as the end of the current one. Equal times are accepted.
template <class T>
void CheckOrder(const std::vector<T>& items, const std::string& where) {
  for (size_t i = 1; i < items.size(); ++i)
    if (items[i].time < items[i - 1].time) throw Bad(where + ": items must be in time order");
}

// The type is read first because the list of keys handed to Keys differs by type. Each item gets
// its own `where` text, such as "track 2 clip 0", so that an error names the exact place.
TimelineTrack ReadTrack(const json& j, const std::string& where) {
  if (!j.is_object()) throw Bad(where + ": expected a JSON object");
  TimelineTrack t;
  const std::string type = String(j, "type", where);
  if (type == "activation") {
    Keys(j, where, {"type", "name", "target", "clips", "postPlayback"});
    t.kind = TimelineTrack::Kind::Activation;
    const json& clips = List(j, "clips", where);
    for (size_t i = 0; i < clips.size(); ++i) {
      const std::string at = where + " clip " + std::to_string(i);
      if (!clips[i].is_array() || clips[i].size() != 2) throw Bad(at + ": expected [start, end]");
      const double start = Time(clips[i][0], at), end = Time(clips[i][1], at);
      // A clip may end at the moment it starts, but it then never switches its object on, because
      // the end is not part of a clip.
      if (end < start) throw Bad(at + ": a clip ends before it starts");
      // No order check follows for these clips: the director tests them all at each evaluation, so
      // they may be unsorted or overlap.
      t.clips.emplace_back(start, end);
    }
    if (j.contains("postPlayback")) {
      const std::string mode = String(j, "postPlayback", where);
      if (mode == "leave")
        t.postPlayback = PostPlayback::LeaveAsIs;
      else if (mode == "active")
        t.postPlayback = PostPlayback::Active;
      else if (mode == "inactive")
        t.postPlayback = PostPlayback::Inactive;
      else if (mode == "revert")
        t.postPlayback = PostPlayback::Revert;
      else
        throw Bad(where +
                  ": \"postPlayback\" must be \"leave\", \"active\", \"inactive\" or \"revert\"");
    }
  } else if (type == "transform") {
    Keys(j, where, {"type", "name", "target", "keys", "space"});
    t.kind = TimelineTrack::Kind::Transform;
    const json& keys = List(j, "keys", where);
    // The director reads the first and the last key without testing for an empty list, so one key
    // is the minimum.
    if (keys.empty()) throw Bad(where + ": a transform track needs keys");
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string at = where + " key " + std::to_string(i);
      Keys(keys[i], at, {"time", "position", "rotation"});
      TimelineKey key;
      if (!keys[i].contains("time")) throw Bad(at + ": needs a \"time\"");
      key.time = Time(keys[i]["time"], at);
      // The assignment inside the condition is intended: it records whether the key sets a
      // position and reads it only then. A key may set just one of the two properties, and the
      // other is then interpolated between the neighbours that do set it.
      if ((key.hasPosition = keys[i].contains("position")))
        key.position = Vector(keys[i]["position"], at);
      if ((key.hasRotation = keys[i].contains("rotation")))
        key.rotation = Vector(keys[i]["rotation"], at);
      t.keys.push_back(key);
    }
    CheckOrder(t.keys, where);
    if (j.contains("space")) {
      const std::string space = String(j, "space", where);
      if (space != "world" && space != "local")
        throw Bad(where + ": \"space\" must be \"world\" or \"local\"");
      t.local = space == "local";
    }
  } else if (type == "animation") {
    Keys(j, where, {"type", "name", "target", "clips"});
    t.kind = TimelineTrack::Kind::Animation;
    const json& clips = List(j, "clips", where);
    for (size_t i = 0; i < clips.size(); ++i) {
      const std::string at = where + " clip " + std::to_string(i);
      Keys(clips[i], at, {"time", "state", "layer"});
      TimelineStateClip clip;
      if (!clips[i].contains("time")) throw Bad(at + ": needs a \"time\"");
      clip.time = Time(clips[i]["time"], at);
      clip.state = String(clips[i], "state", at);
      // Here -1 is accepted besides real indices; the number goes unchanged to Animator::Play.
      // Whether the animator has such a layer or state is not checked at this point.
      if (clips[i].contains("layer")) {
        if (!clips[i]["layer"].is_number_integer() || clips[i]["layer"].get<int>() < -1)
          throw Bad(at + ": \"layer\" must be a layer index");
        clip.layer = clips[i]["layer"].get<int>();
      }
      t.states.push_back(clip);
    }
    CheckOrder(t.states, where);
  } else if (type == "signal") {
    Keys(j, where, {"type", "name", "target", "signals"});
    t.kind = TimelineTrack::Kind::Signal;
    const json& signals = List(j, "signals", where);
    for (size_t i = 0; i < signals.size(); ++i) {
      const std::string at = where + " signal " + std::to_string(i);
      Keys(signals[i], at, {"time", "target", "call", "arg"});
      TimelineSignal s;
      if (!signals[i].contains("time")) throw Bad(at + ": needs a \"time\"");
      s.time = Time(signals[i]["time"], at);
      // Called only for its check; the value itself stays in the JSON copied below.
      String(signals[i], "call", at);
      json call = signals[i];
      // The rest of the object becomes the call, so {"time": 2, "call": "Open", "arg": 1} is
      // stored with just "call" and "arg". ownTarget notes whether it names a target; if not,
      // FireSignals fills in the track's object.
      call.erase("time");
      s.ownTarget = call.contains("target");
      if (s.ownTarget) String(call, "target", at);
      s.callJson = call.dump();
      t.signals.push_back(std::move(s));
    }
    CheckOrder(t.signals, where);
  } else {
    throw Bad(where +
              ": \"type\" must be \"activation\", \"transform\", \"animation\" or \"signal\"");
  }
  // Both are optional and shared by the four types. Without a name no director binding can match
  // the track, and without a target only a binding can give it an object.
  t.name = j.contains("name") ? String(j, "name", where) : "";
  t.target = j.contains("target") ? String(j, "target", where) : "";
  return t;
}
}  // namespace

// The last argument of json::parse turns exceptions off, so malformed text comes back as a
// discarded value. Mistakes in the content arrive as Bad and end in the same way, with nullptr and
// a message, so no half-read timeline gets out.
std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& text, std::string& error) {
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  auto timeline = std::make_shared<TimelineAsset>();
  try {
    Keys(doc, "timeline", {"duration", "tracks"});
    const json& tracks = List(doc, "tracks", "timeline");
    double end = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
      timeline->tracks.push_back(ReadTrack(tracks[i], "track " + std::to_string(i)));
      end = std::max(end, timeline->tracks.back().End());
    }
    // A given duration wins over the content. With 2 given and a signal at 3, the director stops
    // at 2 and the signal never fires; a longer duration keeps the run going after the last item.
    timeline->duration = doc.contains("duration") ? Time(doc["duration"], "timeline") : end;
  } catch (const Bad& e) {
    error = e.what();
    return nullptr;
  }
  return timeline;
}

// A file that cannot be opened yields empty text, which Parse reports as not valid JSON; the file
// name put in front tells which one it was.
std::shared_ptr<Asset> TimelineAsset::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto timeline = Parse(text.str(), error);
  if (!timeline) error = file.string() + ": " + error;
  return timeline;
}

namespace {
// Puts "timeline <path>: track …: " before every message of the checks below.
class Prefixed final : public LoadContext {
 public:
  // Keeps a reference to the inner context, so it must not outlive it; Validate makes one per
  // track on the stack. Only Error is altered, and the other calls are passed through for the
  // codecs that need a full context.
  Prefixed(LoadContext& inner, std::string prefix) : inner_(inner), prefix_(std::move(prefix)) {}
  void Error(const std::string& message) override { inner_.Error(prefix_ + message); }
  Object* ResolveObject(const std::string& path) override { return inner_.ResolveObject(path); }
  std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& path) override {
    return inner_.LoadAsset(type, path);
  }
  const TypeRegistry& Registry() const override { return inner_.Registry(); }

 private:
  LoadContext& inner_;
  std::string prefix_;
};
}  // namespace

// Problems go to the context one by one and the loop carries on, so one pass can report mistakes
// in several tracks.
void TimelineAsset::Validate(LoadContext& outer) const {
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& track = tracks[i];
    Prefixed ctx(outer, "timeline " + path + ": track " + std::to_string(i) +
                            (track.name.empty() ? "" : " \"" + track.name + "\"") + ": ");
    if (!track.target.empty()) {
      // An animation track needs the component, not just the object: "Level2/Guard" is looked up
      // as "Level2/Guard#Animator". If nothing is found, the track's remaining checks are skipped.
      const std::string reference =
          track.kind == TimelineTrack::Kind::Animation ? track.target + "#Animator" : track.target;
      if (!ctx.ResolveObject(reference)) continue;
    }
    for (const TimelineSignal& s : track.signals) {
      json call = json::parse(s.callJson);
      if (s.ownTarget || !track.target.empty()) {
        // At play time the call gets "." relative to the track's object; here the target's path
        // stands in for it. The decoded list is thrown away, as only the errors raised while
        // reading it matter.
        if (!s.ownTarget) call["target"] = track.target;
        EventList checked;
        Codec<EventList>::Read(json::array({call}), checked, ctx);
        continue;
      }
      // The target is bound on the director: only the operation and its argument can be checked.
      const OpInfo* op =
          ctx.Registry().FindCall(call["call"].get<std::string>(), call.contains("arg"));
      // The comparison of two booleans catches both mismatches: an operation without a parameter
      // that is given an argument, and one with a parameter that is given none.
      if (!op)
        ctx.Error("unknown operation \"" + call["call"].get<std::string>() + "\"");
      else if ((op->param == ParamKind::None) == call.contains("arg"))
        ctx.Error(call["call"].get<std::string>() +
                  (call.contains("arg") ? " takes no argument" : " needs an argument"));
    }
  }
}

void Codec<AssetRef<TimelineAsset>>::Read(const json& j, AssetRef<TimelineAsset>& out,
                                          LoadContext& ctx) {
  // Cleared first, so a wrong type or a failed load leaves an empty reference, not the previous
  // one. Null is a valid way to say there is no timeline.
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) return ctx.Error("expected an asset path, found " + jsonio::KindOf(j));
  // LoadAsset returns the base type, and the cast gives null for any other kind of asset, so
  // validation runs only on a real timeline.
  out.asset = std::dynamic_pointer_cast<const TimelineAsset>(
      ctx.LoadAsset(std::type_index(typeid(TimelineAsset)), j.get<std::string>()));
  if (out.asset) out.asset->Validate(ctx);
}

}  // namespace cp
