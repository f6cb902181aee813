// Scene files: what they set, prefabs with overrides, and errors that say where they are.
#include "platform/scene/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Loads scene JSON, inline through Build or by name from the fixture directory, and compares the
// built tree or the error list with what the file says. The constructor roots the engine at the
// fixtures, so the names given to ErrorsOf and SceneLoader::Load stand for files there. Trees that
// load are looked up by path and checked field by field; refused scenes must come back null with
// messages that say where the mistake is. One test goes through the scene manager instead, to show
// that a refused scene leaves the current one alone, and the last validates the whole directory at
// once.
class SceneLoaderTest : public EngineTest {
 protected:
  SceneLoaderTest() {
    // The first engine is destroyed before the second is made; the assignment alone would build
    // the new one while the old one still lived.
    engine_.reset();
    engine_ = MakeEngine(CHECKPOINT_TEST_FIXTURES);
  }
  // Expects the load to be refused and hands back its messages. The null check is an EXPECT, so a
  // scene that loads by mistake is reported and the caller still gets to compare the list.
  std::vector<std::string> ErrorsOf(const std::string& sceneName) {
    std::vector<std::string> errors;
    EXPECT_EQ(SceneLoader::Load(*engine_, sceneName, errors), nullptr);
    return errors;
  }
};

