#pragma once
// Engine tests: a component that writes every lifecycle call it receives into one shared journal
// ("Label.Hook"), with optional per-instance actions run inside each hook, and a fixture holding a
// bare engine with the probe types registered. Tests build tiny scenes from JSON text, step time
// with exact binary fractions and compare whole call sequences (EngineFixture.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/Journal.h"

namespace cp::test {

class Probe : public Component {
 public:
  std::string label;  // journal name; the object's name when empty
  int number = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  Ref<GameObject> target;
  Ref<Probe> other;
  std::vector<int> items;
  EventList events;

  // Actions run inside the hook of the same name, after the journal entry.
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable,
      onDestroy;

  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void Update() override { Hook("Update", onUpdate); }
  void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

  /// Journal name of this probe.
  std::string Label() const { return label.empty() ? GetName() : label; }
  /// Writes "Label.what" into the journal.
  void Note(const std::string& what) const { Journal().push_back(Label() + "." + what); }

  // Operations for event lists and delayed calls.
  void Ping() { Note("Ping"); }
  void Pong() { Note("Pong"); }
  void Add(int n) {
    number += n;
    Note("Add " + std::to_string(n));
  }
  void SetText(const std::string& s) {
    text = s;
    Note("SetText " + s);
  }
  void Receive(GameObject* o) { Note(std::string("Receive ") + (o ? o->name : "null")); }
  void Fail() {
    Note("Fail");
    throw ScriptFault("probe failure");
  }
  void Events() { events.Invoke(); }

  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label)
        .Field("number", &Probe::number)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("text", &Probe::text)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other)
        .Field("items", &Probe::items)
        .Field("events", &Probe::events)
        .Op("Ping", &Probe::Ping)
        .Op("Pong", &Probe::Pong)
        .Op("Add", &Probe::Add)
        .Op("SetText", &Probe::SetText)
        .Op("Receive", &Probe::Receive)
        .Op("Fail", &Probe::Fail)
        .Op("Events", &Probe::Events);
  }

 private:
  void Hook(const char* name, const std::function<void(Probe&)>& action) {
    Note(name);
    if (action) action(*this);
  }
};

/// A probe of a class that scene load creates before every other class.
class EarlyProbe final : public Probe {
 public:
  static void Describe(TypeBuilder<EarlyProbe>& t) { t.CreationOrder(0).Base<Probe>(); }
};

/// A probe of a class that scene load creates after the early classes, before the rest.
class SecondProbe final : public Probe {
 public:
  static void Describe(TypeBuilder<SecondProbe>& t) { t.CreationOrder(1).Base<Probe>(); }
};

class EngineTest : public EngineFixture {
 protected:
  EngineTest() : EngineFixture(MakeEngine()) {}

  static std::unique_ptr<Engine> MakeEngine(std::filesystem::path assets = {}) {
    Journal().clear();
    Debug::Clear();
    auto engine = std::make_unique<Engine>(Engine::Options{std::move(assets), nullptr, 7});
    RegisterProbes(engine->Registry());
    return engine;
  }
  static void RegisterProbes(TypeRegistry& registry) {
    registry.Add<Probe>("Probe");
    registry.Add<EarlyProbe>("EarlyProbe");
    registry.Add<SecondProbe>("SecondProbe");
  }

  /// The probe on the object at `path` of `scene` (before it starts).
  static Probe& ProbeIn(Scene& scene, const std::string& path) {
    GameObject* o = scene.Find(path);
    if (!o)
      Miss("no object at \"" + path + "\" in scene " + scene.name() + " (looking for its Probe)");
    Probe* p = o->GetComponent<Probe>();
    if (!p) Miss("no Probe on \"" + path + "\" in scene " + scene.name());
    return *p;
  }
  /// The probe on the object at `path` of the running scene.
  Probe& ProbeAt(const std::string& path) { return Get<Probe>(path); }
  /// A started object with one probe, created in code.
  Probe& NewProbe(const std::string& name, GameObject* parent = nullptr) {
    return engine_->CreateObject(name, parent).AddComponent<Probe>();
  }
};

}  // namespace cp::test
