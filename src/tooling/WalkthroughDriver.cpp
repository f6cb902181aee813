// Design notes
// - Every step kind is one row of kStepKinds: its keys and what they must hold, how long
//   "within" waits when the step does not say, how the log line names the step, what else makes
//   it malformed, and the handler that plays it (WalkthroughSteps.cpp). Parse, Describe and
//   RunStep read only the table, so a new kind is one row and one handler.
// - A file is checked whole before anything runs. Each step is checked in a fixed order (which
//   kind it is, the kind's keys in table order, every key in key order, then ranges and the
//   kind's own rule), so a file with several faults always names the same one first.
// - Handlers step the engine only through Frame(), which notices a failed scene load; RunStep
//   then turns whatever the handler reported into a start-up error.
#include "tooling/WalkthroughDriver.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/MoveInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AssetDatabase.h"
#include "tooling/WalkthroughFormat.h"

namespace cp {
namespace {

using nlohmann::json;
using WalkthroughFormat::Number;
using WalkthroughFormat::NumberOr;
using WalkthroughFormat::Quoted;

// ---- Step keys and log text -------------------------------------------------------------------

// What a step's key must hold. A Number must also not be negative, which is checked after
// all the keys, so that a misspelt key is named before a bad value.
enum class KeyType { String, Number, Value, Any, Seconds };

struct KeyRule {
  const char* name;
  KeyType type;
  bool required;
};

// The keys any step takes besides its kind's own.
constexpr const char* kWithin = "within";
const KeyRule kEveryStep[] = {{kWithin, KeyType::Seconds, false}};

const char* TypeName(KeyType type) {
  switch (type) {
    case KeyType::String:
      return "a string";
    case KeyType::Number:
      return "a number";
    case KeyType::Value:
      return "a number or a string";
    case KeyType::Any:
      return "a value";
    case KeyType::Seconds:
      return "a number of seconds (0 or more)";
  }
  return "a value";
}

// A JSON whole number that an int holds (a larger one would be narrowed on the way in).
bool FitsInt(const json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t{INT_MAX};
  if (value.is_number_integer())
    return value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
  return false;
}

// The keys that hold game seconds and those that hold a number of presses or adverts.
bool IsTimeKey(const std::string& key) {
  for (const char* time : {kWithin, "wait", "seconds", "release", "again"})
    if (key == time) return true;
  return false;
}

bool IsCountKey(const std::string& key) { return key == "times" || key == "count"; }

bool HasType(const json& value, KeyType type) {
  switch (type) {
    case KeyType::String:
      return value.is_string();
    case KeyType::Number:
      return value.is_number();
    case KeyType::Value:
      return value.is_number() || value.is_string();
    case KeyType::Any:
      return true;
    case KeyType::Seconds:
      return value.is_number() && value.get<double>() >= 0;
  }
  return false;
}

std::string ValueText(const json& value) {
  return value.is_string() ? Quoted(value.get<std::string>()) : value.dump();
}

// How the log names a step after its kind, for kinds that say more than their own key. Typed
// text is never printed: it may be a password.
std::string DescribeHold(const json& a) {
  std::string text = " " + a["hold"].get<std::string>() + " for " + Number(a["seconds"]) + " s";
  if (a.contains("again"))
    text += ", release " + Number(a.value("release", json(0))) + " s, again " + Number(a["again"]) +
            " s";
  return text;
}

std::string DescribeDrag(const json& a) {
  std::string text = " " + a["drag"].get<std::string>();
  if (a.contains("path"))
    for (const json& point : a["path"]) text += " over " + point.get<std::string>();
  return text + " onto " + a["onto"].get<std::string>();
}

std::string DescribeExpectSlider(const json& a) {
  std::string text = " " + a["expectSlider"].get<std::string>();
  if (a.contains("atLeast")) text += " >= " + Number(a["atLeast"]);
  if (a.contains("atMost")) text += " <= " + Number(a["atMost"]);
  return text;
}

std::string DescribeType(const json& a) {
  return " " + std::to_string(a["text"].get<std::string>().size()) + " byte(s) into " +
         a["type"].get<std::string>();
}

std::string DescribeWaitText(const json& a) {
  return " " + a["waitText"].get<std::string>() +
         (a.contains("equals") ? " equals " + Quoted(a["equals"]) : "") +
         (a.contains("contains") ? " contains " + Quoted(a["contains"]) : "");
}

std::string DescribeAttack(const json& a) {
  return " " + a["attack"].get<std::string>() +
         (a.contains("times") ? " " + Number(a["times"]) + " times" : "");
}

std::string DescribeExpectHealth(const json& a) {
  for (const char* how : {"equals", "below", "atLeast"})
    if (a.contains(how))
      return " " + a["expectHealth"].get<std::string>() + " " + how + " " + Number(a[how]);
  return " " + a["expectHealth"].get<std::string>();
}

std::string DescribeWait(const json& a) { return " " + Number(a["wait"]) + " s"; }

std::string DescribeExpectPref(const json& a) {
  return " " + a["expectPref"].get<std::string>() + " = " + ValueText(a["equals"]);
}

std::string DescribeExpectSprite(const json& a) {
  return " " + a["expectSprite"].get<std::string>() + " shows " + Quoted(a["equals"]);
}

std::string DescribeExpectSound(const json& a) {
  const bool playing = !a.contains("playing") || a["playing"] == true;
  return " " + a["expectSound"].get<std::string>() + (playing ? " plays " : " is silent") +
         (a.contains("clip") ? (playing ? "" : ", clip ") + Quoted(a["clip"]) : "");
}

std::string DescribeExpectState(const json& a) {
  return " " + a["expectState"].get<std::string>() + " plays " + Quoted(a["equals"]);
}

std::string DescribeExpectAdvert(const json& a) {
  std::string text = " " + a["expectAdvert"].get<std::string>();
  if (a.contains("placement")) text += " " + Quoted(a["placement"]);
  if (a.contains("count")) text += " x" + Number(a["count"]);
  return text;
}

std::string DescribeExpectEvent(const json& a) {
  return " " + a["expectEvent"].get<std::string>() +
         (a.contains("count") ? " x" + Number(a["count"]) : "");
}

std::string DescribeNothingMore(const json&) { return ""; }

// What else makes a step of a kind malformed once its keys are right; "" when nothing.
std::string CheckWaitText(const json& step) {
  const bool one = step.contains("equals") != step.contains("contains");
  return one ? "" : "needs one of the keys \"contains\" and \"equals\"";
}

std::string CheckAttack(const json& step) {
  if (!step.contains("times")) return "";
  const json& times = step["times"];
  return times.is_number_integer() && times.get<int>() >= 1
             ? ""
             : "key \"times\" must be a whole number of presses (1 or more)";
}

std::string CheckExpectHealth(const json& step) {
  const int given = static_cast<int>(step.contains("equals")) +
                    static_cast<int>(step.contains("below")) +
                    static_cast<int>(step.contains("atLeast"));
  return given == 1 ? "" : "needs one of the keys \"equals\", \"below\" and \"atLeast\"";
}

// A release without a second press would only add a wait after the hold.
std::string CheckHold(const json& step) {
  return step.contains("release") && !step.contains("again")
             ? "key \"release\" needs the key \"again\" (the seconds of the second press)"
             : "";
}

// The points a drag passes over on the way to its target: object paths, in order.
std::string CheckDrag(const json& step) {
  if (!step.contains("path")) return "";
  const json& path = step["path"];
  const bool paths = path.is_array() && std::all_of(path.begin(), path.end(), [](const json& p) {
                       return p.is_string() && !p.get<std::string>().empty();
                     });
  return paths ? "" : "key \"path\" must be a list of object paths";
}

std::string CheckExpectSlider(const json& step) {
  return step.contains("atLeast") || step.contains("atMost")
             ? ""
             : "needs one of the keys \"atLeast\" and \"atMost\"";
}

// A screenshot's name becomes a file name in the chosen folder: nothing that could leave it.
std::string CheckScreenshot(const json& step) {
  const std::string name = step["screenshot"].get<std::string>();
  const bool plain =
      !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
      });
  return plain ? "" : "key \"screenshot\" must be a file name of letters, digits, '-' and '_'";
}