TEST_F(SceneLoaderTest, SceneDataSetsObjectsComponentsAndFields) {
  // Desk refers to its own parent and to Managers, which the file lists after it, so references
  // can be bound only once the objects they name exist.
  auto scene = Build(R"({"objects": [
    {"name": "Level2", "tag": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "children": [
       {"name": "Desk", "active": false,
        "components": [{"type": "Probe", "enabled": false, "label": "desk", "number": 3, "speed": 2.5,
                        "flag": true, "text": "Correct", "items": [1, 2], "target": "Level2",
                        "other": "Managers#EarlyProbe"}]}]},
    {"name": "Managers", "components": [{"type": "Probe"}, {"type": "EarlyProbe", "number": 9}]}]})");
  GameObject& level = *scene->Find("Level2");
  EXPECT_EQ(level.tag, "Level");
  EXPECT_NEAR(level.transform().localPosition.y, 2, 1e-6);
  EXPECT_NEAR(level.transform().localScale.x, 2, 1e-6);
  // The file gives three angles and the transform holds a quaternion, so the same angles go
  // through Quat::Euler for the expected value.
  EXPECT_NEAR(level.transform().localRotation.y, Quat::Euler({0, 90, 0}).y, 1e-6);
  // An inactive object is still found by its path, and a disabled component is still returned by
  // GetComponent.
  GameObject& desk = *scene->Find("Level2/Desk");
  EXPECT_FALSE(desk.activeSelf());
  Probe& p = *desk.GetComponent<Probe>();
  EXPECT_FALSE(p.enabled());
  EXPECT_EQ(p.label, "desk");
  EXPECT_EQ(p.number, 3);
  EXPECT_EQ(p.speed, 2.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.text, "Correct");
  EXPECT_THAT(p.items, ElementsAre(1, 2));
  // "Level2" written on a child is a path from the top of the scene, not one relative to Desk.
  EXPECT_EQ(p.target.Get(), &level);
  ASSERT_TRUE(p.other);
  EXPECT_EQ(p.other->number, 9);  // "#Type" picks that component, not the first probe
  // Built, not started: nothing ran yet.
  EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(SceneLoaderTest, BadSceneFilesAreRefusedWithErrorsThatSayWhere) {
  struct Case {
    const char* scene;
    const char* error;  // the whole message
  };
  // A message runs from the outside in: file, object path, then component and field or list entry.
  // The broken_prefab case names the prefab's file, where the mistake is, but the object path of
  // the instance in the scene.
  const Case cases[] = {
      {"unknown_component",
       "scenes/unknown_component.json: Desk/Check1: components[1]: unknown component type "
       "\"CheckPasenger\""},
      {"unknown_field", "scenes/unknown_field.json: Desk/Check1: Probe.nubmer: unknown field"},
      {"unknown_key", "scenes/unknown_key.json: Desk/Check1: unknown key \"activ\""},
      {"wrong_type",
       "scenes/wrong_type.json: Desk/Check1: Probe.number: expected an integer, found a string"},
      {"dangling_reference",
       "scenes/dangling_reference.json: Desk/Check1: Probe.target: no object at path "
       "\"Desk/Check2\""},
      {"missing_component",
       "scenes/missing_component.json: Desk/Check1: Probe.other: \"Desk\" has no Probe"},
      {"unknown_operation",
       "scenes/unknown_operation.json: Desk/Check1: Probe.events: call 0: unknown operation "
       "\"Probe.WrongDecison\""},
      {"wrong_argument",
       "scenes/wrong_argument.json: Desk/Check1: Probe.events: call 0: argument of SetActive must "
       "be bool, found a string"},
      {"missing_argument",
       "scenes/missing_argument.json: Desk/Check1: Probe.events: call 0: Probe.Add needs an "
       "argument (int)"},
      {"bad_override_path",
       "scenes/bad_override_path.json: Desk/Guard1: overrides[Helmet#Probe]: the prefab has no "
       "object \"Helmet\""},
      {"bad_override_enabled",
       "scenes/bad_override_enabled.json: Desk/Guard1/Hat: Probe.enabled: expected true or false, "
       "found a string"},
      {"broken_prefab", "prefabs/BrokenGuard.json: Desk/Guard1: Probe.nubmer: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // ElementsAre with one element also demands that there is no second message, so a mistake must
    // not set off follow-on errors.
    EXPECT_THAT(ErrorsOf(c.scene), ElementsAre(c.error));
  }
}

TEST_F(SceneLoaderTest, SyntaxErrorNamesTheFileLineAndColumn) {
  std::vector<std::string> errors = ErrorsOf("syntax_error");
  // Stops the test here if the list is empty, since errors[0] is read below.
  ASSERT_EQ(errors.size(), 1u);
  // Line 3 holds the missing comma; the column points into that line.
  EXPECT_THAT(errors[0], MatchesRegex("scenes/syntax_error\\.json:3:[0-9]+: syntax error: .*"));
  // Skips past ":3:" to the digits of the column; stoi stops at the colon after them, so
  // "...json:3:27: syntax error" gives 27.
  const int column = std::stoi(errors[0].substr(errors[0].find(":3:") + 3));
  EXPECT_GE(column, 22);
  EXPECT_LE(column, 35);
}

TEST_F(SceneLoaderTest, ASceneWithErrorsIsNotStarted) {
  Start(R"({"objects": [{"name": "Current", "components": [{"type": "Probe"}]}]})");
  // Empties the journal of what starting the scene wrote, so the Take below shows only what the
  // refused load caused.
  Take();
  EXPECT_FALSE(engine_->Scenes().LoadNow("unknown_field"));
  EXPECT_TRUE(
      Debug::Contains("scenes/unknown_field.json: Desk/Check1: Probe.nubmer: unknown field"));
  EXPECT_TRUE(Debug::Contains("Scene \"unknown_field\" was not loaded (1 error(s))"));
  EXPECT_NE(engine_->Find("Current"), nullptr);
  // An empty journal means that Current's probe was neither disabled nor destroyed, and that no
  // probe of the refused scene woke up.
  EXPECT_THAT(Take(), IsEmpty());
  // A name without a file fails the same way as a bad file: false, with the reason in the log.
  EXPECT_FALSE(engine_->Scenes().LoadNow("no_such_scene"));
  EXPECT_TRUE(Debug::ContainsFragment("scene \"no_such_scene\": no such scene"));
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverrides) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::Load(*engine_, "prefab_overrides", errors);
  ASSERT_THAT(errors, IsEmpty());
  ASSERT_NE(scene, nullptr);
  // Both guards are instances of one prefab in one scene, so a value or reference leaking from one
  // to the other shows up in the checks below.
  GameObject& g1 = *scene->Find("Desk/Guard1");
  GameObject& g2 = *scene->Find("Desk/Guard2");
  Probe& p1 = *g1.GetComponent<Probe>();
  Probe& p2 = *g2.GetComponent<Probe>();
  Probe& hat1 = *scene->Find("Desk/Guard1/Hat")->GetComponent<Probe>();
  Probe& hat2 = *scene->Find("Desk/Guard2/Hat")->GetComponent<Probe>();
  // The untouched instance is the prefab as written; its references stay inside the instance.
  EXPECT_EQ(g1.tag, "AI");
  EXPECT_EQ(p1.number, 1);
  EXPECT_TRUE(p1.enabled());
  EXPECT_EQ(hat1.text, "red");
  EXPECT_EQ(p1.target.Get(), &hat1.gameObject());
  EXPECT_EQ(p1.other.Get(), &hat1);
  // The other one: object keys, component fields and child objects overridden; references written
  // in the scene are scene paths.
  EXPECT_EQ(g2.tag, "Boss");
  EXPECT_NEAR(g2.transform().localPosition.x, 4, 1e-6);
  EXPECT_EQ(p2.number, 7);
  EXPECT_FALSE(p2.enabled());
  EXPECT_FALSE(hat2.gameObject().activeSelf());
  EXPECT_EQ(hat2.text, "blue");
  EXPECT_EQ(hat2.target.Get(), &g1);
  EXPECT_EQ(p2.target.Get(), &hat2.gameObject());
  EXPECT_NEAR(hat2.transform().localPosition.y, 1, 1e-6);
  // The prefab's own event list calls its own instance.
  p1.events.Invoke();
  p2.events.Invoke();
  // The probes stood at 1 and 7 and each list ran once. Had both lists been bound to the first
  // guard, the numbers would be 3 and 7.
  EXPECT_EQ(p1.number, 2);
  EXPECT_EQ(p2.number, 8);
}

