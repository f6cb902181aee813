#pragma once
// Physics, navigation and character tests: a bare engine (with its real Bullet world and Recast
// navigation) that loads a small scene from JSON text, a zone component that writes every trigger
// notification into one shared journal ("Zone enter Player/Player": receiver, kind, the other
// collider's object name and tag), and a stand-in animator that records its parameters.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorParameters.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/MoveInput.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"

namespace cp::test {

/// Every trigger notification of every ZoneLog, in delivery order.
inline std::vector<std::string>& TriggerJournal() {
  static std::vector<std::string> journal;
  return journal;
}

class ZoneLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Note("enter", other.gameObject()); }
  void OnTriggerExit(Collider& other) override { Note("exit", other.gameObject()); }
  void OnTriggerEnter2D(Collider2D& other) override { Note("enter2D", other.gameObject()); }
  void OnTriggerExit2D(Collider2D& other) override { Note("exit2D", other.gameObject()); }

 private:
  void Note(const char* what, const GameObject& other) {
    TriggerJournal().push_back(gameObject().name + " " + what + " " + other.name + "/" + other.tag);
  }
};

/// Fails inside every trigger notification, as a faulty game component would.
class FaultyZone : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw ScriptFault("zone broke"); }
};

class AnimatorSpy : public Component, public AnimatorParameters {
 public:
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  bool HasParameter(const std::string&) const override { return true; }  // records every name
  void SetBool(const std::string& name, bool value) override { bools[name] = value; }
  void SetFloat(const std::string& name, float value) override { floats[name] = value; }
};

class PhysicsFixture : public EngineFixture {
 public:  // table-driven cases call the helpers from plain functions
  void SetUp() override {
    Debug::Clear();
    TriggerJournal().clear();
    engine_.reset();  // one engine at a time: the old one must be gone before the new one starts
    engine_ = std::make_unique<Engine>(Engine::Options{{}, nullptr, 1});
    engine_->Registry().Add<ZoneLog>("ZoneLog");
    engine_->Registry().Add<FaultyZone>("FaultyZone");
    engine_->Registry().Add<AnimatorSpy>("AnimatorSpy");
  }
  void TearDown() override {
    engine_.reset();
    MoveInput::Reset();
  }

  Vec3 Position(const std::string& path) { return Find(path).transform().position(); }
  PhysicsWorld& Physics() { return Running("for its physics").Service<PhysicsWorld>(); }
  NavigationWorld& Navigation() { return Running("for its navigation").Service<NavigationWorld>(); }
  /// How many journal lines equal `line`.
  static int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : TriggerJournal()) n += l == line;
    return n;
  }
};

/// A 40 x 40 m floor whose top is at y = 0.
inline const char* kGround =
    R"({"name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

}  // namespace cp::test