// The stored value is compared as the expected value's type: a whole number as an int, any other
// number as a float, so a value neither holds could never be what the game stored.
std::string CheckExpectPref(const json& step) {
  const json& wanted = step["equals"];
  if (wanted.is_number_integer() && !FitsInt(wanted))
    return "key \"equals\" must be a whole number from " + std::to_string(INT_MIN) + " to " +
           std::to_string(INT_MAX);
  if (wanted.is_number_float() && !(std::fabs(wanted.get<double>()) <= FLT_MAX))
    return "key \"equals\" must be a number a float can hold";
  return "";
}

// A count is a whole number of adverts or events: exactly that many must have happened.
std::string CheckCount(const json& step) {
  if (!step.contains("count")) return "";
  const json& count = step["count"];
  return count.is_number_integer() ? "" : "key \"count\" must be a whole number (0 or more)";
}

std::string CheckExpectSound(const json& step) {
  const bool ok = !step.contains("playing") || step["playing"].is_boolean();
  return ok ? "" : "key \"playing\" must be true or false";
}

std::string CheckExpectAdvert(const json& step) {
  if (std::string why = CheckCount(step); !why.empty()) return why;
  const std::string advert = step["expectAdvert"].get<std::string>();
  if (advert != "video" && advert != "interstitial" && advert != "interstitialLoad" &&
      advert != "banner")
    return "key \"expectAdvert\" must be \"video\", \"interstitial\", \"interstitialLoad\" or "
           "\"banner\"";
  if (step.contains("placement") && advert != "video")
    return "key \"placement\" is for video adverts only";
  return "";
}

}  // namespace

