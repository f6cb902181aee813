/*
 * Plays the game unattended with random input and counts the fault lines it logs. Run walks the
 * tour round and round; Start loads a stop's scene and Play performs random actions until that
 * stop's time is up. Actions send pointer or key events and advance the engine through Frame,
 * which also notes a failed load in failed_, the flag that ends the loops. Time is the engine's
 * own clock measured from start_, and random choices draw on one generator seeded from the
 * options.
 */
#include "tooling/SoakBot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/device/MoveInput.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tooling/WalkthroughDriver.h"

namespace cp {
namespace {
// Two separate ids let a tap happen while the joystick finger is still down.
constexpr int kFinger = 0;          // taps, holds and drags
constexpr int kJoystickFinger = 1;  // the thumb on the joystick
constexpr const char* kKeys[] = {"return", "backspace", "left", "right", "up",
                                 "down",   "space",     "a",    "7",     "escape"};
constexpr const char* kFaultPrefix = "Fault: ";
}  // namespace

SoakBot::SoakBot(Engine& engine, Options options, std::ostream& log)
    : engine_(engine), options_(std::move(options)), log_(log), random_(options_.seed) {}

std::vector<SoakBot::Stop> SoakBot::GameTour() {
  std::vector<Stop> tour = {
      {"TutorialMainMenu"}, {"MainMenu"}, {"CharacterSelection"}, {"LevelSelection"}};
  // Levels are stored from 0, so these are ten stops, fourteen with the four menus.
  for (int level = 0; level <= 9; ++level) tour.push_back({"GamePlay", level});
  return tour;
}

// Returns 0 for a run without faults, 1 when faults were counted and 2 when a scene could not
// start or load, which outranks any faults.
int SoakBot::Run() {
  // Every fault line is counted here and still reaches the log as before.
  Debug::Sink previous = Debug::SetSink(nullptr);
  // The lambda needs the earlier sink to pass lines on, so that one is fetched before this one is
  // installed.
  Debug::SetSink([this, previous](const std::string& line) {
    if (line.rfind(kFaultPrefix, 0) == 0) {
      // The old count is 0 only at the first sighting, so faultOrder_ lists each distinct line
      // once, in order of appearance.
      if (faults_[line]++ == 0) faultOrder_.push_back(line);
    }
    if (previous) previous(line);
  });

  const long memoryAtStart = ResidentKiB();
  log_ << "soak: seed " << options_.seed << ", " << options_.seconds
       << " s of game time; memory at start " << memoryAtStart << " KiB" << std::endl;
  start_ = engine_.Clock().realTime;
  bool startUpFailed = options_.bootSplash && !WalkthroughDriver::BootFirstScene(engine_);
  const std::vector<Stop>& tour = options_.tour;
  // An empty tour counts as a failed start, which keeps the loop and its modulo by the tour size
  // from running.
  if (tour.empty()) startUpFailed = true;
  // With 14 stops and 1400 s a stop gets 100 s, or kMaxStopSeconds if that is less; time left over
  // goes to further rounds.
  const double share =
      std::min(kMaxStopSeconds, options_.seconds / static_cast<double>(tour.size()));
  for (size_t i = 0; !startUpFailed && !failed_; ++i) {
    const double played = engine_.Clock().realTime - start_;
    if (played + 1e-9 >= options_.seconds || (options_.stop && options_.stop())) break;
    const Stop& stop = tour[i % tour.size()];
    if (!Start(stop)) {
      startUpFailed = true;
      break;
    }
    // A stop lasts at least one step, yet its end never lies past the whole run's.
    Play(std::min(options_.seconds, played + std::max(share, kStep)));
  }
  MoveInput::Reset();

  const long memoryAtEnd = ResidentKiB();
  for (const std::string& line : faultOrder_)
    log_ << "soak: " << faults_[line] << "x " << line << std::endl;
  int total = 0;
  for (const auto& [line, count] : faults_) total += count;
  log_ << "soak: " << (engine_.Clock().realTime - start_) << " s of game time, " << actions_
       << " actions, " << total << " contained fault(s) (" << faults_.size()
       << " distinct); memory at start " << memoryAtStart << " KiB, at end " << memoryAtEnd
       << " KiB" << std::endl;
  // The installed sink captures this object, so it must not outlive the run.
  Debug::SetSink(previous);
  if (startUpFailed || failed_) {
    log_ << "soak: a scene could not start or load; see the lines above" << std::endl;
    return 2;
  }
  return total == 0 ? 0 : 1;
}

long SoakBot::ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) {
      // Skips the six characters of "VmRSS:"; the extraction then passes the blanks and stops
      // before the unit. An unreadable status file gives 0.
      std::istringstream fields(line.substr(6));
      long kib = 0;
      fields >> kib;
      return kib;
    }
  return 0;
}

