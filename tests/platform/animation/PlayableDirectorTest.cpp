// The cutscene director: tracks over time on the scaled clock, signals, the end of a timeline,
// jumps, replacement, bindings, contained faults, and timelines checked against their scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/PrefStore.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Notes being switched on and off, and the calls it gets.
class Recorder : public Component {
 public:
  // Switching is written down as well as calls, so the journal shows the order of activations and
  // signals in one list.
  void OnEnable() override { Note("on"); }
  void OnDisable() override { Note("off"); }
  void Mark(const std::string& what) { Note(what); }
  // Writes its line before throwing, so a contained fault still leaves proof that the signal
  // arrived.
  void Crash() {
    Note("crash");
    throw ScriptFault("signal failed");
  }
  // The object's name comes first, as in "Cam.on", because several objects in the scene carry this
  // component.
  void Note(const std::string& what) { Journal().push_back(gameObject().name + "." + what); }
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Op("Mark", &Recorder::Mark).Op("Crash", &Recorder::Crash);
  }
};

// Cam is on from 1 to 3 s. Guard walks from x 0 to 4 over the same span, so x is 2 at 2 s, and
// only its second key has a rotation. Events is on for the whole 5 s, which makes the end of the
// timeline visible as "Events.off". The signals are two seconds apart, so a jump can skip some of
// them.
constexpr const char* kCut = R"({"duration": 5, "tracks": [
  {"type": "activation", "name": "Cam", "target": "Cam", "clips": [[1, 3]]},
  {"type": "activation", "name": "Events", "target": "Events", "clips": [[0, 5]]},
  {"type": "transform", "name": "Walk", "target": "Guard",
   "keys": [{"time": 1, "position": [0, 0, 0]}, {"time": 3, "position": [4, 0, 0], "rotation": [0, 90, 0]}]},
  {"type": "animation", "name": "GuardAnim", "target": "Guard",
   "clips": [{"time": 0, "state": "Idle"}, {"time": 2, "state": "Walk"}]},
  {"type": "signal", "name": "Signals", "signals": [
    {"time": 0, "target": "Log", "call": "Recorder.Mark", "arg": "start"},
    {"time": 2, "target": "Log", "call": "Recorder.Mark", "arg": "two"},
    {"time": 4, "target": "Log", "call": "Recorder.Mark", "arg": "four"}]}]})";

// Has no duration of its own; the test that plays it expects 0.5, where its last clip ends. The
// signal names no target and uses that of its track.
constexpr const char* kShort = R"({"tracks": [
  {"type": "activation", "name": "Cam", "target": "Cam", "clips": [[0, 0.5]], "postPlayback": "revert"},
  {"type": "signal", "target": "Log", "signals": [{"time": 0.25, "call": "Recorder.Mark", "arg": "short"}]}]})";