// ---- The step kinds ---------------------------------------------------------------------------

struct WalkthroughDriver::StepKind {
  using Handler = Outcome (WalkthroughDriver::*)(const json& args, double within,
                                                 std::string& detail);
  const char* name;           // the kind, which is also its own key
  std::vector<KeyRule> keys;  // the kind's own key first
  Handler run;
  double within = 0;  // game seconds "within" is when the step does not give it
  // The log text after the kind; null: the kind's own key.
  std::string (*describe)(const json& args) = nullptr;
  // What else is wrong with a step whose keys are right, or ""; null: nothing.
  std::string (*check)(const json& step) = nullptr;
};

const WalkthroughDriver::StepKind WalkthroughDriver::kStepKinds[] = {
    {.name = "tap", .keys = {{"tap", KeyType::String, true}}, .run = &WalkthroughDriver::Tap},
    {.name = "hold",
     .keys = {{"hold", KeyType::String, true},
              {"seconds", KeyType::Number, true},
              {"release", KeyType::Seconds, false},
              {"again", KeyType::Seconds, false}},
     .run = &WalkthroughDriver::Hold,
     .describe = DescribeHold,
     .check = CheckHold},
    {.name = "doubleTap",
     .keys = {{"doubleTap", KeyType::String, true}},
     .run = &WalkthroughDriver::DoubleTap},
    {.name = "attack",
     .keys = {{"attack", KeyType::String, true}, {"times", KeyType::Number, false}},
     .run = &WalkthroughDriver::Attack,
     .within = kAttackTimeout,
     .describe = DescribeAttack,
     .check = CheckAttack},
    {.name = "drag",
     .keys = {{"drag", KeyType::String, true},
              {"onto", KeyType::String, true},
              {"path", KeyType::Any, false},
              {"seconds", KeyType::Number, false}},
     .run = &WalkthroughDriver::Drag,
     .describe = DescribeDrag,
     .check = CheckDrag},
    {.name = "type",
     .keys = {{"type", KeyType::String, true}, {"text", KeyType::String, true}},
     .run = &WalkthroughDriver::Type,
     .describe = DescribeType},
    {.name = "key", .keys = {{"key", KeyType::String, true}}, .run = &WalkthroughDriver::Key},
    {.name = "walkTo",
     .keys = {{"walkTo", KeyType::String, true},
              {"player", KeyType::String, false},
              {"radius", KeyType::Number, false}},
     .run = &WalkthroughDriver::WalkTo,
     .within = kWalkTimeout},
    {.name = "drive",
     .keys = {{"drive", KeyType::String, true}, {"radius", KeyType::Number, false}},
     .run = &WalkthroughDriver::Drive,
     .within = kDriveTimeout},
    {.name = "brake",
     .keys = {{"brake", KeyType::Any, true}},
     .run = &WalkthroughDriver::Brake,
     .within = 10,
     .describe = DescribeNothingMore},
    {.name = "expectSpeed",
     .keys = {{"expectSpeed", KeyType::String, true},
              {"below", KeyType::Number, false},
              {"above", KeyType::Number, false}},
     .run = &WalkthroughDriver::ExpectSpeed},
    {.name = "expectDistance",
     .keys = {{"expectDistance", KeyType::String, true},
              {"to", KeyType::String, true},
              {"below", KeyType::Number, false},
              {"above", KeyType::Number, false}},
     .run = &WalkthroughDriver::ExpectDistance},
    {.name = "waitActive",
     .keys = {{"waitActive", KeyType::String, true}},
     .run = &WalkthroughDriver::WaitActive,
     .within = kWaitTimeout},
    {.name = "waitText",
     .keys = {{"waitText", KeyType::String, true},
              {"contains", KeyType::String, false},
              {"equals", KeyType::String, false}},
     .run = &WalkthroughDriver::WaitText,
     .within = kWaitTimeout,
     .describe = DescribeWaitText,
     .check = CheckWaitText},
    {.name = "wait",
     .keys = {{"wait", KeyType::Number, true}},
     .run = &WalkthroughDriver::Wait,
     .describe = DescribeWait},
    {.name = "expectPref",
     .keys = {{"expectPref", KeyType::String, true}, {"equals", KeyType::Value, true}},
     .run = &WalkthroughDriver::ExpectPref,
     .describe = DescribeExpectPref,
     .check = CheckExpectPref},
    {.name = "expectEvent",
     .keys = {{"expectEvent", KeyType::String, true}, {"count", KeyType::Number, false}},
     .run = &WalkthroughDriver::ExpectEvent,
     .describe = DescribeExpectEvent,
     .check = CheckCount},
    {.name = "expectNoEvent",
     .keys = {{"expectNoEvent", KeyType::String, true}},
     .run = &WalkthroughDriver::ExpectNoEvent},
    {.name = "expectActive",
     .keys = {{"expectActive", KeyType::String, true}},
     .run = &WalkthroughDriver::ExpectActive},
    {.name = "expectInactive",
     .keys = {{"expectInactive", KeyType::String, true}},
     .run = &WalkthroughDriver::ExpectInactive},
    {.name = "expectSprite",
     .keys = {{"expectSprite", KeyType::String, true}, {"equals", KeyType::String, true}},
     .run = &WalkthroughDriver::ExpectSprite,
     .describe = DescribeExpectSprite},
    {.name = "expectSound",
     .keys = {{"expectSound", KeyType::String, true},
              {"clip", KeyType::String, false},
              {"playing", KeyType::Any, false}},
     .run = &WalkthroughDriver::ExpectSound,
     .describe = DescribeExpectSound,
     .check = CheckExpectSound},
    {.name = "expectState",
     .keys = {{"expectState", KeyType::String, true}, {"equals", KeyType::String, true}},
     .run = &WalkthroughDriver::ExpectState,
     .describe = DescribeExpectState},
    {.name = "expectSlider",
     .keys = {{"expectSlider", KeyType::String, true},
              {"atLeast", KeyType::Number, false},
              {"atMost", KeyType::Number, false}},
     .run = &WalkthroughDriver::ExpectSlider,
     .describe = DescribeExpectSlider,
     .check = CheckExpectSlider},
    {.name = "expectScene",
     .keys = {{"expectScene", KeyType::String, true}},
     .run = &WalkthroughDriver::ExpectScene},
    {.name = "expectHealth",
     .keys = {{"expectHealth", KeyType::String, true},
              {"equals", KeyType::Number, false},
              {"below", KeyType::Number, false},
              {"atLeast", KeyType::Number, false}},
     .run = &WalkthroughDriver::ExpectHealth,
     .describe = DescribeExpectHealth,
     .check = CheckExpectHealth},
    {.name = "expectAdvert",
     .keys = {{"expectAdvert", KeyType::String, true},
              {"count", KeyType::Number, false},
              {"placement", KeyType::String, false}},
     .run = &WalkthroughDriver::ExpectAdvert,
     .describe = DescribeExpectAdvert,
     .check = CheckExpectAdvert},
    {.name = "closeAdvert",
     .keys = {{"closeAdvert", KeyType::Any, true}},
     .run = &WalkthroughDriver::CloseAdvert,
     .within = kWaitTimeout,
     .describe = DescribeNothingMore},
    {.name = "screenshot",
     .keys = {{"screenshot", KeyType::String, true}},
     .run = &WalkthroughDriver::Screenshot,
     .check = CheckScreenshot},
};

