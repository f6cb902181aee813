// The handlers behind the walkthrough's step kinds: presses, typing, keys and walks go through
// the same input path as a finger (the EventSystem, the on-screen joystick included), and the
// checks read what the player would see or what the game stored. The table that names them is
// in WalkthroughDriver.cpp.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/AdOverlay.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/packages/VideoAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tooling/WalkthroughDriver.h"
#include "tooling/WalkthroughFormat.h"

namespace cp {

using nlohmann::json;
using WalkthroughFormat::Number;
using WalkthroughFormat::NumberOr;
using WalkthroughFormat::Quoted;
using WalkthroughFormat::StringOr;

// ---- Input steps ------------------------------------------------------------------------------

namespace {

// The component T on the object at `path`; nullptr, with `detail` saying whether the object or
// its `type` is missing, otherwise.
template <class T>
T* ComponentAt(Engine& engine, const std::string& path, const char* type, std::string& detail) {
  // The lookup starts over from the path on each call, so a check polled frame by frame also finds
  // an object or component that appears during the wait. `detail` is written only on failure; a
  // caller that gets its component writes its own.
  GameObject* object = engine.Find(path);
  T* component = object ? object->GetComponent<T>() : nullptr;
  if (!component) detail = object ? Quoted(path) + " has no " + type : "no object " + Quoted(path);
  return component;
}

// The first active object, depth-first in scene order, with a component of type T.
template <class T>
GameObject* FindWith(const std::vector<std::unique_ptr<GameObject>>& objects) {
  for (const auto& object : objects) {
    // An inactive object is skipped together with everything below it, because the recursion sits
    // after this test.
    if (!object->activeInHierarchy()) continue;
    if (object->GetComponent<T>()) return object.get();
    if (GameObject* found = FindWith<T>(object->children())) return found;
  }
  return nullptr;
}

// The joystick deflection (length 1) that walks the player along `offset` (flat, not zero) as
// the player's camera sees it; the user input turns it back into a world direction for the motor.
Vec2 DeflectionToward(GameObject& player, const Vec3& offset) {
  // These world axes stay in use when the player has no ThirdPersonUserInput, when its camera
  // reference is empty, or when the camera looks almost straight up or down.
  Vec3 forward{0, 0, 1}, right{1, 0, 0};
  if (auto* input = player.GetComponent<ThirdPersonUserInput>())
    if (Transform* view = input->cameraTransform.Get()) {
      // The camera's view direction is flattened to the ground. A camera looking along +x gives
      // forward (1, 0, 0) and right (0, 0, -1), so an offset of (2, 0, 0) becomes the deflection
      // (0, 1): stick straight up.
      Vec3 f = view->rotation().Rotate({0, 0, 1});
      f.y = 0;
      // A near-vertical view leaves almost nothing after y is dropped, and dividing by that length
      // would give a meaningless or undefined direction.
      if (f.SqrMagnitude() > 1e-6f) {
        forward = f / f.Magnitude();
        right = {forward.z, 0, -forward.x};
      }
    }
  // Divides by the length, hence the demand for a non-zero offset. WalkTo meets it by testing for
  // arrival first, given a radius of zero or more.
  const Vec3 dir = offset / offset.Magnitude();
  return {Vec3::Dot(dir, right), Vec3::Dot(dir, forward)};
}

// How many times the analytics service logged the event `name`.
int EventCount(const std::string& name) {
  const auto& events = AnalyticsService::Events();
  // Counts over all the events the service holds, so those logged before the current step count
  // too.
  return static_cast<int>(
      std::count_if(events.begin(), events.end(),
                    [&](const AnalyticsService::Event& e) { return e.name == name; }));
}

bool EventLogged(const std::string& name) { return EventCount(name) > 0; }

}  // namespace

// Waits up to `within` for the object at `path` to exist and have a screen centre. The path is
// looked up again at each check, so an object created during the wait is found. On success
// `centre` is the point to press; on failure `why` keeps the reason from the last check.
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
  // A hit on a child, such as the label inside a button, counts as hitting the target. In the
  // other case the result is still true, so callers must read a non-empty `detail` here as a note
  // and not as an error.
  detail = hit->IsSelfOrBelow(target) ? "" : "the finger hits " + hit->Path();
  return true;
}