class PlayableDirectorTest : public SceneFixture {
 protected:
  // Guard's controller starts in Rest, a state the timeline does not use, so finding Idle right
  // after Play shows that the director put it there.
  PlayableDirectorTest() {
    Journal().clear();
    engine_->Registry().Add<Recorder>("Recorder");
    WriteAsset("timelines/Cut.json", kCut);
    WriteAsset("timelines/Short.json", kShort);
    WriteAsset(
        "animators/Guard.json",
        R"({"layers": [{"states": [{"name": "Rest"}, {"name": "Idle"}, {"name": "Walk"}]}]})");
  }
  /// The cutscene scene; `directorFields` go into the director's component.
  void StartCutscene(const std::string& directorFields = "") {
    // Both cameras start inactive and the other objects active, so a camera's first line comes
    // from a track. The extra fields follow the "stopped" list and must begin with a comma.
    Start(R"({"objects": [
      {"name": "Director", "components": [{"type": "PlayableDirector",
        "playableAsset": "timelines/Cut.json",
        "stopped": [{"target": "Log", "call": "Recorder.Mark", "arg": "stopped"}])" +
          directorFields + R"(}]},
      {"name": "Cam", "active": false, "components": [{"type": "Recorder"}]},
      {"name": "OtherCam", "active": false, "components": [{"type": "Recorder"}]},
      {"name": "Events", "components": [{"type": "Recorder"}]},
      {"name": "Guard", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Guard.json"}]},
      {"name": "Log", "components": [{"type": "Recorder"}]}]})");
    // Drops the "on" lines written while the scene started, so a test sees only what happens
    // afterwards.
    Take();
  }
  PlayableDirector& Director() { return Get<PlayableDirector>("Director"); }
  /// Steps whole frames of 1/64 s up to `seconds` of game time since the last call.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 64 + 0.5)); }
  // Returns the lines since the last call and leaves the journal empty, so each check covers just
  // the stretch of time before it.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }
};

TEST_F(PlayableDirectorTest, TracksAndSignalsPlayOutOnTheScaledClockToTheEnd) {
  StartCutscene();
  PlayableDirector& d = Director();
  EXPECT_EQ(d.duration(), 5);
  d.Play();
  // At once: every track in its state for time 0.
  EXPECT_TRUE(d.IsPlaying());
  EXPECT_FALSE(Find("Cam").activeSelf());
  EXPECT_EQ(Get<Animator>("Guard").GetCurrentStateName(0), "Idle");
  // Cam was off and Events on already, so applying time 0 switches nothing, and the signal at 0
  // waits for the first step.
  EXPECT_THAT(Take(), IsEmpty());

  Frame();  // signals at 0 fire in the first step
  EXPECT_THAT(Take(), ElementsAre("Log.start"));
  Frames(62);  // 63/64 s
  // One frame short of the clip's start Cam is still off. The next frame reaches 1 s exactly,
  // since 1/64 has no rounding error in binary.
  EXPECT_FALSE(Find("Cam").activeSelf());
  Frame();  // 1 s
  EXPECT_THAT(Take(), ElementsAre("Cam.on"));
  Seconds(1);  // 2 s
  EXPECT_THAT(Take(), ElementsAre("Log.two"));
  EXPECT_EQ(Get<Animator>("Guard").GetCurrentStateName(0), "Walk");
  // 2 s is halfway between the keys at 1 and 3 s, so x is halfway from 0 to 4.
  EXPECT_FLOAT_EQ(Find("Guard").transform().position().x, 2);
  Seconds(1);  // 3 s
  // A clip's end does not belong to it: at exactly 3 s Cam is already off.
  EXPECT_THAT(Take(), ElementsAre("Cam.off"));
  EXPECT_EQ(Find("Guard").transform().position(), (Vec3{4, 0, 0}));
  // A quarter turn about y takes the z axis onto x.
  EXPECT_NEAR(Find("Guard").transform().rotation().Rotate({0, 0, 1}).x, 1, 1e-6f);
  Seconds(1.5);  // 4.5 s
  EXPECT_THAT(Take(), ElementsAre("Log.four"));
  Frames(31);
  // 319 frames have run, one short of the 320 that make 5 s.
  EXPECT_TRUE(d.IsPlaying());
  Frame();  // 5 s: the end switches Events off, then the director stops
  EXPECT_THAT(Take(), ElementsAre("Events.off", "Log.stopped"));
  EXPECT_FALSE(d.IsPlaying());
  EXPECT_EQ(d.state(), PlayState::Paused);
  // Reaching the end takes the time back to 0 instead of leaving it at 5. The idle second that
  // follows shows that the timeline does not start again from there.
  EXPECT_EQ(d.time(), 0);
  Seconds(1);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PlayableDirectorTest, AJumpEvaluatesTheNewTimeSkipsTheSignalsBetweenAndPlaysTheRest) {
  StartCutscene();
  PlayableDirector& d = Director();
  d.Play();
  Seconds(0.5);
  EXPECT_THAT(Take(), ElementsAre("Log.start"));
  // Skipping a cutscene: 0.1 s (in single precision) before the end.
  d.SetTime(d.duration() - static_cast<double>(0.1f));
  // 0.1f is slightly more than 0.1, which shows in the digits here. The exact comparison holds
  // only if the time is kept in double precision.
  EXPECT_EQ(d.time(), 4.89999999850988388);
  // No frame has run since the jump. The position is that of the last key, at 3 s, which holds for
  // later times.
  EXPECT_EQ(Find("Guard").transform().position(), (Vec3{4, 0, 0}));
  EXPECT_EQ(Get<Animator>("Guard").GetCurrentStateName(0), "Walk");
  EXPECT_FALSE(Find("Cam").activeSelf());
  Frames(6);  // 6/64 s is less than the 0.1 s left
  EXPECT_TRUE(d.IsPlaying());
  // The signals at 2 and 4 s are missing, and so are Cam's "on" and "off": only the new time is
  // evaluated, not the stretch jumped over.
  EXPECT_THAT(Take(), IsEmpty());
  // Seven frames are about 0.109 s, more than was left, so this one passes the end.
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Events.off", "Log.stopped"));
}

TEST_F(PlayableDirectorTest, SettingTheTimeClampsAndOnAStoppedDirectorChangesNothingElse) {
  StartCutscene();
  PlayableDirector& d = Director();
  struct Case {
    double set, expected;
  } cases[] = {{-3, 0}, {2.5, 2.5}, {99, 5}};
  for (const Case& c : cases) {
    d.SetTime(c.set);
    EXPECT_EQ(d.time(), c.expected) << c.set;
  }
  d.SetTime(2);
  Seconds(1);
  EXPECT_FALSE(d.IsPlaying());
  // 2 s lies inside Cam's clip, yet a stopped director only stores the time and leaves the objects
  // alone.
  EXPECT_FALSE(Find("Cam").activeSelf());
  EXPECT_THAT(Take(), IsEmpty());
  d.Play();
  d.SetTime(1.5);  // while playing the tracks follow at once
  // The stored 2 s and the new 1.5 s both lie in Cam's clip of 1 to 3 s, so Cam comes on once, and
  // without a frame being run.
  EXPECT_THAT(Take(), ElementsAre("Cam.on"));
}

TEST_F(PlayableDirectorTest, TheDirectorStandsStillWhileTheGameIsPausedAndSlowsWithTheClock) {
  StartCutscene();
  PlayableDirector& d = Director();
  d.Play();
  Time::SetTimeScale(0);
  Seconds(2);
  EXPECT_EQ(d.time(), 0);
  EXPECT_THAT(Take(), IsEmpty());  // not even the signals at 0
  Time::SetTimeScale(0.5f);
  Seconds(2);
  Time::SetTimeScale(1);
  // 128 frames at half speed are exactly 1 s of game time; the two seconds at scale 0 added
  // nothing. That is just enough to reach Cam's clip.
  EXPECT_EQ(d.time(), 1);
  EXPECT_THAT(Take(), ElementsAre("Log.start", "Cam.on"));
}

TEST_F(PlayableDirectorTest, PlayingAnotherTimelineReplacesTheRunningOneWithoutAnEnd) {
  StartCutscene();
  PlayableDirector& d = Director();
  d.Play();
  Seconds(1);
  EXPECT_THAT(Take(), ElementsAre("Log.start", "Cam.on"));
  std::string error;
  auto shortOne = engine_->Assets().Load<TimelineAsset>("timelines/Short.json", error);
  ASSERT_TRUE(shortOne) << error;
  // Cut is dropped halfway: neither "Events.off" nor a "stopped" of its own shows up in the check
  // below. Cam is already on and stays on, so starting Short writes no line either.
  d.Play(shortOne.get());
  EXPECT_EQ(d.duration(), 0.5);
  // Twice the length of Short, so its end is well behind when the journal is read.
  Seconds(1);
  // Cam was active when Short began, so "revert" leaves it active at Short's end.
  EXPECT_THAT(Take(), ElementsAre("Log.short", "Cam.off", "Cam.on", "Log.stopped"));
  // The clip's end switches Cam off and "revert" then switches it on again, which is why both
  // lines come before "Log.stopped".
  EXPECT_TRUE(Find("Cam").activeSelf());
}

TEST_F(PlayableDirectorTest, TracksCanBeBoundOnTheDirectorByName) {
  // The binding goes by the track's name and takes the place of the target in the timeline, so the
  // object Cam is left untouched.
  StartCutscene(R"(, "bindings": [{"track": "Cam", "object": "OtherCam"}])");
  Director().Play();
  Seconds(1.5);
  EXPECT_THAT(Take(), ElementsAre("Log.start", "OtherCam.on"));
  EXPECT_FALSE(Find("Cam").activeSelf());
  // Tracks are numbered in timeline order, and Cam's track is the first in Cut.
  EXPECT_EQ(Director().TrackObject(0), &Find("OtherCam"));
}

TEST_F(PlayableDirectorTest, AFaultySignalIsContainedAndASignalThatStopsTheDirectorEndsTheStep) {
  WriteAsset("timelines/Faulty.json", R"({"duration": 2, "tracks": [{"type": "signal", "signals": [
    {"time": 0.5, "target": "Log", "call": "Recorder.Crash"},
    {"time": 0.5, "target": "Log", "call": "Recorder.Mark", "arg": "after"},
    {"time": 1, "target": "Director", "call": "PlayableDirector.Stop"},
    {"time": 1, "target": "Log", "call": "Recorder.Mark", "arg": "never"}]}]})");
  StartCutscene(R"(, "playOnAwake": true)");
  Take();
  std::string error;
  // Cut is already playing from the start of the scene and is replaced before any frame runs, so
  // its signal at 0 does not appear. The test keeps no handle to the new timeline while it plays.
  Director().Play(engine_->Assets().Load<TimelineAsset>("timelines/Faulty.json", error));
  Seconds(2);
  // The fault does not hold back "after", which has the same time. Stop does hold back "never",
  // although both are due in the same step, and it calls "stopped" just as a natural end does.
  EXPECT_THAT(Take(), ElementsAre("Log.crash", "Log.after", "Log.stopped"));
  EXPECT_THAT(LogLines("Fault: "), ElementsAre(HasSubstr("PlayableDirector.timeline signal")));
  EXPECT_FALSE(Director().IsPlaying());
}

