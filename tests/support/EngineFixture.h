#pragma once
// The base of every fixture that drives an engine: it holds the engine (each fixture makes its
// own, with its assets and types), finds objects by path and components on them, builds scenes
// from JSON text, steps frames of exact binary fractions of a second and reads back the log.
//
// Rules
// - A missing engine, object or component ends the test with a message that names the path and
//   the type; a lookup never hands back a null pointer to crash on.
// - Time moves only by whole frames. Run() rounds to the nearest whole frame, so timings written
//   in multiples of the frame land exactly on a frame boundary.
#include <cxxabi.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "support/Journal.h"

namespace cp::test {

/// Log lines, journal entries and load errors, compared whole: `EXPECT_EQ(Faults(), Lines{})`.
using Lines = std::vector<std::string>;

class EngineFixture : public ::testing::Test {
 public:  // table-driven cases call the helpers from plain functions
  /// The frame: 1/64 s is exact in binary, so sums of frames never drift.
  static constexpr double kStep = 1.0 / 64.0;

  /// The object at `path` ("Root/Child") in the active scene, else among the surviving objects.
  GameObject& Find(const std::string& path) {
    GameObject* object = Running("to find", &path).Find(path);
    if (!object) Miss("no object at \"" + path + "\"");
    return *object;
  }
  /// The component T on the object at `path`.
  template <class T>
  T& Get(const std::string& path) {
    GameObject* object = Running("to find", &path).Find(path);
    if (!object) Miss("no object at \"" + path + "\" (looking for its " + TypeName<T>() + ")");
    T* component = object->GetComponent<T>();
    if (!component) Miss("no " + TypeName<T>() + " on \"" + path + "\"");
    return *component;
  }

  /// Steps one frame of `dt` seconds.
  void Frame(double dt = kStep) { Running("to step a frame").Step(dt); }
  /// Steps `n` frames of `dt` seconds.
  void Frames(int n, double dt = kStep) {
    Engine& engine = Running("to step frames");
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  /// Steps frames of `dt` for `seconds`, rounded to the nearest whole frame.
  void Run(double seconds, double dt = kStep) {
    Frames(static_cast<int>(std::lround(seconds / dt)), dt);
  }

  /// Builds the scene "Test" from `json` ({"objects": [...]}) without starting it; the load
  /// errors go to `errors`.
  std::unique_ptr<Scene> Build(const std::string& json, Lines& errors) {
    return SceneLoader::LoadText(Running("to build a scene"), "Test", "scenes/Test.json", json,
                                 errors);
  }
  /// The same, for a scene that must load cleanly: load errors fail the test, and a scene that
  /// does not build at all ends it.
  std::unique_ptr<Scene> Build(const std::string& json) {
    Lines errors;
    std::unique_ptr<Scene> scene = Build(json, errors);
    EXPECT_THAT(errors, ::testing::IsEmpty());
    if (!scene) Miss("the test scene did not build");
    return scene;
  }
  /// The errors of loading `json` as a scene (empty if it loads).
  Lines LoadErrors(const std::string& json) {
    Lines errors;
    Build(json, errors);
    return errors;
  }
  /// Starts a built scene in place of the active one.
  void Start(std::unique_ptr<Scene> scene) {
    Running("to start a scene").ReplaceActiveScene(std::move(scene));
  }
  /// Builds a scene that must load cleanly and starts it.
  void Start(const std::string& json) { Start(Build(json)); }

  /// The contained-fault lines ("Fault: ...") logged so far.
  static Lines Faults() {
    Lines out;
    for (const std::string& line : Debug::Lines())
      if (line.rfind("Fault: ", 0) == 0) out.push_back(line);
    return out;
  }
  /// The log lines containing `fragment`.
  static Lines LogLines(const std::string& fragment) {
    Lines out;
    for (const std::string& line : Debug::Lines())
      if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
  }
  /// The journal (support/Journal.h) since the last call, and clears it.
  static Lines Take() {
    Lines out;
    out.swap(Journal());
    return out;
  }

 protected:
  EngineFixture() = default;
  /// For a fixture whose engine exists before its own members are made.
  explicit EngineFixture(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

  /// The fixture's engine. When there is none yet, `purpose` (and the `path` looked for) say
  /// what it was wanted for; the message is made only then.
  Engine& Running(const char* purpose, const std::string* path = nullptr) {
    if (!engine_)
      Miss(std::string("no engine is running ") + purpose + (path ? " \"" + *path + "\"" : "") +
           ": the fixture has not started one");
    return *engine_;
  }

  /// The name scene data gives T ("Button"), else its C++ name.
  template <class T>
  std::string TypeName() const {
    if (engine_)
      if (const TypeInfo* info = engine_->Registry().Find(std::type_index(typeid(T))))
        return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
  }

  /// Ends the test (or the set-up) that asked for something the engine does not have.
  [[noreturn]] static void Miss(const std::string& what) { throw std::runtime_error(what); }

  std::unique_ptr<Engine> engine_;
};

}  // namespace cp::test