const WalkthroughDriver::StepKind* WalkthroughDriver::FindKind(const std::string& name) {
  for (const StepKind& kind : kStepKinds)
    if (name == kind.name) return &kind;
  return nullptr;
}

std::string WalkthroughDriver::Describe(const Step& step) {
  const json& a = step.args;
  std::string text = step.kind;
  if (const StepKind* kind = FindKind(step.kind))
    text += kind->describe ? kind->describe(a) : " " + a[step.kind].get<std::string>();
  if (a.contains(kWithin)) text += " within " + Number(a[kWithin]) + " s";
  return text;
}

// ---- Reading a walkthrough --------------------------------------------------------------------

namespace {

// Reads one top-level key into `script`; "" when it is fine, otherwise what is wrong with it.
std::string ReadFileKey(const std::string& key, const json& value, int levelCount,
                        WalkthroughDriver::Script& script) {
  if (key == "prefs") {
    if (!value.is_object()) return "must be an object of preference values";
    for (const auto& [pref, v] : value.items()) {
      if (!v.is_number() && !v.is_string())
        return "value of " + Quoted(pref) + " must be a number or a string";
      // The store keeps 32-bit whole numbers and single-precision ones: nothing is narrowed.
      if (v.is_number_integer() && !FitsInt(v))
        return "value of " + Quoted(pref) + " must be a whole number from " +
               std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
      if (v.is_number_float() && !(std::fabs(v.get<double>()) <= FLT_MAX))
        return "value of " + Quoted(pref) + " must be a number a float can hold";
    }
    script.prefs = value;
  } else if (key == "settings") {
    if (!value.is_object()) return "must be an object of settings files";
    for (const auto& [name, v] : value.items())
      if (!v.is_object()) return "entry " + Quoted(name) + " must be an object";
    script.settings = value;
  } else if (key == "level") {
    if (!value.is_number_integer() || !FitsInt(value) || value.get<int64_t>() < 0 ||
        value.get<int64_t>() >= levelCount)
      return "must be a level index from 0 to " + std::to_string(levelCount - 1);
    script.level = value.get<int>();
  } else if (key == "scene") {
    if (!value.is_string() || value.get<std::string>().empty()) return "must be a scene name";
    script.scene = value.get<std::string>();
  } else if (key == "seed") {
    if (!value.is_number_unsigned() || value.get<uint64_t>() == 0)
      return "must be a whole number above 0";
    script.seed = value.get<uint64_t>();
  } else if (key == "steps") {
    if (!value.is_array()) return "must be a list of steps";
  } else {
    return "is not a walkthrough key (prefs, settings, level, scene, seed, steps)";
  }
  return "";
}

// Everything but the steps themselves; false with `error` when something is wrong.
bool ReadFileKeys(const json& file, int levelCount, WalkthroughDriver::Script& script,
                  std::string& error) {
  if (!file.is_object()) {
    error = "a walkthrough must be a JSON object";
    return false;
  }
  for (const auto& [key, value] : file.items()) {
    const std::string why = ReadFileKey(key, value, levelCount, script);
    if (!why.empty()) {
      error = Quoted(key) + " " + why;
      return false;
    }
  }
  if (file.contains("level") && file.contains("scene")) {
    error = "give either \"level\" or \"scene\", not both";
    return false;
  }
  if (!file.contains("steps")) {
    error = "missing key \"steps\"";
    return false;
  }
  return true;
}

// The kind's own keys, in table order: each required one there, each one there of its type.
std::string CheckKindKeys(const std::vector<KeyRule>& rules, const json& step) {
  for (const KeyRule& rule : rules) {
    auto it = step.find(rule.name);
    if (it == step.end()) {
      if (rule.required) return "missing key " + Quoted(rule.name);
    } else if (!HasType(*it, rule.type)) {
      return "key " + Quoted(rule.name) + " must be " + TypeName(rule.type);
    }
  }
  return "";
}

// The rule for `key` among the kind's keys and those every step takes, or null.
const KeyRule* FindRule(const std::vector<KeyRule>& rules, const std::string& key) {
  for (const KeyRule& rule : rules)
    if (key == rule.name) return &rule;
  for (const KeyRule& rule : kEveryStep)
    if (key == rule.name) return &rule;
  return nullptr;
}

// Every key of the step, in key order: one of the kind's or one every step takes, of its type.
std::string CheckKnownKeys(const std::vector<KeyRule>& rules, const json& step) {
  for (const auto& [key, value] : step.items()) {
    const KeyRule* rule = FindRule(rules, key);
    if (!rule) return "unknown key " + Quoted(key);
    if (!HasType(value, rule->type))
      return "key " + Quoted(key) + " must be " + TypeName(rule->type);
  }
  return "";
}

// Every Number a kind takes is a time, a distance or a count.
std::string CheckNotNegative(const std::vector<KeyRule>& rules, const json& step) {
  for (const KeyRule& rule : rules)
    if (rule.type == KeyType::Number && step.contains(rule.name) &&
        step[rule.name].get<double>() < 0)
      return "key " + Quoted(rule.name) + " must not be negative";
  return "";
}

// Every number a step takes is read as a float or a whole number and drives a loop of frames,
// so each has an upper bound: times (its "within" and its kind's seconds) at most kMaxSeconds,
// counts at most kMaxCount, and every other number (distances, speeds, health, slider values)
// within kMaxMagnitude either side of 0, which a float holds exactly enough.
std::string CheckBounds(const std::vector<KeyRule>& rules, const json& step) {
  using W = WalkthroughDriver;
  for (const auto& [key, value] : step.items()) {
    const KeyRule* rule = FindRule(rules, key);
    if (!rule || (rule->type != KeyType::Number && rule->type != KeyType::Seconds)) continue;
    const double number = value.get<double>();
    if (IsTimeKey(key) && number > W::kMaxSeconds)
      return "key " + Quoted(key) + " must be at most " + Number(W::kMaxSeconds) + " seconds";
    if (IsCountKey(key) && number > W::kMaxCount)
      return "key " + Quoted(key) + " must be at most " + Number(W::kMaxCount);
    if (std::fabs(number) > W::kMaxMagnitude)
      return "key " + Quoted(key) + " must lie within " + Number(-W::kMaxMagnitude) + " and " +
             Number(W::kMaxMagnitude);
  }
  return "";
}

}  // namespace

