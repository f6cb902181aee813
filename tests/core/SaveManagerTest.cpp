/*
 * Checks how the save manager registers itself as the shared instance: the first live one wins, a
 * reloaded scene brings its own, and with none the access is null. The tests load small scenes and
 * compare the instance with the component found in the scene.
 */
#include "core/SaveManager.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/GameFixture.h"

namespace cp {
namespace {

class SaveManagerTest : public test::GameFixture {};

TEST_F(SaveManagerTest, FirstLiveInstanceRegistersAndASecondDoesNotReplaceIt) {
  WriteScene("Two", R"({"objects": [
    {"name": "A", "components": [{"type": "SaveManager"}]},
    {"name": "B", "components": [{"type": "SaveManager"}]}]})");
  Start("Two");
  ASSERT_TRUE(SaveManager::Instance());
  EXPECT_EQ(&SaveManager::Instance()->gameObject(), &Find("A"));
  // The second stays in the scene: it is neither registered nor removed.
  Frame();
  EXPECT_NE(Find("B").GetComponent<SaveManager>(), nullptr);
}

TEST_F(SaveManagerTest, AReloadedSceneRegistersItsOwnInstance) {
  WriteScene("Level",
             R"({"objects": [{"name": "Save", "components": [{"type": "SaveManager"}]}]})");
  Start("Level");
  SaveManager* first = SaveManager::Instance().Get();
  ASSERT_NE(first, nullptr);
  engine_->Scenes().Request("Level");
  // The scene change is requested, not immediate; two frames are run so that the new scene is in
  // place.
  Frame();
  Frame();
  ASSERT_TRUE(SaveManager::Instance());
  // Compared with the component now in the scene and not with the old pointer, whose object went
  // with the old scene.
  EXPECT_EQ(SaveManager::Instance().Get(), Find("Save").GetComponent<SaveManager>());
  SaveManager::Instance()->Activity(6);
  EXPECT_EQ(SaveManager::Instance()->Activity(), 6);
}

TEST_F(SaveManagerTest, NoInstanceReadsNullAndCheckedAccessFaults) {
  WriteScene("Empty", R"({"objects": []})");
  Start("Empty");
  EXPECT_FALSE(SaveManager::Instance());
  // The null instance raises a ScriptFault on access, so a missing manager does not become a wild
  // read.
  EXPECT_THROW(SaveManager::Instance()->Init(), ScriptFault);
}

}  // namespace
}  // namespace cp
