#pragma once
// A bare engine (engine types only, plus whatever the test registers) over an assets directory
// of the test's own: tests write the animator controllers, timelines and scenes they need, build
// tiny scenes from JSON text and step time with exact binary fractions (EngineFixture.h).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace cp::test {

class SceneFixture : public EngineFixture {
 protected:
  SceneFixture() {
    Debug::Clear();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), nullptr, 7});
  }
  ~SceneFixture() override {
    engine_.reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  /// Writes a file under the test's assets directory ("animators/Door.json").
  void WriteAsset(const std::string& path, const std::string& text) {
    const std::filesystem::path file = dir_.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  TempDir dir_;
};

}  // namespace cp::test