std::optional<WalkthroughDriver::Script> WalkthroughDriver::Parse(const json& file,
                                                                  std::string& error,
                                                                  int levelCount) {
  Script script;
  if (!ReadFileKeys(file, levelCount, script, error)) return std::nullopt;
  const json& steps = file["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    std::optional<Step> step = ParseStep(steps[i], "step " + std::to_string(i + 1), error);
    if (!step) return std::nullopt;
    script.steps.push_back(std::move(*step));
  }
  return script;
}

std::optional<WalkthroughDriver::Step> WalkthroughDriver::ParseStep(const json& step,
                                                                    const std::string& where,
                                                                    std::string& error) {
  if (!step.is_object()) {
    error = where + ": must be an object";
    return std::nullopt;
  }
  std::vector<const StepKind*> kinds;
  for (const auto& [key, value] : step.items())
    if (const StepKind* kind = FindKind(key)) kinds.push_back(kind);
  if (kinds.size() != 1) {
    std::string keys;
    for (const auto& [key, value] : step.items()) keys += (keys.empty() ? "" : ", ") + key;
    error = where + (kinds.empty() ? ": unknown step kind (keys: " + keys + ")"
                                   : ": more than one step kind (keys: " + keys + ")");
    return std::nullopt;
  }
  const StepKind& kind = *kinds.front();
  std::string why = CheckKindKeys(kind.keys, step);
  if (why.empty()) why = CheckKnownKeys(kind.keys, step);
  if (why.empty()) why = CheckNotNegative(kind.keys, step);
  if (why.empty()) why = CheckBounds(kind.keys, step);
  if (why.empty() && kind.check) why = kind.check(step);
  if (!why.empty()) {
    error = where + " (" + kind.name + "): " + why;
    return std::nullopt;
  }
  return Step{kind.name, step};
}

