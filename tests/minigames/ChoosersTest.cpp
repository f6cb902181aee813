// The style choosers: hair colour and nail design remember the last choice for the run, and a
// choice the lists do not have shows the first entry (with a log line) and is not remembered;
// a second hair style chosen quickly replaces the first on both models.
#include <string>

#include "minigames/ChangeHair.h"
#include "minigames/Clothes.h"
#include "minigames/NailDesignCheck.h"
#include "minigames/NailDesingSelect.h"
#include "minigames/SelectHairColor.h"
#include "mission/LevelScriptFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"

namespace cp::test {
namespace {

// Hair starts hidden and the brush locked, so the test can see a choice change both. The three
// material lists run in parallel, 0 dark and 1 blond, which lets one expected path serve the hair,
// the bowl and the model.
const std::string kDye = R"(
  {"name": "Hair", "active": false, "components": [{"type": "MeshRenderer", "mesh": "box"}]},
  {"name": "Bowl", "components": [{"type": "MeshRenderer", "mesh": "box"}]},
  {"name": "Help"},
  {"name": "Model", "components": [{"type": "SkinnedMeshRenderer", "mesh": "box"}]},
  {"name": "Brush", "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
  {"name": "Panel", "components": [{"type": "SelectHairColor", "Hair": "Hair", "BowlColor": "Bowl",
    "Help": "Help", "TimeLineModel": "Model", "BrushBtn": "Brush",
    "HairMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"],
    "BowlColorMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"],
    "TimeLineModelHairColorMaterial": ["materials/hair_dark.json", "materials/hair_blond.json"]}]})";

// A design's index is its child's position under each hand and also its position in NailMaterial.
// There are two designs, so 0 and 1 are the valid indexes. The chooser and the component that
// paints the nails sit on the same object.
const std::string kNails = R"(
  {"name": "Left", "children": [{"name": "D0", "active": false}, {"name": "D1", "active": false}]},
  {"name": "Right", "children": [{"name": "D0", "active": false}, {"name": "D1", "active": false}]},
  {"name": "Nail", "components": [{"type": "MeshRenderer", "mesh": "box"}]},
  {"name": "Salon", "components": [{"type": "NailDesingSelect", "DesignLeft": "Left",
    "DesignRight": "Right"}, {"type": "NailDesignCheck", "Nails": ["Nail"],
    "NailMaterial": ["materials/coat_red.json", "materials/coat_teal.json"]}]})";

class ChoosersTest : public LevelPlayFixture {
 protected:
  // Gives the path of the material on the object, whichever of the two renderer kinds it carries:
  // the hair, bowl and nail use a MeshRenderer, the dyed model a skinned one. No renderer or no
  // material gives an empty string.
  std::string Shown(const std::string& path) {
    const GameObject& o = Find(path);
    const Renderer* r = o.GetComponent<MeshRenderer>();
    if (!r) r = o.GetComponent<SkinnedMeshRenderer>();
    return r && r->sharedMaterial() ? r->sharedMaterial()->path : "";
  }
};