bool SoakBot::Start(const Stop& stop) {
  // The preferences are written before the load so that the new scene can read them. A stop
  // without a level leaves CurrentLevel as it was.
  PlayerPrefs::SetInt("UnlockedLevel", 9);
  if (stop.level >= 0) PlayerPrefs::SetInt("CurrentLevel", stop.level);
  log_ << "soak: " << stop.scene;
  if (stop.level >= 0) log_ << " level " << stop.level + 1;
  log_ << " at " << (engine_.Clock().realTime - start_) << " s, memory " << ResidentKiB() << " KiB"
       << std::endl;
  return engine_.Scenes().LoadNow(stop.scene);
}

void SoakBot::Play(double until) {
  until_ = until;
  while (!failed_ && Left() > 0) {
    if (options_.stop && options_.stop()) return;
    ++actions_;
    // The limits are cumulative: 40% taps, 15% holds, 15% drags, 20% steering, 5% keys and 5%
    // plain waiting. A pick of 0.6 is therefore a drag.
    const double pick = Uniform(0, 1);
    if (pick < 0.40)
      Tap();
    else if (pick < 0.55)
      Hold();
    else if (pick < 0.70)
      Drag();
    else if (pick < 0.90)
      Steer();
    else if (pick < 0.95)
      Press();
    else
      Frames(Uniform(0.1, 1.5));
  }
}

// An action's waits end early at the end of its stop, so that every stop gets its share.
void SoakBot::Frames(double seconds) {
  // At least one frame runs even with no time left, so closing an action can overrun the stop
  // slightly.
  const int frames = std::max(1, static_cast<int>(std::lround(std::min(seconds, Left()) / kStep)));
  for (int i = 0; i < frames && !failed_; ++i) Frame();
}

// The small tolerance keeps rounding in the summed clock from buying an extra step.
double SoakBot::Left() const { return until_ - (engine_.Clock().realTime - start_) - 1e-9; }

void SoakBot::Frame() {
  engine_.Step(kStep);
  // A failed load leaves the old scene playing; the next stop starts a fresh one.
  if (engine_.Scenes().loadFailed) failed_ = true;
}

void SoakBot::Tap() {
  const Vec2 at = Target();
  EventSystem& events = EventSystem::Current();
  events.PointerDown(kFinger, at);
  // A frame between down and up makes the press span an engine step.
  Frame();
  events.PointerUp(kFinger, at);
  Frames(Uniform(0.05, 0.5));
}

void SoakBot::Hold() {
  const Vec2 at = Target();
  EventSystem::Current().PointerDown(kFinger, at);
  Frames(Uniform(0.3, 3));
  EventSystem::Current().PointerUp(kFinger, at);
  Frame();
}

void SoakBot::Drag() {
  const Vec2 from = Target();
  const Vec2 to = Target();
  const int moves = std::max(2, static_cast<int>(std::lround(Uniform(0.2, 1.0) / kStep)));
  EventSystem::Current().PointerDown(kFinger, from);
  Frame();
  for (int i = 1; i <= moves && !failed_ && Left() > 0; ++i) {
    // The last move, i equal to moves, lands exactly on the end point; a drag cut short still
    // lifts there.
    EventSystem::Current().PointerMove(kFinger, from + (to - from) * (float(i) / float(moves)));
    Frame();
  }
  EventSystem::Current().PointerUp(kFinger, to);
  Frame();
}

