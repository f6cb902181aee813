#pragma once
// A running engine with every game type registered, over an assets directory made for the test:
// the game's own asset folders (sounds, sprites, prefabs, settings, ...), plus the scenes the
// test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "support/TempDir.h"

namespace cp::test {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 64.0;

  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path source = CHECKPOINT_SOURCE_ASSETS;
    // Every asset folder of the game except its scenes, which each test writes for itself.
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
      if (entry.is_directory() && entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), dir_.Path() / entry.path().filename());
    fs::create_directory(dir_.Path() / "scenes");
    Debug::Clear();
  }

  void TearDown() override { engine_.reset(); }

  /// Writes assets/scenes/<name>.json for this test.
  void WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(dir_.Path() / "scenes" / (name + ".json")) << json;
  }
  /// Copies one of the game's own scenes into this test's assets.
  void UseGameScene(const std::string& name) {
    std::filesystem::copy_file(
        std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "scenes" / (name + ".json"),
        dir_.Path() / "scenes" / (name + ".json"));
  }

  /// Starts the engine (with `prefs`, in memory by default) and loads `scene` at once.
  Engine& Start(const std::string& scene, std::unique_ptr<PrefStore> prefs = nullptr) {
    engine_.reset();  // one engine at a time: the old one must be gone before the new one starts
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), std::move(prefs), 7});
    RegisterGameTypes(engine_->Registry());
    engine_->Scenes().onSceneChanged = [this](const std::string& n) { sceneChanges_.push_back(n); };
    if (!scene.empty()) {
      EXPECT_TRUE(engine_->Scenes().LoadNow(scene)) << "scene " << scene << " did not load";
    }
    return *engine_;
  }
  /// Creates the engine without a scene, so that a test can set preferences first.
  Engine& StartEmpty() { return Start(""); }

  /// Steps whole frames of kStep until at least `seconds` of unscaled time have passed.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) engine_->Step(kStep);
  }
  void Frame() { engine_->Step(kStep); }
  /// Steps `n` frames of kStep.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  GameObject& Find(const std::string& path) {
    GameObject* o = engine_->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Find(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  const std::string& ActiveScene() { return engine_->ActiveScene().name(); }
  /// The contained-fault lines logged so far.
  static std::vector<std::string> Faults() {
    std::vector<std::string> out;
    for (const std::string& line : Debug::Lines())
      if (line.rfind("Fault: ", 0) == 0) out.push_back(line);
    return out;
  }

  TempDir dir_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> sceneChanges_;
};

}  // namespace cp::test