TEST_F(PlayableDirectorTest, PlayOnAwakeStartsAtCreation) {
  StartCutscene(R"(, "playOnAwake": true)");
  // No Play call and no frame is needed for this; the signal at 0 still waits for the frame below.
  EXPECT_TRUE(Director().IsPlaying());
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Log.start"));
}

TEST_F(PlayableDirectorTest, TimelinesAreCheckedAgainstTheSceneThatUsesThem) {
  struct Case {
    const char* tracks;
    const char* error;
  } cases[] = {
      {R"({"type": "activation", "target": "Nobody", "clips": [[0, 1]]})",
       "no object at path \"Nobody\""},
      {R"({"type": "animation", "target": "Log", "clips": [{"time": 0, "state": "A"}]})",
       "\"Log\" has no Animator"},
      {R"({"type": "signal", "signals": [{"time": 0, "target": "Log", "call": "Recorder.Dance"}]})",
       "unknown operation \"Recorder.Dance\""},
      {R"({"type": "signal", "signals": [{"time": 0, "target": "Log", "call": "Recorder.Mark", "arg": 3}]})",
       "argument of Mark must be string"},
      {R"({"type": "signal", "signals": [{"time": 0, "call": "Recorder.Mark"}]})",
       "Recorder.Mark needs an argument"},
      {R"({"type": "transform", "target": "Log", "keys": [{"time": 2}, {"time": 1}]})",
       "items must be in time order"},
      {R"({"type": "wobble"})", "\"type\" must be"},
  };
  for (const Case& c : cases) {
    // The old engine is destroyed before the new one is built. Bad.json is rewritten for each
    // case, so a cache that lived on could return the previous timeline.
    engine_.reset();  // one engine at a time, and a fresh asset cache
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), nullptr, 7});
    engine_->Registry().Add<Recorder>("Recorder");
    // Each case supplies one track, which is wrapped into a whole timeline here.
    WriteAsset("timelines/Bad.json", std::string(R"({"tracks": [)") + c.tracks + "]}");
    // Paths, Animators and operations can only be looked up in a scene, so the errors are expected
    // under the director's field that names the timeline, exactly one for each case.
    EXPECT_THAT(LoadErrors(R"({"objects": [
        {"name": "D", "components": [{"type": "PlayableDirector", "playableAsset": "timelines/Bad.json"}]},
        {"name": "Log", "components": [{"type": "Recorder"}]}]})"),
                ElementsAre(AllOf(HasSubstr("PlayableDirector.playableAsset"), HasSubstr(c.error))))
        << c.tracks;
  }
}

}  // namespace
}  // namespace cp::test