// A thumb on the joystick (when the scene shows one) pushed one way for a while, then lifted;
// with no joystick the same drag turns the camera.
void SoakBot::Steer() {
  Vec2 centre = RandomPoint();
  float radius = 80;
  std::vector<GameObject*> sticks;
  std::function<void(const GameObject&)> find = [&](const GameObject& object) {
    // An inactive object ends the descent, so sticks below it are not found either.
    if (!object.activeInHierarchy()) return;
    if (object.GetComponent<OnScreenJoystick>()) sticks.push_back(const_cast<GameObject*>(&object));
    for (const auto& child : object.children()) find(*child);
  };
  for (const auto& root : engine_.ActiveScene().roots()) find(*root);
  if (!sticks.empty()) {
    GameObject& stick = *sticks[random_() % sticks.size()];
    if (EventSystem::ScreenCenterOf(stick, centre))
      radius = stick.GetComponent<OnScreenJoystick>()->ScreenRadius();
  }
  const double angle = Uniform(0, 2 * M_PI);
  // A radius of 80 gives a reach of 24 to 96, so some pushes go beyond the rim.
  const float reach = static_cast<float>(Uniform(0.3, 1.2)) * radius;
  const Vec2 finger = centre + Vec2{float(std::cos(angle)), float(std::sin(angle))} * reach;
  EventSystem& events = EventSystem::Current();
  events.PointerDown(kJoystickFinger, centre);
  Frame();
  events.PointerMove(kJoystickFinger, finger);
  // A second finger sometimes taps meanwhile, as a thumb steers while the other presses.
  const bool tapAlso = Uniform(0, 1) < 0.3;
  Frames(Uniform(0.5, 4));
  if (tapAlso) Tap();
  EventSystem::Current().PointerUp(kJoystickFinger, finger);
  Frame();
}

void SoakBot::Press() {
  EventSystem& events = EventSystem::Current();
  if (Uniform(0, 1) < 0.5) {
    events.KeyDown(kKeys[random_() % std::size(kKeys)]);
  } else {
    static constexpr const char* kTexts[] = {"a", "Officer", "1234", "\xc3\xa9", " "};
    events.TypeText(kTexts[random_() % std::size(kTexts)]);
  }
  Frames(Uniform(0.05, 0.3));
}

// Mostly the controls (buttons, sliders, fields and what event triggers watch), as a player's
// fingers go to them; sometimes any picture that takes touches, or any point of the screen.
Vec2 SoakBot::Target() {
  Touchable found;
  for (const auto& root : engine_.ActiveScene().roots()) CollectTouchable(*root, false, found);
  // One pick serves both tests: with controls present, 75% go to them, 15% to any touchable and
  // 10% to a random point. Without controls, touchables get 90%.
  const double pick = Uniform(0, 1);
  if (!found.controls.empty() && pick < 0.75)
    return found.controls[random_() % found.controls.size()];
  if (found.any.empty() || pick > 0.9) return RandomPoint();
  return found.any[random_() % found.any.size()];
}

void SoakBot::CollectTouchable(const GameObject& object, bool inControl, Touchable& out) const {
  if (!object.activeInHierarchy()) return;
  // The flag is handed down by value, so a label inside a button counts as a control while the
  // button's siblings are unaffected.
  inControl = inControl || object.GetComponent<Button>() || object.GetComponent<Slider>() ||
              object.GetComponent<InputField>() || object.GetComponent<EventTrigger>();
  const Image* image = object.GetComponent<Image>();
  const Text* text = object.GetComponent<Text>();
  if ((image && image->enabled() && image->raycastTarget) ||
      (text && text->enabled() && text->raycastTarget)) {
    Vec2 centre;
    // Only what a finger at its centre would reach: a cover on top takes the touch instead.
    if (EventSystem::ScreenCenterOf(const_cast<GameObject&>(object), centre) &&
        EventSystem::Current().Raycast(centre) == &object) {
      // Controls go into both lists, so an empty any list means there are no controls either.
      out.any.push_back(centre);
      if (inControl) out.controls.push_back(centre);
    }
  }
  for (const auto& child : object.children()) CollectTouchable(*child, inControl, out);
}

Vec2 SoakBot::RandomPoint() {
  // Braces fix the evaluation order, x before y, which keeps the draws in the same sequence for a
  // given seed.
  return {static_cast<float>(Uniform(0, Screen::width())),
          static_cast<float>(Uniform(0, Screen::height()))};
}

double SoakBot::Uniform(double from, double to) {
  return std::uniform_real_distribution<double>(from, to)(random_);
}

}  // namespace cp
