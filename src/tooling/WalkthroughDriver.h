#pragma once
// The walkthrough driver: plays a scripted player through the same input path as a finger (UI
// pointer and text input through the EventSystem, the on-screen joystick included) at a fixed
// step of 1/60 s, printing each step as it goes. The same script with the same seed prints the
// same log.
//
// A walkthrough file:
//   { "prefs": {"UnlockedLevel": 1, "Name": "Ann"},   set first (int, float or string values)
//     "settings": {"adnetworks": {"video": {"loadDelaySeconds": 0.5}}},   merged over settings
//     "level": N  |  "scene": NAME,   level N (0-based) stores "CurrentLevel" and starts
//                                     "GamePlay"; either starts after kBootSeconds of the
//                                     splash (its advert and analytics services stay), as the
//                                     command line's --scene and --level do; default the
//                                     splash scene
//     "seed": 7,                      the engine's random seed (default kDefaultSeed)
//     "steps": [ ... ] }
// Steps, each an object named by its kind; "within": S (game seconds) waits up to S for the
// step to become possible or true (default 0 for presses and checks; kWaitTimeout for
// waitActive, waitText and closeAdvert; kWalkTimeout for walkTo; key, wait and screenshot take
// it but do not wait):
//   {"tap": PATH}                         press and release at the object's screen centre (fails
//                                         when nothing there takes touches; a cover that does
//                                         gets the press, as a finger's would)
//   {"hold": PATH, "seconds": S, "release"?: R, "again"?: A}   press, hold S seconds, release;
//                                         with "again": stay released R seconds (default 0),
//                                         press again and hold A seconds, release
//   {"doubleTap": PATH}                   two taps kDoubleTapGap seconds apart, as a finger's
//   {"attack": PATH, "times"?: N}         press the attack button N times (default 1), each
//                                         press once the button takes presses again (within
//                                         "within" seconds of the last, default kAttackTimeout)
//   {"drag": PATH, "path"?: [PATH, ...], "onto": PATH, "seconds"?: S}   press on the item,
//                                         move in straight legs over the centres of the path's
//                                         objects to the target over the frames of S (default
//                                         0.25, shared by the legs) and release on the target
//   {"type": PATH, "text": T}             press the input field, then type T
//   {"key": NAME}                         press a key ("return", "backspace", "a", ...)
//   {"walkTo": PATH, "player"?: PATH, "radius"?: R}   steer the player (default: the object with
//                                         ThirdPersonUserInput) until within R metres (default
//                                         0.75) of the object, by pressing the scene's
//                                         OnScreenJoystick, dragging its knob toward the object
//                                         and lifting the finger at the end (fails when the scene
//                                         shows no joystick or the press does not reach it)
//   {"drive": PATH, "radius"?: R}         drive the car that the on-screen driving controls
//                                         drive until within R metres (default 6, flat) of the
//                                         object: one finger holds accelerate (lifted to coast
//                                         near the target), another presses steer-left or
//                                         steer-right while the object lies off the bonnet;
//                                         both lift at the end (default within kDriveTimeout)
//   {"brake": true}                       hold the brake until the driven car stands (< 0.5
//                                         m/s), then lift the finger (default within 10 s)
//   {"expectSpeed": PATH, "below"?: V, "above"?: V}   the CarController on the object is
//                                         slower than / faster than V m/s
//   {"expectDistance": PATH, "to": PATH, "below"?: D, "above"?: D}   the two objects are
//                                         closer than / further apart than D metres (flat)
//   {"waitActive": PATH}                  until the object is active in the hierarchy
//   {"waitText": PATH, "contains"|"equals": T}   until the object's Text shows T
//   {"wait": S}                           let S seconds of game time pass
//   {"expectPref": KEY, "equals": V}      the stored value equals V (compared as V's type)
//   {"expectEvent": NAME, "count"?: N}    the analytics service logged the event (with "count":
//                                         exactly N times)
//   {"expectNoEvent": NAME}               it has not (and, with "within", is not for S seconds)
//   {"expectActive": PATH} / {"expectInactive": PATH}   a panel shown / not shown
//   {"expectSprite": PATH, "equals": SPRITE}   the object's Image shows the sprite asset SPRITE
//   {"expectState": PATH, "equals": STATE}     the object's Animator plays STATE on its base layer
//                                         ("sprites/audio_off.png")
//   {"expectSound": PATH, "clip"?: CLIP, "playing"?: B}   the object's AudioSource is playing
//                                         (B false: is silent), with the sound asset CLIP
//                                         ("Music": the music player kept from the splash)
//   {"expectSlider": PATH, "atLeast"?: V, "atMost"?: V}   the object's Slider value lies in
//                                         the bounds given
//   {"expectScene": NAME}                 the active scene
//   {"expectHealth": PATH, "equals"|"below"|"atLeast": H}   the character's health (0..1, read
//                                         through readHealth) equals H (within 1e-4), is below
//                                         H or is at least H
//   {"expectAdvert": "video"|"interstitial"|"banner", "count"?: N, "placement"?: P}
//                                         an advert of the kind shown (with "count": exactly N;
//                                         a placement: video only); "interstitialLoad": an
//                                         interstitial requested (exactly N with "count")
//   {"closeAdvert": true}                 tap the full-screen advert's "Close" once it shows
//   {"screenshot": NAME}                  with `checkpoint --shots DIR`, write this frame to
//                                         DIR/NAME.png (NAME: up to 64 letters, digits, '-',
//                                         '_');
//                                         otherwise nothing
// Game seconds are the engine's unscaled clock, so a paused game does not stop a timeout.
// Exit status of Run: 0 every step held, 1 a step failed (the log names it), 2 a start-up error,
// kStopped the run was asked to stop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cp {