std::optional<WalkthroughDriver::Script> WalkthroughDriver::Load(const std::filesystem::path& file,
                                                                 std::string& error,
                                                                 int levelCount) {
  // Only a regular file is read: a directory or a device would fail or never end mid-parse.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read the walkthrough " + file.string() + ": not a regular file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot read the walkthrough " + file.string();
    return std::nullopt;
  }
  const json parsed = json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded()) {
    error = file.string() + ": not valid JSON";
    return std::nullopt;
  }
  std::optional<Script> script = Parse(parsed, error, levelCount);
  if (!script) error = file.string() + ": " + error;
  return script;
}

// ---- Playing ----------------------------------------------------------------------------------

WalkthroughDriver::WalkthroughDriver(Engine& engine, Script script, std::ostream& log)
    : engine_(engine), script_(std::move(script)), log_(log) {}

int WalkthroughDriver::Run() {
  if (!Begin()) return stopped_ ? kStopped : 2;
  const size_t count = script_.steps.size();
  for (size_t i = 0; i < count; ++i) {
    const Step& step = script_.steps[i];
    const std::string name = "step " + std::to_string(i + 1) + "/" + std::to_string(count);
    std::string detail;
    const Outcome outcome = RunStep(step, detail);
    MoveInput::Reset();
    // The step's text and its detail come from the file and the scene: escaped as the debug
    // log escapes them.
    detail = Debug::Escape(detail);
    log_ << name << ": " << Debug::Escape(Describe(step)) << " ... ";
    if (outcome == Outcome::Ok) {
      log_ << "ok" << (detail.empty() ? "" : " (" + detail + ")") << std::endl;
      continue;
    }
    if (outcome == Outcome::Stopped) {
      log_ << "stopped" << std::endl;
      log_ << "walkthrough stopped at " << name << " after " << Number(engine_.Clock().realTime)
           << " s of game time" << std::endl;
      return kStopped;
    }
    log_ << "FAILED: " << detail << std::endl;
    log_ << "walkthrough failed at " << name << " after " << Number(engine_.Clock().realTime)
         << " s of game time" << std::endl;
    return outcome == Outcome::StartUp ? 2 : 1;
  }
  log_ << "walkthrough passed: " << count << " step(s) in " << Number(engine_.Clock().realTime)
       << " s of game time" << std::endl;
  return 0;
}