TEST_F(ChoosersTest, AHairColourOutsideTheListsShowsTheFirstAndIsNotRemembered) {
  // With two entries in each list, 2 is the first index past the end and -1 the last one before
  // the start. Both show entry 0.
  struct Case {
    int index;
    const char* shown;
    int remembered;
    bool logged;
  } cases[] = {{1, "materials/hair_blond.json", 1, false},
               {0, "materials/hair_dark.json", 0, false},
               {2, "materials/hair_dark.json", 5, true},
               {-1, "materials/hair_dark.json", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Play(kDye);
    // 5 is neither a valid index nor the fallback 0, so finding it unchanged afterwards proves
    // that a rejected choice wrote nothing, not even the 0 it showed.
    SelectHairColor::Index = 5;  // an earlier choice of the run
    Get<SelectHairColor>("Panel").Selectdesign(c.index);
    for (const char* part : {"Hair", "Bowl", "Model"}) EXPECT_EQ(Shown(part), c.shown) << part;
    EXPECT_TRUE(Find("Hair").activeSelf());
    EXPECT_FALSE(Find("Help").activeSelf());
    EXPECT_TRUE(Get<Button>("Brush").interactable) << "the brush is unlocked";
    // A valid choice must be stored as it is; a rejected one must leave the earlier 5.
    EXPECT_EQ(SelectHairColor::Index, c.index >= 0 && c.index < 2 ? c.index : c.remembered);
    EXPECT_EQ(LogLines("no colour").size(), c.logged ? 1u : 0u);
    EXPECT_EQ(Faults(), Lines{});
  }
  // The index is static and outlives the scene, so it is put back for the tests that follow.
  SelectHairColor::Index = 0;
}

TEST_F(ChoosersTest, ANailDesignShowsOnBothHandsAndPaintsTheNails) {
  struct Case {
    int index;
    bool shown;  // design 1 appears on both hands
    int remembered;
    const char* paint;
  } cases[] = {{1, true, 1, "materials/coat_teal.json"},
               {2, false, 0, "materials/coat_red.json"},
               {-4, false, 0, "materials/coat_red.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Play(kNails);
    // The first case leaves 1 behind. Without this reset the rejected 2 would find that 1 still
    // remembered and the nail would be painted teal.
    NailDesingSelect::Index = 0;
    Get<NailDesingSelect>("Salon").Selectdesign(c.index);
    EXPECT_EQ(Find("Left/D1").activeSelf(), c.shown);
    EXPECT_EQ(Find("Right/D1").activeSelf(), c.shown);
    EXPECT_EQ(NailDesingSelect::Index, c.remembered);
    // Takes no index: it paints by the one Selectdesign remembered, so 1 gives teal, while a
    // rejected 2 leaves 0 and gives red.
    Get<NailDesignCheck>("Salon").GetMaterialChange();
    EXPECT_EQ(Shown("Nail"), c.paint);
    EXPECT_EQ(Faults(), Lines{});
  }
  // A remembered design the materials do not have paints design 0 and says so.
  NailDesingSelect::Index = 7;
  // The 7 was written straight into the static, past the check in Selectdesign, so here the
  // painting itself has to cope with an index its two materials lack.
  Get<NailDesignCheck>("Salon").GetMaterialChange();
  EXPECT_EQ(Shown("Nail"), "materials/coat_red.json");
  EXPECT_EQ(LogLines("no design 7").size(), 1u);
  NailDesingSelect::Index = 0;
}

TEST_F(ChoosersTest, ASecondStyleWithinASecondReplacesTheFirstOnBothModels) {
  Play(R"(
    {"name": "Hearts", "active": false, "components": [{"type": "ParticleSystem"}]},
    {"name": "Shine", "active": false, "components": [{"type": "ParticleSystem"}]},
    {"name": "Ok", "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "Salon", "children": [{"name": "H0"}, {"name": "H1", "active": false},
      {"name": "H2", "active": false}]},
    {"name": "Own", "children": [{"name": "H0", "active": false}, {"name": "H1", "active": false},
      {"name": "H2", "active": false}]},
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "Chair", "components": [{"type": "ChangeHair", "HeartParticle": "Hearts",
      "ShineParticle": "Shine", "SelectBtn": "Ok", "Hairs": ["Salon/H0", "Salon/H1", "Salon/H2"],
      "ModelHair": ["Own/H0", "Own/H1", "Own/H2"],
      "SelecedHairEvent": [{"target": "Rec", "call": "Recorder.Mark", "arg": "styled"}]}]})");
  ChangeHair& hair = Get<ChangeHair>("Chair");
  hair.changeHair(1);
  EXPECT_TRUE(Find("Hearts").activeSelf());
  // Half a second in, the first style is still pending when the second is asked for.
  Run(0.5);
  hair.changeHair(2);
  // 1.5 s after the first call and 1 s after the second: long enough for both changes, had the
  // first one survived.
  Run(1);
  EXPECT_FALSE(Find("Salon/H1").activeSelf());
  // Each style on the Own model starts hidden, so H1 being off here fits a first change that was
  // dropped.
  EXPECT_FALSE(Find("Own/H1").activeSelf()) << "the first change never happened";
  EXPECT_TRUE(Find("Salon/H2").activeSelf());
  EXPECT_TRUE(Find("Own/H2").activeSelf());
  EXPECT_FALSE(Find("Salon/H0").activeSelf());
  EXPECT_FALSE(Get<Button>("Ok").interactable);
  // 2.25 s after the second choice; at 1 s the button was still locked.
  Run(1.25);
  EXPECT_TRUE(Get<Button>("Ok").interactable) << "the style can be confirmed";
  EXPECT_FALSE(Find("Hearts").activeSelf());
  hair.SelectHair();
  Run(2);
  EXPECT_TRUE(Find("UI/Fade").activeSelf());
  // The fade is already up, but the event has not been sent 2 s after the confirmation. It arrives
  // within the next 0.8125 s.
  EXPECT_EQ(TakeMarks(), Lines{});
  Run(0.8125);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec styled"}));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ChoosersTest, AnOutfitPutOnAndTakenOffInTheSameListEndsOff) {
  // Cap is in both lists and starts hidden. It can end hidden only if ClothesFalse is applied
  // after ClothesActive; Coat and Pyjamas show that each list also works by itself.
  Play(R"({"name": "Coat", "active": false}, {"name": "Pyjamas"}, {"name": "Cap", "active": false},
    {"name": "Wardrobe", "components": [{"type": "Clothes", "ClothesActive": ["Coat", "Cap"],
      "ClothesFalse": ["Pyjamas", "Cap"]}]})");
  Get<Clothes>("Wardrobe").ClothesActiveFalse();
  EXPECT_TRUE(Find("Coat").activeSelf());
  EXPECT_FALSE(Find("Pyjamas").activeSelf());
  EXPECT_FALSE(Find("Cap").activeSelf());
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
