#include "tooling/WalkthroughDriver.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/device/MoveInput.h"
#include "platform/packages/AdOverlay.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/packages/VideoAdNetwork.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

using nlohmann::json;

// What a step's key must hold.
enum class KeyType { String, Number, Value, Any };

struct KeyRule {
  const char* name;
  KeyType type;
  bool required;
};

// Every step kind with its keys: the kind's own key first, then the others ("within" is allowed
// everywhere).
const std::map<std::string, std::vector<KeyRule>>& StepKinds() {
  static const std::map<std::string, std::vector<KeyRule>> kinds = {
      {"tap", {{"tap", KeyType::String, true}}},
      {"hold", {{"hold", KeyType::String, true}, {"seconds", KeyType::Number, true}}},
      {"drag",
       {{"drag", KeyType::String, true},
        {"onto", KeyType::String, true},
        {"seconds", KeyType::Number, false}}},
      {"type", {{"type", KeyType::String, true}, {"text", KeyType::String, true}}},
      {"key", {{"key", KeyType::String, true}}},
      {"walkTo",
       {{"walkTo", KeyType::String, true},
        {"player", KeyType::String, false},
        {"radius", KeyType::Number, false}}},
      {"waitActive", {{"waitActive", KeyType::String, true}}},
      {"waitText",
       {{"waitText", KeyType::String, true},
        {"contains", KeyType::String, false},
        {"equals", KeyType::String, false}}},
      {"wait", {{"wait", KeyType::Number, true}}},
      {"expectPref", {{"expectPref", KeyType::String, true}, {"equals", KeyType::Value, true}}},
      {"expectEvent", {{"expectEvent", KeyType::String, true}}},
      {"expectNoEvent", {{"expectNoEvent", KeyType::String, true}}},
      {"expectActive", {{"expectActive", KeyType::String, true}}},
      {"expectInactive", {{"expectInactive", KeyType::String, true}}},
      {"expectSprite",
       {{"expectSprite", KeyType::String, true}, {"equals", KeyType::String, true}}},
      {"expectScene", {{"expectScene", KeyType::String, true}}},
      {"expectAdvert",
       {{"expectAdvert", KeyType::String, true},
        {"count", KeyType::Number, false},
        {"placement", KeyType::String, false}}},
      {"closeAdvert", {{"closeAdvert", KeyType::Any, true}}},
      {"screenshot", {{"screenshot", KeyType::String, true}}},
  };
  return kinds;
}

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
  }
  return "a value";
}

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
  }
  return false;
}

std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A screenshot's name becomes a file name in the chosen folder: nothing that could leave it.
bool IsShotName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

std::string ValueText(const json& value) {
  return value.is_string() ? Quoted(value.get<std::string>()) : value.dump();
}

double NumberOr(const json& args, const char* key, double fallback) {
  auto it = args.find(key);
  return it != args.end() ? it->get<double>() : fallback;
}

std::string StringOr(const json& args, const char* key, const std::string& fallback = "") {
  auto it = args.find(key);
  return it != args.end() ? it->get<std::string>() : fallback;
}

// How the log names a step. Typed text is never printed: it may be a password.
std::string Describe(const WalkthroughDriver::Step& step) {
  const json& a = step.args;
  const std::string& kind = step.kind;
  std::string text = kind;
  if (kind == "hold") {
    text += " " + a["hold"].get<std::string>() + " for " + Number(a["seconds"]) + " s";
  } else if (kind == "drag") {
    text += " " + a["drag"].get<std::string>() + " onto " + a["onto"].get<std::string>();
  } else if (kind == "type") {
    text += " " + std::to_string(a["text"].get<std::string>().size()) + " byte(s) into " +
            a["type"].get<std::string>();
  } else if (kind == "waitText") {
    text += " " + a["waitText"].get<std::string>() +
            (a.contains("equals") ? " equals " + Quoted(a["equals"]) : "") +
            (a.contains("contains") ? " contains " + Quoted(a["contains"]) : "");
  } else if (kind == "wait") {
    text += " " + Number(a["wait"]) + " s";
  } else if (kind == "expectPref") {
    text += " " + a["expectPref"].get<std::string>() + " = " + ValueText(a["equals"]);
  } else if (kind == "expectSprite") {
    text += " " + a["expectSprite"].get<std::string>() + " shows " + Quoted(a["equals"]);
  } else if (kind == "expectAdvert") {
    text += " " + a["expectAdvert"].get<std::string>();
    if (a.contains("placement")) text += " " + Quoted(a["placement"]);
    if (a.contains("count")) text += " x" + Number(a["count"]);
  } else if (kind != "closeAdvert") {
    text += " " + a[kind].get<std::string>();
  }
  if (a.contains("within")) text += " within " + Number(a["within"]) + " s";
  return text;
}