class Button;
class CarController;
class DrivingControls;
class Engine;
class GameObject;

class WalkthroughDriver {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr uint64_t kDefaultSeed = 1;
  static constexpr double kWaitTimeout = 10;   // game seconds a wait step waits by default
  static constexpr double kWalkTimeout = 30;   // game seconds a walk may take by default
  static constexpr double kDriveTimeout = 90;  // game seconds a drive may take by default
  static constexpr const char* kFirstScene = "Splash";
  static constexpr double kBootSeconds = 0.5;    // splash time before a level starts
  static constexpr int kJoystickFinger = 1;      // the pointer walkTo steers with (taps use 0)
  static constexpr double kDoubleTapGap = 0.15;  // game seconds between the taps of a doubleTap
  static constexpr double kAttackTimeout = 5;    // game seconds an attack waits for its button
  // The bounds of a step's numbers, checked when the file is read: a time ("within", "wait",
  // "seconds", "release", "again") at most ten minutes of game time, a count ("times",
  // "count") at most 1000, and any other number (metres, m/s, health, slider values) within a
  // million either side of 0.
  static constexpr double kMaxSeconds = 600;
  static constexpr double kMaxCount = 1000;
  static constexpr double kMaxMagnitude = 1e6;
  // "level" is an index below this unless Parse or Load is told the game's number of levels.
  static constexpr int kAnyLevel = 1 << 30;

  struct Step {
    std::string kind;
    nlohmann::json args;
  };
  struct Script {
    nlohmann::json prefs = nlohmann::json::object();
    nlohmann::json settings = nlohmann::json::object();
    std::optional<int> level;
    std::string scene = kFirstScene;
    uint64_t seed = kDefaultSeed;
    std::vector<Step> steps;
  };

  /// Checks a walkthrough; nullopt and `error` naming the step and key when it is malformed
  /// (every number in its type's range, "level" below `levelCount`).
  static std::optional<Script> Parse(const nlohmann::json& file, std::string& error,
                                     int levelCount = kAnyLevel);
  /// Reads and checks a walkthrough file (see Parse); only a regular file is read.
  static std::optional<Script> Load(const std::filesystem::path& file, std::string& error,
                                    int levelCount = kAnyLevel);
  /// Runs the first scene for kBootSeconds at the fixed step, so that the services it starts for
  /// the whole run (adverts, analytics, music) are there for a scene started out of turn; false
  /// when it or a load it starts fails, or when `stop` (asked before every frame) is true.
  static bool BootFirstScene(Engine& engine, const std::function<bool()>& stop = {});
  /// Starts `scene` as the game starts one: a scene other than the first comes after
  /// BootFirstScene when the assets have the first scene (a partial asset set, a tool's or a
  /// test's, starts the scene alone). False when a load fails (`failed` names the scene) or
  /// `stop` is true.
  static bool StartScene(Engine& engine, const std::string& scene, std::string& failed,
                         const std::function<bool()>& stop = {});

  /// Run's status when stopRequested ended the run before its last step.
  static constexpr int kStopped = 3;

  /// A driver that plays `script` on `engine` (made with script.seed), printing to `log`.
  WalkthroughDriver(Engine& engine, Script script, std::ostream& log);
  /// Sets preferences and settings, starts the scene and plays every step; 0 every step held,
  /// 1 a step failed, 2 a start-up error, kStopped stopRequested ended it.
  int Run();