bool WalkthroughDriver::Begin() {
  for (const auto& [name, patch] : script_.settings.items())
    engine_.Assets().OverrideSettings(name, patch);
  for (const auto& [key, value] : script_.prefs.items()) {
    if (value.is_string())
      PlayerPrefs::SetString(key, value.get<std::string>());
    else if (value.is_number_integer())
      PlayerPrefs::SetInt(key, value.get<int>());
    else
      PlayerPrefs::SetFloat(key, value.get<float>());
  }
  std::string scene = script_.scene;
  MoveInput::Reset();
  if (script_.level) {
    PlayerPrefs::SetInt("CurrentLevel", *script_.level);
    scene = "GamePlay";
  }
  // The scene starts as the command line starts one: after the splash, which starts the
  // services a level reports to (adverts, analytics, music), as on a device.
  std::string failed;
  if (StartScene(engine_, scene, failed, [this] { return StopNow(); })) return true;
  if (stopped_)
    log_ << "walkthrough stopped while starting " << Debug::Escape(Quoted(scene)) << std::endl;
  else
    log_ << "walkthrough: could not start scene " << Debug::Escape(Quoted(failed)) << std::endl;
  return false;
}

bool WalkthroughDriver::StopNow() {
  if (!stopped_ && stopRequested && stopRequested()) stopped_ = true;
  return stopped_;
}

