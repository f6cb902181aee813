// The sniffer-dog chooser: the arrows glide the chooser's camera between three dogs within 0..2,
// and Select turns the dog looked at into the controllable "Player", stores the choice, hides the
// panel, and after the bark and the fade hands the follow camera to the dog. A dog model with
// DogCharacterTexture wears the saved dog's coat, coat 0 for a choice it has no coat for.
#include "menus/DogSelection.h"

#include "core/PlayerPrefsManager.h"
#include "menus/DogCharacterTexture.h"
#include "mission/LevelScriptFixture.h"
#include "mission/MoveCamera.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/packages/FreeLookCamera.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"

namespace cp::test {
namespace {

// Builds the scene text of one dog at x = 40 + 2i, so the three stand at 40, 42 and 44. The body
// starts kinematic and the input and marker start disabled, the opposite of what Select must
// leave, so each change shows in the test.
std::string Dog(int i, const std::string& controller) {
  const std::string n = std::to_string(i);
  return R"({"name": "K)" + n + R"(", "position": [)" + std::to_string(40 + 2 * i) +
         R"(, 0, 0], "components": [
      {"type": "Animator", "runtimeAnimatorController": ")" +
         controller + R"("},
      {"type": "Rigidbody", "isKinematic": true}, {"type": "ThirdPersonCharacter"},
      {"type": "ThirdPersonUserInput", "enabled": false},
      {"type": "NavigationMarker", "enabled": false}]})";
}

