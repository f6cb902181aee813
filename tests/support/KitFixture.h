#pragma once
// A bare engine over a test assets directory with the settings a test writes, for the advert and
// analytics kits (which know no game class).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace cp::test {

class KitFixture : public EngineFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.Path() / "settings");
    std::filesystem::create_directories(dir_.Path() / "scenes");
    std::ofstream(dir_.Path() / "scenes" / "A.json") << R"({"objects": [{"name": "Level"}]})";
    std::ofstream(dir_.Path() / "scenes" / "B.json") << R"({"objects": [{"name": "Menu"}]})";
    Debug::Clear();
  }
  void TearDown() override { engine_.reset(); }
  // The engine goes before the directory it reads.
  ~KitFixture() override { engine_.reset(); }

  /// Writes assets/settings/<name>.json (before Start).
  void WriteSettings(const std::string& name, const std::string& json) {
    std::ofstream(dir_.Path() / "settings" / (name + ".json")) << json;
  }
  /// A new run in scene "A".
  Engine& Start() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), nullptr, 1});
    EXPECT_TRUE(engine_->Scenes().LoadNow("A"));
    return *engine_;
  }

  TempDir dir_;
};

}  // namespace cp::test