WalkthroughDriver::Outcome WalkthroughDriver::RunStep(const Step& step, std::string& detail) {
  // A script built by hand rather than by Parse may name a kind that does not exist.
  const StepKind* kind = FindKind(step.kind);
  if (!kind) {
    detail = "unknown step kind " + Quoted(step.kind);
    return Outcome::StartUp;
  }
  const Outcome outcome =
      (this->*kind->run)(step.args, NumberOr(step.args, kWithin, kind->within), detail);
  if (stopped_) return Outcome::Stopped;
  if (startUpFailed_) {
    detail = "a scene failed to load; see the lines above";
    return Outcome::StartUp;
  }
  return outcome;
}

bool WalkthroughDriver::StepUntil(double seconds, const std::function<bool()>& done) {
  if (stopped_) return false;
  if (done()) return true;
  const double end = engine_.Clock().realTime + seconds;
  while (engine_.Clock().realTime + 1e-9 < end) {
    Frame();
    if (startUpFailed_ || stopped_) return false;
    if (done()) return true;
  }
  return false;
}

bool WalkthroughDriver::BootFirstScene(Engine& engine, const std::function<bool()>& stop) {
  if (!engine.Scenes().LoadNow(kFirstScene)) return false;
  const int frames = static_cast<int>(kBootSeconds / kStep + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (stop && stop()) return false;
    engine.Step(kStep);
    if (engine.Scenes().loadFailed) return false;
  }
  return true;
}

bool WalkthroughDriver::StartScene(Engine& engine, const std::string& scene, std::string& failed,
                                   const std::function<bool()>& stop) {
  std::error_code ec;
  const bool hasSplash = std::filesystem::exists(
      engine.Assets().Root() / "scenes" / (std::string(kFirstScene) + ".json"), ec);
  failed = kFirstScene;
  if (scene != kFirstScene && hasSplash && !BootFirstScene(engine, stop)) return false;
  failed = scene;
  if (stop && stop()) return false;
  return engine.Scenes().LoadNow(scene);
}

void WalkthroughDriver::Frame() {
  // Once stopped, no frame is played: every handler's loop then ends at once.
  if (StopNow()) return;
  engine_.Step(kStep);
  if (engine_.Scenes().loadFailed) startUpFailed_ = true;
}

}  // namespace cp