TEST_F(SceneLoaderTest, APrefabReachesTheScenesObjectsByAPathFromTheTop) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::Load(*engine_, "prefab_scene_paths", errors);
  ASSERT_THAT(errors, IsEmpty());
  ASSERT_NE(scene, nullptr);
  Probe& stage = *scene->Find("Stage")->GetComponent<Probe>();
  EXPECT_EQ(stage.target.Get(), scene->Find("Lamp")) << "an object placed after the prefab";
  EXPECT_EQ(stage.other.Get(), scene->Find("Stage/Hat")->GetComponent<Probe>())
      << "paths without the leading slash stay inside the prefab";
  // Event calls can reach out of the prefab too: the list on Stage changes the probe on Counter,
  // an object of the scene.
  stage.events.Invoke();
  EXPECT_EQ(scene->Find("Counter")->GetComponent<Probe>()->number, 6);
}

TEST_F(SceneLoaderTest, ValidateAllReportsEveryBadFileAndNothingElse) {
  int checked = 0;
  std::vector<std::string> errors = SceneLoader::ValidateAll(*engine_, &checked);
  // A lower bound, so that adding a fixture file does not break the test.
  EXPECT_GE(checked, 15);
  for (const char* bad :
       {"scenes/syntax_error.json", "scenes/unknown_component.json", "scenes/unknown_field.json",
        "scenes/wrong_type.json", "scenes/dangling_reference.json", "scenes/unknown_operation.json",
        "scenes/wrong_argument.json", "prefabs/BrokenGuard.json"}) {
    bool found = false;
    // rfind from position 0 can match only at the start of the message, so a file counts as
    // reported only when the error is filed under it, not when it is merely mentioned.
    for (const std::string& e : errors) found = found || e.rfind(bad, 0) == 0;
    EXPECT_TRUE(found) << bad;
  }
  for (const std::string& e : errors) {
    EXPECT_THAT(e, ::testing::Not(HasSubstr("prefab_overrides.json")));
    // The directory is part of the text on purpose: "Guard.json" alone would also match the
    // messages about prefabs/BrokenGuard.json.
    EXPECT_THAT(e, ::testing::Not(HasSubstr("prefabs/Guard.json")));
  }
}

}  // namespace
}  // namespace cp::test
