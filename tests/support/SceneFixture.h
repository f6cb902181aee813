#pragma once
// A bare engine (engine types only, plus whatever the test registers) over an assets directory
// of the test's own: tests write the animator controllers, timelines and scenes they need, build
// tiny scenes from JSON text and step time with exact binary fractions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "support/TempDir.h"

namespace cp::test {

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 64.0;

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
  /// Builds a scene from `json` ({"objects": [...]}); the errors go to `errors`.
  std::unique_ptr<Scene> Build(const std::string& json, std::vector<std::string>& errors) {
    return SceneLoader::LoadText(*engine_, "Test", "scenes/Test.json", json, errors);
  }
  /// Builds and starts a scene; fails the test on load errors.
  void Start(const std::string& json) {
    std::vector<std::string> errors;
    auto scene = Build(json, errors);
    EXPECT_THAT(errors, ::testing::IsEmpty());
    if (!scene) throw std::runtime_error("the test scene did not build");
    engine_->ReplaceActiveScene(std::move(scene));
  }
  /// The errors of loading `json` as a scene (empty if it loads).
  std::vector<std::string> LoadErrors(const std::string& json) {
    std::vector<std::string> errors;
    Build(json, errors);
    return errors;
  }

  GameObject& Find(const std::string& path) {
    GameObject* o = engine_->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Find(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  void Frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) engine_->Step(dt);
  }
  void Frame(double dt = kStep) { engine_->Step(dt); }

  /// The log lines containing `fragment`.
  static std::vector<std::string> LogLines(const std::string& fragment) {
    std::vector<std::string> out;
    for (const std::string& line : Debug::Lines())
      if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
  }

  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace cp::test
