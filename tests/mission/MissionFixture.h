#pragma once
// Mission tests: the game fixture with the engine probe registered (so scene wiring can be
// watched), test-only assets under assets/test/, and time stepped in 10-ms frames, on which the
// 0.04 s, 0.15 s, 2 s and 6 s waits of cutscenes and dialogue land exactly.
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineProbe.h"
#include "support/GameFixture.h"

namespace cp::test {

class MissionFixture : public GameFixture {
 protected:
  static constexpr double kTick = 0.01;

  void SetUp() override {
    GameFixture::SetUp();
    Journal().clear();
  }

  /// A panel controller with the bool "Open": assets/test/animators/Panel.json.
  void WritePanelAnimator() {
    WriteTestAsset("animators/Panel.json", R"({"parameters": [{"name": "Open", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  }
  /// Writes scene `name` and loads it in a new engine that also knows the probe type.
  void Load(const std::string& name, const std::string& json) {
    WriteScene(name, json);
    StartEmpty();
    RegisterProbe();
    if (engine_->Scenes().LoadNow(name)) return;
    std::string log;
    for (const std::string& line : Debug::Lines()) log += line + "\n";
    FAIL() << "scene " << name << " did not load:\n" << log;
  }
  void RegisterProbe() { engine_->Registry().Add<Probe>("Probe"); }

  /// One 10-ms frame.
  void Tick() { Frame(kTick); }
  /// 10-ms frames until `seconds` of unscaled time have passed.
  void RunFor(double seconds) { Run(seconds, kTick); }

  Probe& ProbeAt(const std::string& path) { return Get<Probe>(path); }
  /// The operations the probes received since the last call (their lifecycle hooks left out).
  static std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    for (const std::string& entry : Take()) {
      const std::string hook = entry.substr(entry.rfind('.') + 1);
      if (hook != "Awake" && hook != "OnEnable" && hook != "Start" && hook != "Update" &&
          hook != "LateUpdate" && hook != "OnDisable" && hook != "OnDestroy")
        calls.push_back(entry);
    }
    return calls;
  }
};

}  // namespace cp::test