  /// Asked before every frame; once true, no further frame is played and Run returns kStopped
  /// (the executable's SIGTERM and SIGINT). Unset, a run is never stopped.
  std::function<bool()> stopRequested;

  /// Writes the current frame as the screenshot `name`; false with `error` on failure. Unset,
  /// screenshot steps do nothing.
  std::function<bool(const std::string& name, std::string& error)> takeScreenshot;
  /// The health (0..1) of the character `object`, or nullopt when it has none. Unset,
  /// expectHealth steps fail.
  std::function<std::optional<float>(const GameObject& object)> readHealth;

 private:
  enum class Outcome { Ok, Failed, StartUp, Stopped };
  // One row of the table of step kinds: a kind's keys, its log text and its handler. The type
  // and the rows are in WalkthroughDriver.cpp.
  struct StepKind;
  static const StepKind kStepKinds[];
  static const StepKind* FindKind(const std::string& name);
  static std::optional<Step> ParseStep(const nlohmann::json& step, const std::string& where,
                                       std::string& error);
  /// How the log line names a step: its kind, what it acts on and its "within".
  static std::string Describe(const Step& step);

  /// Sets preferences and settings and starts the scene; false, logged, when it cannot start.
  bool Begin();
  Outcome RunStep(const Step& step, std::string& detail);
  /// Steps frames until `done` is true or `seconds` of game time have passed; true if done.
  bool StepUntil(double seconds, const std::function<bool()>& done);
  void Frame();
  /// True once stopRequested has asked for the end of the run.
  bool StopNow();

  // The handlers, one per step kind and named after it. Each takes the step's keys, the game
  // seconds it may wait (its "within", or the kind's default) and the detail for its log line.
  Outcome Tap(const nlohmann::json& args, double within, std::string& detail);
  Outcome Hold(const nlohmann::json& args, double within, std::string& detail);
  Outcome DoubleTap(const nlohmann::json& args, double within, std::string& detail);
  Outcome Attack(const nlohmann::json& args, double within, std::string& detail);
  Outcome Drag(const nlohmann::json& args, double within, std::string& detail);
  Outcome Type(const nlohmann::json& args, double within, std::string& detail);
  Outcome Key(const nlohmann::json& args, double within, std::string& detail);
  Outcome WalkTo(const nlohmann::json& args, double within, std::string& detail);
  Outcome Drive(const nlohmann::json& args, double within, std::string& detail);
  Outcome Brake(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectSpeed(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectDistance(const nlohmann::json& args, double within, std::string& detail);
  Outcome Wait(const nlohmann::json& args, double within, std::string& detail);
  Outcome CloseAdvert(const nlohmann::json& args, double within, std::string& detail);
  Outcome Screenshot(const nlohmann::json& args, double within, std::string& detail);
  Outcome WaitActive(const nlohmann::json& args, double within, std::string& detail);
  Outcome WaitText(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectPref(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectEvent(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectNoEvent(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectActive(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectInactive(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectSprite(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectSound(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectState(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectSlider(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectScene(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectHealth(const nlohmann::json& args, double within, std::string& detail);
  Outcome ExpectAdvert(const nlohmann::json& args, double within, std::string& detail);

  bool Shown(const std::string& path, Vec2& centre, double within, std::string& why);
  bool Reaches(GameObject& target, Vec2 position, std::string& detail) const;
  /// Presses the object at its screen centre, holds for `seconds` of game time and releases.
  Outcome Press(const std::string& path, double within, double seconds, std::string& detail);
  /// Moves pointer 0 in a straight line from `from` to `to` over `moves` frames.
  void MovePointer(Vec2 from, Vec2 to, int moves);
  GameObject* FindPlayer(const nlohmann::json& args, std::string& detail);
  /// The driving controls on screen and the car they drive; false with `detail` if none.
  bool DrivenCar(Ref<DrivingControls>& controls, Ref<CarController>& car, std::string& detail);
  /// Where a finger presses `pedal`; false with `detail` when it is not there to press.
  bool PedalCentre(const Ref<Button>& pedal, Vec2& centre, std::string& detail);
  /// Ok once `check` is true within `within` seconds (clearing `detail`), else Failed.
  Outcome Holds(double within, std::string& detail, const std::function<bool()>& check);
  Outcome ActiveIs(const std::string& path, bool wanted, double within, std::string& detail);

  Engine& engine_;
  Script script_;
  std::ostream& log_;
  bool startUpFailed_ = false;
  bool stopped_ = false;
};

}  // namespace cp