// A tap is a press held for no time: down in one frame, up in the next.
WalkthroughDriver::Outcome WalkthroughDriver::Press(const std::string& path, double within,
                                                    double seconds, std::string& detail) {
  Vec2 centre;
  if (!Shown(path, centre, within, detail)) return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  // The dereference relies on Shown having just found an object at this path. Reaches also
  // overwrites whatever reason the wait left in `detail`.
  if (!Reaches(*engine_.Find(path), centre, detail)) return Outcome::Failed;
  events.PointerDown(0, centre);
  Frame();
  // The check is never true, so StepUntil serves as a timer that keeps frames running while the
  // finger is down.
  StepUntil(seconds, [] { return false; });
  // The finger lifts at the point where it went down, even if the object has moved or gone in the
  // meantime.
  events.PointerUp(0, centre);
  Frame();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Tap(const json& args, double within,
                                                  std::string& detail) {
  return Press(args["tap"], within, 0, detail);
}

// A hold with "again" lifts the finger between the presses, as a player resting a thumb does.
WalkthroughDriver::Outcome WalkthroughDriver::Hold(const json& args, double within,
                                                   std::string& detail) {
  const std::string path = args["hold"];
  // With "seconds" 1, "release" 0.5 and "again" 2, the finger is down for 1 s, up for 0.5 s and
  // down for 2 s, plus the single frames Press runs after each down and up.
  const Outcome first = Press(path, within, args["seconds"].get<double>(), detail);
  if (first != Outcome::Ok || !args.contains("again")) return first;
  StepUntil(NumberOr(args, "release", 0), [] { return false; });
  // The second press looks for the object afresh with its own full `within`, and its outcome and
  // `detail` replace those of the first.
  return Press(path, within, args["again"].get<double>(), detail);
}

void WalkthroughDriver::MovePointer(Vec2 from, Vec2 to, int moves) {
  EventSystem& events = EventSystem::Current();
  // Counting from 1 leaves out the starting point, where the finger already is, and makes the last
  // move land on `to`: 4 moves use t = 0.25, 0.5, 0.75 and 1. There is one move per frame, so the
  // game sees a path and not a jump. A failed start-up cuts the path short.
  for (int i = 1; i <= moves && !startUpFailed_; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    events.PointerMove(0, from + (to - from) * t);
    Frame();
  }
}

// Both taps use the point and the hit test taken before the first one. Calling Press twice would
// search and wait again in between, and so could stretch the gap or aim elsewhere when the first
// tap changes the screen.
WalkthroughDriver::Outcome WalkthroughDriver::DoubleTap(const json& args, double within,
                                                        std::string& detail) {
  const std::string path = args["doubleTap"];
  Vec2 centre;
  if (!Shown(path, centre, within, detail)) return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  if (!Reaches(*engine_.Find(path), centre, detail)) return Outcome::Failed;
  events.PointerDown(0, centre);
  Frame();
  events.PointerUp(0, centre);
  Frame();
  // Frames run for the gap with the finger up, on top of the one frame that follows the first
  // release.
  StepUntil(kDoubleTapGap, [] { return false; });
  events.PointerDown(0, centre);
  Frame();
  events.PointerUp(0, centre);
  Frame();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Attack(const json& args, double within,
                                                     std::string& detail) {
  const std::string path = args["attack"];
  // A missing "times" means one press; zero or less presses nothing and still succeeds.
  const int times = args.contains("times") ? args["times"].get<int>() : 1;
  for (int i = 1; i <= times; ++i) {
    // The button stays blocked while a swing runs: wait for it as a player would.
    const bool ready = StepUntil(within, [&] {
      // Looked up again at each check, since the previous press may have replaced or removed the
      // button.
      GameObject* object = engine_.Find(path);
      Button* button = object ? object->GetComponent<Button>() : nullptr;
      if (!button) {
        detail = object ? Quoted(path) + " is not a button" : "no object " + Quoted(path);
        return false;
      }
      // Written before the result is known, so that a wait that runs out reports which press was
      // stuck, for example "press 2: the button does not take presses". When the button is ready,
      // Press overwrites it.
      detail = "press " + std::to_string(i) + ": the button does not take presses";
      return object->activeInHierarchy() && button->IsInteractable();
    });
    if (!ready) return Outcome::Failed;
    if (Press(path, within, 0, detail) != Outcome::Ok) return Outcome::Failed;
    // A press can set off a start-up that fails. Going on would press buttons in a scene that did
    // not come up, so the step ends with its own outcome.
    if (startUpFailed_) return Outcome::StartUp;
  }
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Drag(const json& args, double within,
                                                   std::string& detail) {
  const std::string itemPath = args["drag"], targetPath = args["onto"];
  Vec2 from, to;
  if (!Shown(itemPath, from, within, detail)) return Outcome::Failed;
  // The points are taken where they are when the drag starts, as a finger aims at what it sees.
  std::vector<Vec2> points;
  // "path" is optional; without it the drag has a single leg, straight to the target. Every point
  // gets its own wait of up to `within`, and a point that cannot be found fails the step before
  // the finger goes down.
  for (const json& point : args.value("path", json::array())) {
    Vec2 centre;
    if (!Shown(point.get<std::string>(), centre, within, detail)) return Outcome::Failed;
    points.push_back(centre);
  }
  if (!Shown(targetPath, to, within, detail)) return Outcome::Failed;
  points.push_back(to);
  EventSystem& events = EventSystem::Current();
  // The hit test comes after the waits for the other points, because frames may have run since
  // `from` was measured and something else may lie there by now.
  if (!Reaches(*engine_.Find(itemPath), from, detail)) return Outcome::Failed;
  // Turns the duration into a number of frames, rounded to the nearest and at least 1. If kStep
  // were 1/64, the default 0.25 s would give 16 moves.
  const int moves =
      std::max(1, static_cast<int>(std::lround(NumberOr(args, "seconds", 0.25) / kStep)));
  const int legs = static_cast<int>(points.size());
  events.PointerDown(0, from);
  Frame();
  Vec2 at = from;
  // Taking differences of rounded-down running totals spreads the moves without losing the
  // remainder: 16 moves over 3 legs end at 5, 10 and 16, so the legs take 5, 5 and 6. With more
  // legs than moves some shares come out as 0; the minimum of 1 still visits those points, and the
  // drag then takes longer than asked.
  for (int leg = 0; leg < legs && !startUpFailed_; ++leg) {
    // The legs share the frames; each takes at least one.
    MovePointer(at, points[leg], std::max(1, (moves * (leg + 1)) / legs - (moves * leg) / legs));
    at = points[leg];
  }
  // The finger also lifts when a failed start-up ended the legs early, so no pointer stays down
  // after the step.
  events.PointerUp(0, to);
  Frame();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::Type(const json& args, double within,
                                                   std::string& detail) {
  const std::string path = args["type"];
  const Outcome tapped = Press(path, within, 0, detail);
  if (tapped != Outcome::Ok) return tapped;
  // The tap ran frames in which the object could have gone, so it is looked up again and checked
  // for null.
  GameObject* object = engine_.Find(path);
  InputField* field = object ? object->GetComponent<InputField>() : nullptr;
  if (!field) {
    detail = Quoted(path) + " has no InputField";
    return Outcome::Failed;
  }
  // TypeText is given no field, so the text's destination depends on the focus. Without this test
  // a covered field would let the step pass with the text going elsewhere or nowhere.
  if (!field->isFocused()) {
    // Press may have left a note about what the finger hit instead; it is appended as the likely
    // cause.
    detail = "the tap did not select the field" + (detail.empty() ? "" : ": " + detail);
    return Outcome::Failed;
  }
  EventSystem::Current().TypeText(args["text"]);
  Frame();
  return Outcome::Ok;
}

// A key has no target on screen, so there is nothing to wait for and the step cannot fail. The
// frame afterwards lets the game react before the next step.
WalkthroughDriver::Outcome WalkthroughDriver::Key(const json& args, double, std::string&) {
  EventSystem::Current().KeyDown(args["key"]);
  Frame();
  return Outcome::Ok;
}

// A path given in "player" is taken as it is, active or not; the search without one considers
// active objects only. `detail` is set just when the result is null.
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

// The walk steers as a player's thumb does: it presses the on-screen joystick, drags the knob
// toward the target (re-aimed every frame as the player and the camera turn) and lifts the finger
// at the end, so every walk also proves that the joystick moves the player.
WalkthroughDriver::Outcome WalkthroughDriver::WalkTo(const json& args, double within,
                                                     std::string& detail) {
  const std::string path = args["walkTo"];
  const double radius = NumberOr(args, "radius", 0.75);
  // These are held as Ref because the walk runs many frames, in which the scene may destroy them.
  // A Ref tests false after that, and the code below checks it before each use.
  Ref<GameObject> player = FindPlayer(args, detail);
  Ref<GameObject> target = engine_.Find(path);
  if (!player) return Outcome::Failed;
  if (!target) {
    detail = "no object " + Quoted(path);
    return Outcome::Failed;
  }
  GameObject* stickObject = FindWith<OnScreenJoystick>(engine_.ActiveScene().roots());
  if (!stickObject) {
    detail = "no active OnScreenJoystick to steer with";
    return Outcome::Failed;
  }
  Ref<OnScreenJoystick> stick = stickObject->GetComponent<OnScreenJoystick>();
  Vec2 centre;
  // The joystick gets no waiting time, unlike the targets of presses: it must be on screen when
  // the step begins.
  if (!EventSystem::ScreenCenterOf(*stickObject, centre, &detail) ||
      !Reaches(*stickObject, centre, detail))
    return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  events.PointerDown(kJoystickFinger, centre);
  Frame();
  // Reaches lets a press through that lands on something else, so whether the joystick really took
  // the finger is tested here. The finger is lifted before returning, or it would stay down for
  // the steps that follow.
  if (!stick || !stick->IsHeld()) {
    events.PointerUp(kJoystickFinger, centre);
    Frame();
    detail = "the joystick did not take the finger" + (detail.empty() ? "" : ": " + detail);
    return Outcome::Failed;
  }
  // Height is left out: from the origin, a target at (3, 5, 4) is 5 m away. A target on a floor
  // above therefore counts as reached from directly below it.
  auto offset = [&] {
    Vec3 d = target->transform().position() - player->transform().position();
    d.y = 0;
    return d;
  };
  Vec2 finger = centre;
  const bool arrived = StepUntil(within, [&] {
    // Once one of the three is gone the walk cannot succeed, but a check can only say "not yet";
    // the remaining time runs out and the code after the wait tells which one it was.
    if (!player || !target || !stick) return false;
    const Vec3 d = offset();
    // Tested before steering, so a player who already stands within the radius arrives without
    // moving the knob, and DeflectionToward is spared a zero offset.
    if (d.Magnitude() <= radius) return true;
    // The deflection has length 1, so the finger goes to the joystick's full radius: centre (100,
    // 100), deflection (0, 1) and radius 80 give (100, 180). The player is thus steered at full
    // tilt up to the target.
    finger = centre + DeflectionToward(*player, d) * stick->ScreenRadius();
    events.PointerMove(kJoystickFinger, finger);
    return false;
  });
  // A joystick hidden on the way (a cutscene taking the controls) lets go of the finger.
  const bool held = stick && stick->IsHeld();
  // `held` had to be read before this release, which ends the hold in any case. The finger lifts
  // on success and failure alike.
  events.PointerUp(kJoystickFinger, finger);
  Frame();
  if (arrived) return Outcome::Ok;
  // offset() dereferences the player and the target, so the distance may be reported only when
  // both still exist. It is rounded to centimetres: 3.14159 is shown as 3.14.
  if (!player || !target || !stick)
    detail = std::string(!player   ? "the player"
                         : !target ? "the target"
                                   : "the joystick") +
             " was destroyed on the way";
  else
    detail = "still " + Number(std::round(offset().Magnitude() * 100) / 100) + " m away" +
             (held ? "" : " (the joystick let go of the finger)");
  return Outcome::Failed;
}

WalkthroughDriver::Outcome WalkthroughDriver::Wait(const json& args, double, std::string&) {
  StepUntil(args["wait"].get<double>(), [] { return false; });
  return Outcome::Ok;
}

// Waits for a full-screen advert that can be closed, taps its "Close" control through the ordinary
// press path and then makes sure that the advert went away.
WalkthroughDriver::Outcome WalkthroughDriver::CloseAdvert(const json&, double within,
                                                          std::string& detail) {
  GameObject* close = nullptr;
  const bool up = StepUntil(within, [&] {
    GameObject* panel = AdOverlay::FullScreenPanel();
    // Cleared at every check, so a pointer from an earlier frame, whose panel may be gone, cannot
    // survive into the press.
    close = nullptr;
    if (panel)
      for (const auto& child : panel->children())
        // A video advert's close control appears only when its countdown is over.
        if (child->name == "Close" && child->activeInHierarchy()) close = child.get();
    return close != nullptr;
  });
  if (!up) {
    // A failed scene load also ends the wait; RunStep reports that instead.
    if (!startUpFailed_) detail = "no full-screen advert is up";
    return Outcome::Failed;
  }
  // The control was active at the last check, so the press is given no further waiting time.
  const Outcome tapped = Press(close->Path(), 0, 0, detail);
  // Press succeeds even when the finger hits something else, so the advert itself has to be asked
  // whether the tap worked.
  if (tapped == Outcome::Ok && AdOverlay::FullScreenShowing()) {
    detail = "the advert is still up after tapping its \"Close\" button";
    return Outcome::Failed;
  }
  return tapped;
}

WalkthroughDriver::Outcome WalkthroughDriver::Screenshot(const json& args, double,
                                                         std::string& detail) {
  // The callback may be unset. The step then succeeds with a note, so the same script also runs
  // where no pictures are taken.
  if (!takeScreenshot) {
    detail = "not taking screenshots";
    return Outcome::Ok;
  }
  std::string error;
  if (takeScreenshot(args["screenshot"], error)) return Outcome::Ok;
  detail = error;
  return Outcome::Failed;
}

// ---- Checks -----------------------------------------------------------------------------------

WalkthroughDriver::Outcome WalkthroughDriver::Holds(double within, std::string& detail,
                                                    const std::function<bool()>& check) {
  // The checks below write what they see into `detail` before they decide. After a wait that runs
  // out, it holds the last thing seen, which is the message wanted; after success it would be a
  // stale remark and is cleared.
  if (!StepUntil(within, check)) return Outcome::Failed;
  detail.clear();
  return Outcome::Ok;
}

WalkthroughDriver::Outcome WalkthroughDriver::ActiveIs(const std::string& path, bool wanted,
                                                       double within, std::string& detail) {
  return Holds(within, detail, [this, path, wanted, &detail] {
    GameObject* object = engine_.Find(path);
    // A missing object fails the check whichever state is wanted, so a mistyped path cannot pass
    // as "inactive".
    if (!object) {
      detail = "no object " + Quoted(path);
      return false;
    }
    detail = Quoted(path) + (object->activeInHierarchy() ? " is active" : " is not active");
    return object->activeInHierarchy() == wanted;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::WaitActive(const json& args, double within,
                                                         std::string& detail) {
  return ActiveIs(args["waitActive"], true, within, detail);
}

// The same check as WaitActive; the two differ only in the key that holds the path.
WalkthroughDriver::Outcome WalkthroughDriver::ExpectActive(const json& args, double within,
                                                           std::string& detail) {
  return ActiveIs(args["expectActive"], true, within, detail);
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectInactive(const json& args, double within,
                                                             std::string& detail) {
  return ActiveIs(args["expectInactive"], false, within, detail);
}

WalkthroughDriver::Outcome WalkthroughDriver::WaitText(const json& args, double within,
                                                       std::string& detail) {
  const std::string path = args["waitText"];
  // "equals" wins if both keys are given; without it "contains" has to be there. A label reading
  // "Coins: 50" satisfies "contains" 50 but not "equals" 50.
  const bool exact = args.contains("equals");
  const std::string wanted = exact ? args["equals"] : args["contains"];
  return Holds(within, detail, [this, path, exact, wanted, &detail] {
    Text* label = ComponentAt<Text>(engine_, path, "Text", detail);
    if (!label) return false;
    detail = "it shows " + Quoted(label->text);
    return exact ? label->text == wanted : label->text.find(wanted) != std::string::npos;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectSprite(const json& args, double within,
                                                           std::string& detail) {
  const std::string path = args["expectSprite"];
  const std::string wanted = args["equals"];
  return Holds(within, detail, [this, path, wanted, &detail] {
    Image* image = ComponentAt<Image>(engine_, path, "Image", detail);
    if (!image) return false;
    // An image without a sprite is read as an empty path. The comparison is with the sprite's
    // whole asset path.
    const std::string shown = image->sprite ? image->sprite->path : "";
    detail = "it shows " + (shown.empty() ? std::string("no sprite") : Quoted(shown));
    return shown == wanted;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectSound(const json& args, double within,
                                                          std::string& detail) {
  const std::string path = args["expectSound"];
  // Sound is expected unless "playing" is given as something other than true.
  const bool wantPlaying = !args.contains("playing") || args["playing"] == true;
  const std::string wantClip = args.contains("clip") ? args["clip"].get<std::string>() : "";
  return Holds(within, detail, [this, path, wantPlaying, wantClip, &detail] {
    AudioSource* source = ComponentAt<AudioSource>(engine_, path, "AudioSource", detail);
    if (!source) return false;
    const std::string clip = source->clip ? source->clip->path : "";
    const bool playing = source->isPlaying();
    detail = "its clip is " + (clip.empty() ? std::string("none") : Quoted(clip)) +
             (playing ? ", playing" : ", silent");
    // Both conditions must hold in the same frame. Without "clip" any clip will do, even none, as
    // long as the playing state matches.
    return playing == wantPlaying && (wantClip.empty() || clip == wantClip);
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectState(const json& args, double within,
                                                          std::string& detail) {
  const std::string path = args["expectState"];
  const std::string wanted = args["equals"];
  return Holds(within, detail, [this, path, wanted, &detail] {
    Animator* animator = ComponentAt<Animator>(engine_, path, "Animator", detail);
    if (!animator) return false;
    // Reads layer 0 only; states on other layers are not seen.
    const std::string playing = animator->GetCurrentStateName(0);
    detail = "it plays " + (playing.empty() ? std::string("no state") : Quoted(playing));
    return playing == wanted;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectSlider(const json& args, double within,
                                                           std::string& detail) {
  const std::string path = args["expectSlider"];
  const std::optional<double> atLeast =
      args.contains("atLeast") ? std::optional(args["atLeast"].get<double>()) : std::nullopt;
  const std::optional<double> atMost =
      args.contains("atMost") ? std::optional(args["atMost"].get<double>()) : std::nullopt;
  return Holds(within, detail, [this, path, atLeast, atMost, &detail] {
    Slider* slider = ComponentAt<Slider>(engine_, path, "Slider", detail);
    if (!slider) return false;
    const double value = slider->value();
    detail = "its value is " + Number(value);
    // Both bounds are inclusive, and a missing one leaves that side open: with "atLeast" 0.2 and
    // "atMost" 0.5 a value of 0.5 passes and 0.51 fails. With neither, the slider merely has to
    // exist.
    return (!atLeast || value >= *atLeast) && (!atMost || value <= *atMost);
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectPref(const json& args, double within,
                                                         std::string& detail) {
  const std::string key = args["expectPref"];
  // Kept as JSON because its type chooses the getter below, so the script must write the value in
  // the type the game stored.
  const json wanted = args["equals"];
  return Holds(within, detail, [key, wanted, &detail] {
    // Asked first, so that whatever a getter returns for a missing key is not mistaken for a
    // stored value.
    if (!PlayerPrefs::HasKey(key)) {
      detail = Quoted(key) + " is not stored";
      return false;
    }
    if (wanted.is_string()) {
      const std::string value = PlayerPrefs::GetString(key);
      detail = Quoted(key) + " is " + Quoted(value);
      return value == wanted.get<std::string>();
    }
    // JSON tells 5 from 5.0: the first is compared through GetInt, the second falls through to
    // GetFloat.
    if (wanted.is_number_integer()) {
      const int value = PlayerPrefs::GetInt(key);
      detail = Quoted(key) + " is " + std::to_string(value);
      return value == wanted.get<int>();
    }
    const float value = PlayerPrefs::GetFloat(key);
    detail = Quoted(key) + " is " + Number(value);
    // The float comparison allows a small absolute difference, since decimals such as 0.1 have no
    // exact float: 0.50005 passes for 0.5.
    return std::fabs(value - wanted.get<float>()) <= 1e-4f;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectEvent(const json& args, double within,
                                                          std::string& detail) {
  const std::string name = args["expectEvent"];
  const std::optional<int> count =
      args.contains("count") ? std::optional<int>(args["count"].get<int>()) : std::nullopt;
  return Holds(within, detail, [name, count, &detail] {
    std::string seen;
    // Lists all the events in the order held, so a failure shows what was logged instead, such as
    // a misspelt name.
    for (const auto& e : AnalyticsService::Events()) seen += (seen.empty() ? "" : ", ") + e.name;
    const int logged = EventCount(name);
    detail =
        (logged == 0 ? std::string("not logged") : "logged " + std::to_string(logged) + " times") +
        "; events so far: " + (seen.empty() ? std::string("none") : seen);
    // The step ends as soon as this holds. A "count" of 0 therefore passes at once if nothing was
    // logged yet, without watching the rest of the time as ExpectNoEvent does; likewise a later
    // extra event goes unnoticed.
    return count ? logged == *count : logged > 0;
  });
}

// Holds now and, with "within", through every frame of the next S seconds.
WalkthroughDriver::Outcome WalkthroughDriver::ExpectNoEvent(const json& args, double within,
                                                            std::string& detail) {
  const std::string name = args["expectNoEvent"];
  // The sense is reversed here: the wait ends early when the event turns up, so running out of
  // time is the success. An event logged before the step began fails it immediately.
  if (!StepUntil(within, [&name] { return EventLogged(name); })) return Outcome::Ok;
  detail = Quoted(name) + " was logged";
  return Outcome::Failed;
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectScene(const json& args, double within,
                                                          std::string& detail) {
  const std::string name = args["expectScene"];
  return Holds(within, detail, [this, name, &detail] {
    // The active scene is asked for at each check, so the step can wait for a scene change to
    // finish.
    detail = "the scene is " + Quoted(engine_.ActiveScene().name());
    return engine_.ActiveScene().name() == name;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectHealth(const json& args, double within,
                                                           std::string& detail) {
  const std::string path = args["expectHealth"];
  // One comparison is used, chosen in this order, and "atLeast" is assumed when the other two are
  // absent, so its key must then be there.
  const char* how = args.contains("equals")  ? "equals"
                    : args.contains("below") ? "below"
                                             : "atLeast";
  const float wanted = args[how].get<float>();
  return Holds(within, detail, [this, path, how, wanted, &detail] {
    GameObject* object = engine_.Find(path);
    if (!object) {
      detail = "no object " + Quoted(path);
      return false;
    }
    // Health is read through a callback set from outside. An unset callback and an object without
    // health end in the same message.
    const std::optional<float> health = readHealth ? readHealth(*object) : std::nullopt;
    if (!health) {
      detail = Quoted(path) + " has no health";
      return false;
    }
    detail = Quoted(path) + " has health " + Number(*health);
    // string_view makes these compare the text and not the pointers. "below" is strict: a health
    // of 50 fails "below" 50 and passes "atLeast" 50.
    if (std::string_view(how) == "equals") return std::fabs(*health - wanted) <= 1e-4f;
    if (std::string_view(how) == "below") return *health < wanted;
    return *health >= wanted;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectAdvert(const json& args, double within,
                                                           std::string& detail) {
  const std::string advert = args["expectAdvert"];
  // Without "count" one advert is enough; with it, exactly that many.
  const bool exact = args.contains("count");
  const int wanted = exact ? args["count"].get<int>() : 1;
  // "placement" narrows the count for "video" alone; the other kinds ignore it.
  const bool anyPlacement = !args.contains("placement");
  const std::string placement = StringOr(args, "placement");
  return Holds(within, detail, [advert, exact, wanted, anyPlacement, placement, &detail] {
    int seen = 0;
    if (advert == "video") {
      for (const std::string& p : VideoAdNetwork::Shown())
        if (anyPlacement || p == placement) ++seen;
    } else if (advert == "interstitial") {
      seen = InterstitialAdNetwork::ShownCount();
    } else if (advert == "interstitialLoad") {
      seen = InterstitialAdNetwork::LoadRequests();
    } else {
      // Any other name is taken as the banner, which counts as 0 or 1, so a "count" above 1 cannot
      // be met.
      seen = InterstitialAdNetwork::BannerCreated() ? 1 : 0;
    }
    detail = std::to_string(seen) + " so far";
    // With "count" 2, a third advert makes the check fail again; without it, one or more will do.
    return exact ? seen == wanted : seen >= wanted;
  });
}

}  // namespace cp