class DogSelectionTest : public LevelPlayFixture {
 protected:
  // With an empty chooserParent the chooser is a root object; with "Panel" it becomes the panel's
  // last child. Any other value would leave it out of the scene, and Chooser() would have nothing
  // to find.
  void Open(const std::string& chooserParent = "") {
    const std::string dog = WriteTestAsset("animators/Dog.json", R"({"layers": [
      {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "loop": true,
       "duration": 1}, {"name": "Barking", "duration": 1}]}]})");
    const std::string chooser = R"({"name": "Chooser", "components": [{"type": "AudioSource"},
        {"type": "DogSelection", "Left": "Panel/Left#Button", "Right": "Panel/Right#Button",
         "Select": "Panel/Select#Button", "EventTime": 0.5, "audioClip": "sounds/confirm.wav",
         "Dogs": ["K0", "K1", "K2"], "Particles": ["Fx/P0", "Fx/P1", "Fx/P2"],
         "movecamera": "Glide", "Views": ["Views/V0", "Views/V1", "Views/V2"],
         "DogSelectionPanel": "Panel", "freecamera": "Rig#FreeLookCamera",
         "SelectDogEvents": [)" +
                                MarkCall("Rec", "handed over") + "]}]}";
    // Left starts hidden, as nothing lies before dog 0, and brings a handler of its own from the
    // scene. A press on it therefore leaves a mark that does not depend on what the chooser adds.
    const std::string panel = R"({"name": "Panel", "children": [
        {"name": "Left", "active": false, "components": [{"type": "Image"}, {"type": "Button",
          "onClick": [)" + MarkCall("Rec", "left wired") +
                              R"(]}]},
        {"name": "Right", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Select", "components": [{"type": "Image"}, {"type": "Button"}]})" +
                              (chooserParent == "Panel" ? ", " + chooser : "") + "]}";
    Play(R"({"name": "Rec", "components": [{"type": "Recorder"}]},
      )" +
         Dog(0, dog) + "," + Dog(1, dog) + "," + Dog(2, dog) + "," + panel + "," +
         (chooserParent.empty() ? chooser + "," : "") + R"(
      {"name": "Fx", "children": [
        {"name": "P0", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "P1", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "P2", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
      {"name": "Glide", "components": [{"type": "MoveCamera", "trasitionSpeed": 4}]},
      {"name": "Views", "children": [{"name": "V0"}, {"name": "V1"}, {"name": "V2"}]},
      {"name": "Rig", "components": [{"type": "FreeLookCamera", "autoTargetPlayer": false}]})");
    // Marks made while the scene starts are dropped here, so later checks see just those the test
    // itself caused.
    Frames(2);
    TakeMarks();
  }
  DogSelection& Chooser() { return Get<DogSelection>("Chooser"); }
  // Invokes the handlers directly rather than clicking, which lets a test press Left while it is
  // hidden at dog 0.
  void Press(const std::string& button) { Get<Button>("Panel/" + button).onClick.Invoke(); }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  // The view the camera is heading for, not where it is now, so it can be checked straight after a
  // press.
  Transform* Glide() { return Get<MoveCamera>("Glide").currentview.Get(); }
};

TEST_F(DogSelectionTest, TheArrowsBrowseWithinTheThreeDogs) {
  Open();
  struct Step {
    const char* press;
    int index;
    bool left, right;
  } steps[] = {
      {"Left", 0, false, true},  // at dog 0 only the scene's own handler runs
      {"Right", 1, true, true}, {"Right", 2, true, false}, {"Right", 2, true, false},
      {"Left", 1, true, true},  {"Left", 0, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.press) + " to " + std::to_string(s.index));
    Press(s.press);
    EXPECT_EQ(Chooser().chIndex, s.index);
    EXPECT_EQ(Shown("Panel/Left"), s.left);
    EXPECT_EQ(Shown("Panel/Right"), s.right);
    // Rows that end at dog 0 are passed over. In the first of them the index does not change, so
    // there is no new view to expect.
    if (s.index > 0 || s.left) {
      EXPECT_EQ(Glide(), &Find("Views/V" + std::to_string(s.index)).transform());
    }
  }
  // The table presses Left three times, in its first and last two rows. Right has no scene handler
  // and leaves no mark.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec left wired", "Rec left wired", "Rec left wired"}))
      << "the scene's handler stays beside the chooser's";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DogSelectionTest, SelectMakesTheDogLookedAtThePlayerAndHandsItTheCameraAfterTheFade) {
  for (int chosen : {0, 1, 2}) {
    SCOPED_TRACE("dog " + std::to_string(chosen));
    Open();
    // Browsing starts at dog 0, so the number of Right presses equals the index reached: dog 2
    // takes two.
    for (int i = 0; i < chosen; ++i) Press("Right");
    Press("Select");
    const std::string dog = "K" + std::to_string(chosen);
    EXPECT_EQ(PlayerPrefsManager::DogPref(), chosen);
    EXPECT_EQ(Get<Animator>(dog).GetCurrentStateName(0), "Barking");
    EXPECT_FALSE(Get<Rigidbody>(dog).isKinematic);
    EXPECT_TRUE(Get<ThirdPersonUserInput>(dog).enabled());
    EXPECT_TRUE(Get<NavigationMarker>(dog).enabled());
    EXPECT_EQ(Find(dog).tag, "Player");
    for (int other = 0; other < 3; ++other)
      if (other != chosen) {
        EXPECT_EQ(Find("K" + std::to_string(other)).tag, "Untagged");
      }
    EXPECT_FALSE(Shown("Panel"));
    // The fade has to start between 1.2 s and 1.3 s after Select, and the handover has to follow
    // by 1.8 s. A step of 1/64 s is exact in binary, so adding up frames brings no rounding error
    // near these limits.
    Run(1.2, 1.0 / 64);
    EXPECT_FALSE(Shown("UI/Fade")) << "the bark comes first";
    Run(0.1, 1.0 / 64);
    EXPECT_TRUE(Shown("UI/Fade"));
    EXPECT_EQ(TakeMarks(), Lines{});
    Run(0.5, 1.0 / 64);
    EXPECT_EQ(TakeMarks(), Lines{"Rec handed over"});
    EXPECT_EQ(Get<FreeLookCamera>("Rig").Target.Get(), &Find(dog).transform());
    EXPECT_EQ(Faults(), Lines{});
  }
}

// Select hides the panel, and a chooser below it would go inactive with it while the fade and the
// handover are still to come. The scene is therefore reported as it opens, once, before any button
// is pressed.
TEST_F(DogSelectionTest, AChooserUnderItsOwnPanelIsASceneDataError) {
  Open("Panel");
  EXPECT_EQ(LogLines("holds the chooser itself").size(), 1u);
}

class DogCharacterTextureTest : public LevelPlayFixture {};

TEST_F(DogCharacterTextureTest, TheModelWearsTheSavedCoatOrCoatZero) {
  struct Case {
    const char* name;
    bool saved;
    int dog;
    const char* coat;
  } cases[] = {{"no choice yet", false, 0, "textures/dog_coat_brown.png"},
               {"dog 2", true, 2, "textures/dog_coat_golden.png"},
               {"dog 7 (edited)", true, 7, "textures/dog_coat_brown.png"},
               {"dog -1 (edited)", true, -1, "textures/dog_coat_brown.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model starts inactive so that the store can be prepared first; the texture component
    // then starts with those values when the model is switched on.
    Play(R"({"name": "K9", "active": false, "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "box", "materials": ["materials/dog_tan.json"]},
        {"type": "DogCharacterTexture", "meshRender": "K9#SkinnedMeshRenderer", "albedoTexture": [
          "textures/dog_coat_brown.png", "textures/dog_coat_black.png",
          "textures/dog_coat_golden.png"]}]})");
    // Wiping the store gives the first row a truly absent choice and keeps one row's value from
    // reaching the next.
    PlayerPrefs::DeleteAll();
    if (c.saved) PlayerPrefsManager::DogPref(c.dog);
    Find("K9").SetActive(true);
    Frames(2);
    const Texture* worn = Get<SkinnedMeshRenderer>("K9").material()->mainTexture();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->path, c.coat);
    if (c.saved) {
      EXPECT_EQ(PlayerPrefsManager::DogPref(), c.dog) << "the store is left as it is";
    }
    // A missing choice falls back to coat 0 silently. A saved index outside the three coats, 7 or
    // -1 here, falls back too but logs one line.
    EXPECT_EQ(LogLines("no texture for dog").size(), (c.saved && c.dog != 2) ? 1u : 0u);
    // Coat 1 exists and differs from the coats worn in these rows, so a model that read the store
    // again would change its texture.
    PlayerPrefsManager::DogPref(1);
    Frames(2);
    EXPECT_EQ(Get<SkinnedMeshRenderer>("K9").material()->mainTexture(), worn)
        << "a later choice does not change a model that has taken its coat";
  }
}

}  // namespace
}  // namespace cp::test
