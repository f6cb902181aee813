#pragma once
// Level scripting tests (activities, waypoints, timers): the game's engine over a temporary
// assets directory (GameFixture), plus a recorder component that scene event lists call, so that
// a test sees which lists fired, in which order and on which frame.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"

namespace cp::test {

/// Every Recorder.Mark call, as "<object> <text>".
inline std::vector<std::string>& Marks() {
  static std::vector<std::string> marks;
  return marks;
}

class Recorder final : public Component {
 public:
  void Mark(const std::string& text) { Marks().push_back(gameObject().name + " " + text); }
  /// Marks whether `object` is switched on at the moment of the call ("Rec sees Action off").
  void Sees(GameObject* object) {
    Marks().push_back(gameObject().name + " sees " + (object ? object->name : "null") +
                      (object && object->activeSelf() ? " on" : " off"));
  }
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Op("Mark", &Recorder::Mark).Op("Sees", &Recorder::Sees);
  }
};

/// The marks since the last call, and clears them.
inline std::vector<std::string> TakeMarks() {
  std::vector<std::string> out;
  out.swap(Marks());
  return out;
}

/// An event-list entry calling Recorder.Mark on `target` with `text`.
inline std::string MarkCall(const std::string& target, const std::string& text) {
  return R"({"target": ")" + target + R"(", "call": "Recorder.Mark", "arg": ")" + text + R"("})";
}

class LevelScriptFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Marks().clear();
  }

  /// Starts a new engine, runs `prepare` (preferences), then loads `{"objects": [objects]}`.
  template <class F>
  void Load(const std::string& objects, F&& prepare) {
    StartEmpty();
    engine_->Registry().Add<Recorder>("Recorder");
    prepare();
    WriteScene("Test", R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(engine_->Scenes().LoadNow("Test"));
  }
  void Load(const std::string& objects) {
    Load(objects, [] {});
  }
};

/// The level manager's gameplay scene (LevelFixture) with more objects in it, played at a chosen
/// level: the waypoints, zones and timers under test sit beside the real level manager, its
/// shared action button and its panels, and the chosen player model walks or is moved into them.
class LevelPlayFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Marks().clear();
  }

  /// Plays the gameplay scene with `objects` added at its top level (after the boot scene, with
  /// "CurrentLevel" = `level`), and runs its first frame.
  void Play(const std::string& objects, int level = 0) {
    std::string scene = LevelScene();
    scene.insert(scene.rfind(']'), ",\n" + objects);
    WriteScene("GamePlay", scene);
    StartEmpty();
    engine_->Registry().Add<Recorder>("Recorder");
    PlayerPrefs::SetInt("CurrentLevel", level);
    BootAndPlay("Boot");
  }
  /// The player model the level manager chose.
  GameObject& Player() { return *GameManager::Instance->player; }
  /// Puts `object` at `position` (a script's teleport) and lets one physics step see it.
  void MoveTo(GameObject& object, Vec3 position) {
    object.transform().SetPosition(position);
    Frames(2);
  }
  Button& ActionButton() { return *GameManager::Instance->ActionButton; }
  bool ActionShown() { return ActionButton().gameObject().activeSelf(); }
};

}  // namespace cp::test