bool IsSelfOrBelow(const GameObject* hit, const GameObject& target) {
  for (const GameObject* o = hit; o; o = o->parent())
    if (o == &target) return true;
  return false;
}

// The first active object, depth-first in scene order, with a component of type T.
template <class T>
GameObject* FindWith(const std::vector<std::unique_ptr<GameObject>>& objects) {
  for (const auto& object : objects) {
    if (!object->activeInHierarchy()) continue;
    if (object->GetComponent<T>()) return object.get();
    if (GameObject* found = FindWith<T>(object->children())) return found;
  }
  return nullptr;
}

}  // namespace

std::optional<WalkthroughDriver::Script> WalkthroughDriver::Parse(const json& file,
                                                                  std::string& error) {
  if (!file.is_object()) {
    error = "a walkthrough must be a JSON object";
    return std::nullopt;
  }
  Script script;
  for (const auto& [key, value] : file.items()) {
    auto bad = [&](const std::string& why) {
      error = "\"" + key + "\" " + why;
      return std::nullopt;
    };
    if (key == "prefs") {
      if (!value.is_object()) return bad("must be an object of preference values");
      for (const auto& [pref, v] : value.items())
        if (!v.is_number() && !v.is_string())
          return bad("value of " + Quoted(pref) + " must be a number or a string");
      script.prefs = value;
    } else if (key == "settings") {
      if (!value.is_object()) return bad("must be an object of settings files");
      for (const auto& [name, v] : value.items())
        if (!v.is_object()) return bad("entry " + Quoted(name) + " must be an object");
      script.settings = value;
    } else if (key == "level") {
      if (!value.is_number_integer() || value.get<int>() < 0)
        return bad("must be a level index (0 or more)");
      script.level = value.get<int>();
    } else if (key == "scene") {
      if (!value.is_string() || value.get<std::string>().empty())
        return bad("must be a scene name");
      script.scene = value.get<std::string>();
    } else if (key == "seed") {
      if (!value.is_number_unsigned() || value.get<uint64_t>() == 0)
        return bad("must be a whole number above 0");
      script.seed = value.get<uint64_t>();
    } else if (key == "steps") {
      if (!value.is_array()) return bad("must be a list of steps");
    } else {
      return bad("is not a walkthrough key (prefs, settings, level, scene, seed, steps)");
    }
  }
  if (file.contains("level") && file.contains("scene")) {
    error = "give either \"level\" or \"scene\", not both";
    return std::nullopt;
  }
  if (!file.contains("steps")) {
    error = "missing key \"steps\"";
    return std::nullopt;
  }
  const json& steps = file["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    const json& step = steps[i];
    const std::string where = "step " + std::to_string(i + 1);
    if (!step.is_object()) {
      error = where + ": must be an object";
      return std::nullopt;
    }
    std::vector<std::string> kinds;
    for (const auto& [key, value] : step.items())
      if (StepKinds().count(key)) kinds.push_back(key);
    if (kinds.size() != 1) {
      std::string keys;
      for (const auto& [key, value] : step.items()) keys += (keys.empty() ? "" : ", ") + key;
      error = where + (kinds.empty() ? ": unknown step kind (keys: " + keys + ")"
                                     : ": more than one step kind (keys: " + keys + ")");
      return std::nullopt;
    }
    const std::string& kind = kinds.front();
    const std::vector<KeyRule>& rules = StepKinds().at(kind);
    const std::string named = where + " (" + kind + ")";
    for (const KeyRule& rule : rules) {
      auto it = step.find(rule.name);
      if (it == step.end()) {
        if (!rule.required) continue;
        error = named + ": missing key " + Quoted(rule.name);
        return std::nullopt;
      }
      if (!HasType(*it, rule.type)) {
        error = named + ": key " + Quoted(rule.name) + " must be " + TypeName(rule.type);
        return std::nullopt;
      }
    }
    for (const auto& [key, value] : step.items()) {
      if (key == "within") {
        if (!value.is_number() || value.get<double>() < 0) {
          error = named + ": key \"within\" must be a number of seconds (0 or more)";
          return std::nullopt;
        }
        continue;
      }
      if (std::none_of(rules.begin(), rules.end(),
                       [&](const KeyRule& s) { return key == s.name; })) {
        error = named + ": unknown key " + Quoted(key);
        return std::nullopt;
      }
    }
    for (const char* key : {"seconds", "radius", "count", "wait"})
      if (step.contains(key) && step[key].is_number() && step[key].get<double>() < 0) {
        error = named + ": key " + Quoted(key) + " must not be negative";
        return std::nullopt;
      }
    if (kind == "waitText" && step.contains("equals") == step.contains("contains")) {
      error = named + ": needs one of the keys \"contains\" and \"equals\"";
      return std::nullopt;
    }
    if (kind == "screenshot" && !IsShotName(step["screenshot"].get<std::string>())) {
      error = named + ": key \"screenshot\" must be a file name of letters, digits, '-' and '_'";
      return std::nullopt;
    }
    if (kind == "expectAdvert") {
      const std::string advert = step["expectAdvert"].get<std::string>();
      if (advert != "video" && advert != "interstitial" && advert != "interstitialLoad" &&
          advert != "banner") {
        error = named +
                ": key \"expectAdvert\" must be \"video\", \"interstitial\", "
                "\"interstitialLoad\" or \"banner\"";
        return std::nullopt;
      }
      if (step.contains("placement") && advert != "video") {
        error = named + ": key \"placement\" is for video adverts only";
        return std::nullopt;
      }
    }
    script.steps.push_back(Step{kind, step});
  }
  return script;
}

