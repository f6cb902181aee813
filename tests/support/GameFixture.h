#pragma once
// A running engine with every game type registered, over an assets directory made for the test:
// the game's own asset folders (sounds, sprites, prefabs, settings, ...), plus the scenes the
// test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace cp::test {

class GameFixture : public EngineFixture {
 protected:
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
  // The engine goes before the directory and the scene-change list it reports into.
  ~GameFixture() override { engine_.reset(); }

  /// Writes assets/scenes/<name>.json for this test.
  void WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(dir_.Path() / "scenes" / (name + ".json")) << json;
  }
  /// Writes `content` to assets/test/<name> and returns its asset path ("test/<name>"). The
  /// game's own asset folders are links to the sources, so a test's files never go there.
  std::string WriteTestAsset(const std::string& name, const std::string& content) {
    const std::filesystem::path file = dir_.Path() / "test" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return "test/" + name;
  }
  /// Copies one of the game's own scenes into this test's assets.
  void UseGameScene(const std::string& name) {
    std::filesystem::copy_file(
        std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "scenes" / (name + ".json"),
        dir_.Path() / "scenes" / (name + ".json"));
  }

  /// Starts the engine (with `prefs`, in memory by default) and loads the scene file `scene`
  /// (assets/scenes/<scene>.json) at once.
  Engine& Start(const std::string& scene, std::unique_ptr<PrefStore> prefs = nullptr) {
    engine_.reset();  // one engine at a time: the old one must be gone before the new one starts
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), std::move(prefs), 7});
    RegisterGameTypes(engine_->Registry());
    RegisterGameAssets(engine_->Assets());
    engine_->Scenes().onSceneChanged = [this](const std::string& n) { sceneChanges_.push_back(n); };
    if (!scene.empty()) {
      EXPECT_TRUE(engine_->Scenes().LoadNow(scene)) << "scene " << scene << " did not load";
    }
    return *engine_;
  }
  /// Creates the engine without a scene, so that a test can set preferences first.
  Engine& StartEmpty() { return Start(""); }

  const std::string& ActiveScene() {
    return Running("to name the active scene").ActiveScene().name();
  }

  TempDir dir_;
  std::vector<std::string> sceneChanges_;
};

}  // namespace cp::test