std::optional<WalkthroughDriver::Script> WalkthroughDriver::Load(const std::filesystem::path& file,
                                                                 std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the walkthrough " + file.string();
    return std::nullopt;
  }
  const json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded()) {
    error = file.string() + ": not valid JSON";
    return std::nullopt;
  }
  std::optional<Script> script = Parse(parsed, error);
  if (!script) error = file.string() + ": " + error;
  return script;
}

WalkthroughDriver::WalkthroughDriver(Engine& engine, Script script, std::ostream& log)
    : engine_(engine), script_(std::move(script)), log_(log) {}

int WalkthroughDriver::Run() {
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
    // The splash starts the services a level reports to (adverts, analytics), as on a device.
    if (!BootFirstScene(engine_)) {
      log_ << "walkthrough: could not boot through " << Quoted(kFirstScene) << std::endl;
      return 2;
    }
    scene = "GamePlay";
  }
  if (!engine_.Scenes().LoadNow(scene)) {
    log_ << "walkthrough: could not start scene " << Quoted(scene) << std::endl;
    return 2;
  }
  const size_t count = script_.steps.size();
  for (size_t i = 0; i < count; ++i) {
    const Step& step = script_.steps[i];
    const std::string name = "step " + std::to_string(i + 1) + "/" + std::to_string(count);
    std::string detail;
    const Outcome outcome = RunStep(step, detail);
    MoveInput::Reset();
    log_ << name << ": " << Describe(step) << " ... ";
    if (outcome == Outcome::Ok) {
      log_ << "ok" << (detail.empty() ? "" : " (" + detail + ")") << std::endl;
      continue;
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

WalkthroughDriver::Outcome WalkthroughDriver::RunStep(const Step& step, std::string& detail) {
  const json& a = step.args;
  const std::string& kind = step.kind;
  Outcome outcome = Outcome::Ok;
  if (kind == "tap") {
    outcome = Tap(a["tap"], NumberOr(a, "within", 0), detail);
  } else if (kind == "hold") {
    outcome = Hold(a, detail);
  } else if (kind == "drag") {
    outcome = Drag(a, detail);
  } else if (kind == "type") {
    outcome = Type(a, detail);
  } else if (kind == "key") {
    EventSystem::Current().KeyDown(a["key"]);
    Frame();
  } else if (kind == "walkTo") {
    outcome = WalkTo(a, detail);
  } else if (kind == "wait") {
    StepUntil(a["wait"].get<double>(), [] { return false; });
  } else if (kind == "closeAdvert") {
    GameObject* close = nullptr;
    const bool up = StepUntil(NumberOr(a, "within", kWaitTimeout), [&] {
      GameObject* panel = AdOverlay::FullScreenPanel();
      close = nullptr;
      if (panel)
        for (const auto& child : panel->children())
          if (child->name == "Close") close = child.get();
      return close != nullptr;
    });
    if (!up && !startUpFailed_) {
      detail = "no full-screen advert is up";
      outcome = Outcome::Failed;
    } else if (up) {
      outcome = Tap(close->Path(), 0, detail);
      if (outcome == Outcome::Ok && AdOverlay::FullScreenShowing()) {
        detail = "the advert is still up after tapping its \"Close\" button";
        outcome = Outcome::Failed;
      }
    }
  } else if (kind == "screenshot") {
    std::string error;
    if (!takeScreenshot)
      detail = "not taking screenshots";
    else if (!takeScreenshot(a["screenshot"], error)) {
      detail = error;
      outcome = Outcome::Failed;
    }
  } else {
    outcome = Expect(step, detail);
  }
  if (startUpFailed_) {
    detail = "a scene failed to load; see the lines above";
    return Outcome::StartUp;
  }
  return outcome;
}

bool WalkthroughDriver::StepUntil(double seconds, const std::function<bool()>& done) {
  if (done()) return true;
  const double end = engine_.Clock().realTime + seconds;
  while (engine_.Clock().realTime + 1e-9 < end) {
    Frame();
    if (startUpFailed_) return false;
    if (done()) return true;
  }
  return false;
}

bool WalkthroughDriver::BootFirstScene(Engine& engine) {
  if (!engine.Scenes().LoadNow(kFirstScene)) return false;
  const int frames = static_cast<int>(kBootSeconds / kStep + 0.5);
  for (int i = 0; i < frames; ++i) {
    engine.Step(kStep);
    if (engine.Scenes().loadFailed) return false;
  }
  return true;
}

bool WalkthroughDriver::StepFrames(int frames) {
  for (int i = 0; i < frames && !startUpFailed_; ++i) Frame();
  return !startUpFailed_;
}

void WalkthroughDriver::Frame() {
  engine_.Step(kStep);
  if (engine_.Scenes().loadFailed) startUpFailed_ = true;
}

bool WalkthroughDriver::Shown(const std::string& path, Vec2& centre, double within,
                              std::string& why) {
  return StepUntil(within, [&] {
    GameObject* object = engine_.Find(path);
    if (!object) {
      why = "no object " + Quoted(path);
      return false;
    }
    return EventSystem::ScreenCenterOf(*object, centre, &why);
  });
}

// What a press at `position` reaches. Nothing taking touches there means the press can do
// nothing at all: the script or the scene is wrong (a missing image, a switched-off raycast
// target), so the step fails there and then (false). A press that lands on something other
// than `target` goes ahead, as a finger's would, with the object it hits in `detail`.
bool WalkthroughDriver::Reaches(GameObject& target, Vec2 position, std::string& detail) const {
  GameObject* hit = EventSystem::Current().Raycast(position);
  if (!hit) {
    detail = "nothing under the finger takes touches";
    return false;
  }
  detail = IsSelfOrBelow(hit, target) ? "" : "the finger hits " + hit->Path();
  return true;
}

WalkthroughDriver::Outcome WalkthroughDriver::Tap(const std::string& path, double within,
                                                  std::string& detail) {
  Vec2 centre;
  if (!Shown(path, centre, within, detail)) return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  if (!Reaches(*engine_.Find(path), centre, detail)) return Outcome::Failed;
  events.PointerDown(0, centre);
  Frame();
  events.PointerUp(0, centre);
  Frame();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Hold(const json& args, std::string& detail) {
  const std::string path = args["hold"];
  Vec2 centre;
  if (!Shown(path, centre, NumberOr(args, "within", 0), detail)) return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  if (!Reaches(*engine_.Find(path), centre, detail)) return Outcome::Failed;
  events.PointerDown(0, centre);
  Frame();
  StepUntil(args["seconds"].get<double>(), [] { return false; });
  events.PointerUp(0, centre);
  Frame();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Drag(const json& args, std::string& detail) {
  const std::string itemPath = args["drag"], targetPath = args["onto"];
  const double within = NumberOr(args, "within", 0);
  Vec2 from, to;
  if (!Shown(itemPath, from, within, detail) || !Shown(targetPath, to, within, detail))
    return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  if (!Reaches(*engine_.Find(itemPath), from, detail)) return Outcome::Failed;
  const int moves =
      std::max(1, static_cast<int>(std::lround(NumberOr(args, "seconds", 0.25) / kStep)));
  events.PointerDown(0, from);
  Frame();
  for (int i = 1; i <= moves && !startUpFailed_; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    events.PointerMove(0, from + (to - from) * t);
    Frame();
  }
  events.PointerUp(0, to);
  Frame();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Type(const json& args, std::string& detail) {
  const std::string path = args["type"];
  const Outcome tapped = Tap(path, NumberOr(args, "within", 0), detail);
  if (tapped != Outcome::Ok) return tapped;
  GameObject* object = engine_.Find(path);
  InputField* field = object ? object->GetComponent<InputField>() : nullptr;
  if (!field) {
    detail = Quoted(path) + " has no InputField";
    return Outcome::Failed;
  }
  if (!field->isFocused()) {
    detail = "the tap did not select the field" + (detail.empty() ? "" : ": " + detail);
    return Outcome::Failed;
  }
  EventSystem::Current().TypeText(args["text"]);
  Frame();
  return Outcome::Ok;
}

GameObject* WalkthroughDriver::FindPlayer(const json& args, std::string& detail) {
  if (args.contains("player")) {
    const std::string path = args["player"];
    GameObject* player = engine_.Find(path);
    if (!player) detail = "no player object " + Quoted(path);
    return player;
  }
  GameObject* player = FindWith<ThirdPersonUserInput>(engine_.ActiveScene().roots());
  if (!player) detail = "no active object with ThirdPersonUserInput to walk";
  return player;
}

WalkthroughDriver::Outcome WalkthroughDriver::WalkTo(const json& args, std::string& detail) {
  const std::string path = args["walkTo"];
  const double radius = NumberOr(args, "radius", 0.75);
  Ref<GameObject> player = FindPlayer(args, detail);
  Ref<GameObject> target = engine_.Find(path);
  if (!player) return Outcome::Failed;
  if (!target) {
    detail = "no object " + Quoted(path);
    return Outcome::Failed;
  }
  auto offset = [&] {
    Vec3 d = target->transform().position() - player->transform().position();
    d.y = 0;
    return d;
  };
  // Each frame the joystick points at the target as the player's camera sees it; the user input
  // turns it back into a world direction for the motor.
  const bool arrived = StepUntil(NumberOr(args, "within", kWalkTimeout), [&] {
    if (!player || !target) return false;
    const Vec3 d = offset();
    if (d.Magnitude() <= radius) return true;
    Vec3 forward{0, 0, 1}, right{1, 0, 0};
    if (auto* input = player->GetComponent<ThirdPersonUserInput>())
      if (Transform* view = input->cameraTransform.Get()) {
        Vec3 f = view->rotation().Rotate({0, 0, 1});
        f.y = 0;
        if (f.SqrMagnitude() > 1e-6f) {
          forward = f / f.Magnitude();
          right = {forward.z, 0, -forward.x};
        }
      }
    const Vec3 dir = d / d.Magnitude();
    MoveInput::SetJoystick({Vec3::Dot(dir, right), Vec3::Dot(dir, forward)});
    return false;
  });
  MoveInput::SetJoystick({0, 0});
  if (arrived) return Outcome::Ok;
  if (!player || !target)
    detail = std::string(!player ? "the player" : "the target") + " was destroyed on the way";
  else
    detail = "still " + Number(std::round(offset().Magnitude() * 100) / 100) + " m away";
  return Outcome::Failed;
}

WalkthroughDriver::Outcome WalkthroughDriver::Expect(const Step& step, std::string& detail) {
  const json& a = step.args;
  const std::string& kind = step.kind;
  const bool waits = kind == "waitActive" || kind == "waitText";
  const double within = NumberOr(a, "within", waits ? kWaitTimeout : 0);
  std::function<bool()> check;
  if (kind == "waitActive" || kind == "expectActive" || kind == "expectInactive") {
    const std::string path = a[kind];
    const bool wanted = kind != "expectInactive";
    check = [this, path, wanted, &detail] {
      GameObject* object = engine_.Find(path);
      if (!object) {
        detail = "no object " + Quoted(path);
        return false;
      }
      detail = Quoted(path) + (object->activeInHierarchy() ? " is active" : " is not active");
      return object->activeInHierarchy() == wanted;
    };
  } else if (kind == "waitText") {
    const std::string path = a["waitText"];
    const bool exact = a.contains("equals");
    const std::string wanted = exact ? a["equals"] : a["contains"];
    check = [this, path, exact, wanted, &detail] {
      GameObject* object = engine_.Find(path);
      Text* label = object ? object->GetComponent<Text>() : nullptr;
      if (!label) {
        detail = object ? Quoted(path) + " has no Text" : "no object " + Quoted(path);
        return false;
      }
      detail = "it shows " + Quoted(label->text);
      return exact ? label->text == wanted : label->text.find(wanted) != std::string::npos;
    };
  } else if (kind == "expectSprite") {
    const std::string path = a["expectSprite"];
    const std::string wanted = a["equals"];
    check = [this, path, wanted, &detail] {
      GameObject* object = engine_.Find(path);
      Image* image = object ? object->GetComponent<Image>() : nullptr;
      if (!image) {
        detail = object ? Quoted(path) + " has no Image" : "no object " + Quoted(path);
        return false;
      }
      const std::string shown = image->sprite ? image->sprite->path : "";
      detail = "it shows " + (shown.empty() ? std::string("no sprite") : Quoted(shown));
      return shown == wanted;
    };
  } else if (kind == "expectPref") {
    const std::string key = a["expectPref"];
    const json wanted = a["equals"];
    check = [key, wanted, &detail] {
      if (!PlayerPrefs::HasKey(key)) {
        detail = Quoted(key) + " is not stored";
        return false;
      }
      if (wanted.is_string()) {
        const std::string value = PlayerPrefs::GetString(key);
        detail = Quoted(key) + " is " + Quoted(value);
        return value == wanted.get<std::string>();
      }
      if (wanted.is_number_integer()) {
        const int value = PlayerPrefs::GetInt(key);
        detail = Quoted(key) + " is " + std::to_string(value);
        return value == wanted.get<int>();
      }
      const float value = PlayerPrefs::GetFloat(key);
      detail = Quoted(key) + " is " + Number(value);
      return std::fabs(value - wanted.get<float>()) <= 1e-4f;
    };
  } else if (kind == "expectEvent") {
    const std::string name = a["expectEvent"];
    check = [name, &detail] {
      const auto& events = AnalyticsService::Events();
      std::string seen;
      for (const auto& e : events) seen += (seen.empty() ? "" : ", ") + e.name;
      detail = "not logged; events so far: " + (seen.empty() ? std::string("none") : seen);
      return std::any_of(events.begin(), events.end(),
                         [&](const AnalyticsService::Event& e) { return e.name == name; });
    };
  } else if (kind == "expectNoEvent") {
    // Holds now and, with "within", through every frame of the next S seconds.
    const std::string name = a["expectNoEvent"];
    auto logged = [name] {
      const auto& events = AnalyticsService::Events();
      return std::any_of(events.begin(), events.end(),
                         [&](const AnalyticsService::Event& e) { return e.name == name; });
    };
    const bool seen = StepUntil(within, logged);
    if (seen) detail = Quoted(name) + " was logged";
    return seen ? Outcome::Failed : Outcome::Ok;
  } else if (kind == "expectScene") {
    const std::string name = a["expectScene"];
    check = [this, name, &detail] {
      detail = "the scene is " + Quoted(engine_.ActiveScene().name());
      return engine_.ActiveScene().name() == name;
    };
  } else if (kind == "expectAdvert") {
    const std::string advert = a["expectAdvert"];
    const int wanted = static_cast<int>(NumberOr(a, "count", 1));
    const bool anyPlacement = !a.contains("placement");
    const std::string placement = StringOr(a, "placement");
    check = [advert, wanted, anyPlacement, placement, &detail] {
      int seen = 0;
      if (advert == "video") {
        for (const std::string& p : VideoAdNetwork::Shown())
          if (anyPlacement || p == placement) ++seen;
      } else if (advert == "interstitial") {
        seen = InterstitialAdNetwork::ShownCount();
      } else if (advert == "interstitialLoad") {
        seen = InterstitialAdNetwork::LoadRequests();
      } else {
        seen = InterstitialAdNetwork::BannerCreated() ? 1 : 0;
      }
      detail = std::to_string(seen) + " so far";
      return seen >= wanted;
    };
  }
  if (StepUntil(within, check)) {
    detail.clear();
    return Outcome::Ok;
  }
  return Outcome::Failed;
}

}  // namespace cp
