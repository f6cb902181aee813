// Materials of mesh renderers: per-renderer copies made on first access, shared assets, slots,
// clones; and how scene data names meshes and material files.
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AssetDatabase.h"
#include "support/RenderFixture.h"

namespace cp {
namespace {

class RendererTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Left and Right use the same red material file, so a change made through one would show on
    // the other unless the renderer copies it first.
    WriteScene("Desk", R"({"objects": [
      {"name": "Left", "components": [{"type": "MeshRenderer", "mesh": "box",
        "materials": ["materials/coat_red.json", "materials/coat_green.json"]}]},
      {"name": "Right", "components": [{"type": "MeshRenderer", "mesh": "sphere",
        "materials": ["materials/coat_red.json"]}]},
      {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "capsule",
        "materials": ["materials/skin_light.json"]}]}]})");
    Start("Desk");
  }
  // Asking for the base class finds mesh and skinned mesh renderers alike.
  Renderer& At(const std::string& path) { return Get<Renderer>(path); }
  // Gives a pointer that does not own the material, or null if the load fails. The tests compare
  // addresses, which works because the renderers and this call get the same object for the same
  // path.
  const Material* Asset(const std::string& path) {
    std::string error;
    return engine_->Assets().Load<Material>(path, error).get();
  }
};

TEST_F(RendererTest, AChangeToOneRenderersMaterialShowsOnNoOtherRenderer) {
  Renderer& left = At("Left");
  Renderer& right = At("Right");
  const Material* red = Asset("materials/coat_red.json");
  ASSERT_EQ(left.sharedMaterial(), red);
  ASSERT_EQ(right.sharedMaterial(), red);

  // The first call to material swaps the asset in the slot for a copy that belongs to this
  // renderer; later calls return that copy.
  Material* own = left.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, red);
  EXPECT_EQ(left.material(), own) << "the copy is made once";
  EXPECT_EQ(left.sharedMaterial(), own) << "the slot now holds the renderer's copy";
  own->color = {0, 0, 1, 0.5f};
  EXPECT_EQ(right.sharedMaterial(), red);
  // The asset keeps the colour from its file after the copy has turned blue.
  EXPECT_EQ(red->color, (Color{0xC8 / 255.0f, 0x50 / 255.0f, 0x3C / 255.0f, 1}));

  // Putting the asset back: later changes go to a fresh copy again.
  left.SetSharedMaterial(red);
  EXPECT_EQ(left.sharedMaterial(), red);
  Material* second = left.material();
  EXPECT_NE(second, own);
  // The new copy is taken from the asset, so the blue given to the earlier copy is gone.
  EXPECT_EQ(second->color, red->color);
}

TEST_F(RendererTest, MaterialListGivesCopiesAndOneSlotChangesAlone) {
  Renderer& left = At("Left");
  const Material* green = Asset("materials/coat_green.json");
  // Copies every slot in one call, so slot 0 has its own material before slot 1 is replaced below.
  std::vector<Material*> copies = left.materials();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[1], green);
  EXPECT_EQ(copies[1]->color, green->color);

  const Material* blue = Asset("materials/uniform_blue.json");
  left.SetSharedMaterialAt(1, blue);
  EXPECT_EQ(left.sharedMaterials()[0].get(), copies[0]) << "the other slot keeps its copy";
  EXPECT_EQ(left.sharedMaterials()[1].get(), blue);
  // Two slots allow the indexes 0 and 1; 2 does not add a slot, and -1 does not count back from
  // the end.
  EXPECT_THROW(left.SetSharedMaterialAt(2, blue), ScriptFault);
  EXPECT_THROW(left.SetSharedMaterialAt(-1, blue), ScriptFault);

  // Replaces the whole list, here two slots by one, and stores the given asset itself without a
  // copy.
  left.SetMaterials({blue});
  ASSERT_EQ(left.sharedMaterials().size(), 1u);
  EXPECT_EQ(left.sharedMaterials()[0].get(), blue);
}

TEST_F(RendererTest, ACloneMakesItsOwnCopyOfAnInstancedMaterial) {
  Renderer& left = At("Left");
  // Left gets its copy before it is cloned; the clone then starts from the copy's green and not
  // from the red asset.
  left.material()->color = {0, 1, 0, 1};
  GameObject& clone = Instantiate(Find("Left"), {3, 0, 0}, Quat{});
  Renderer& copy = *clone.GetComponent<Renderer>();
  EXPECT_EQ(copy.sharedMaterial()->color, (Color{0, 1, 0, 1}));
  Material* own = copy.material();
  EXPECT_NE(own, left.material());
  own->color = {1, 1, 0, 1};
  EXPECT_EQ(left.material()->color, (Color{0, 1, 0, 1}));
}

TEST_F(RendererTest, SkinnedRenderersShareTheMaterialRulesAndTheSceneOperation) {
  Renderer& body = At("Body");
  EXPECT_NE(dynamic_cast<SkinnedMeshRenderer*>(&body), nullptr);
  EXPECT_EQ(body.mesh.kind, MeshRef::Kind::Capsule);
  // SetColor works on a copy as well, so the asset still has its file's red value, E8.
  body.SetColor({0.1f, 0.2f, 0.3f, 1});
  EXPECT_EQ(Asset("materials/skin_light.json")->color.r, 0xE8 / 255.0f);
  // The shared-material operation can be wired in scene data.
  const OpInfo* op = engine_->Registry().FindCall("SkinnedMeshRenderer.SetSharedMaterial");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->param, ParamKind::Asset);
}

TEST_F(RendererTest, SceneDataNamesPrimitivesOrModelFiles) {
  // mesh is raw JSON, quotes included, so that 3 can stand for a value of the wrong type. kind is
  // not looked at when loads is false.
  struct Case {
    const char* mesh;
    bool loads;
    MeshRef::Kind kind;
  };
  const Case cases[] = {
      {"\"box\"", true, MeshRef::Kind::Box},
      {"\"cylinder\"", true, MeshRef::Kind::Cylinder},
      {"\"plane\"", true, MeshRef::Kind::Plane},
      {"\"quad\"", true, MeshRef::Kind::Quad},
      // A model file is only checked when drawn: a missing one becomes a magenta placeholder.
      {"\"models/none.gltf\"", true, MeshRef::Kind::Model},
      {"\"cube\"", false, MeshRef::Kind::Box},
      {"\"models/plane.obj\"", false, MeshRef::Kind::Box},
      {"3", false, MeshRef::Kind::Box},
  };
  for (const Case& c : cases) {
    WriteScene(
        "Mesh",
        std::string(
            R"({"objects": [{"name": "M", "components": [{"type": "MeshRenderer", "mesh": )") +
            c.mesh + "}]}]}");
    // The scene is rewritten under one name each time round; clearing the log makes sure that the
    // message comes from this load.
    Debug::Clear();
    const bool loaded = engine_->Scenes().LoadNow("Mesh");
    EXPECT_EQ(loaded, c.loads) << c.mesh;
    if (loaded) {
      EXPECT_EQ(At("M").mesh.kind, c.kind) << c.mesh;
    } else {
      EXPECT_TRUE(Debug::ContainsFragment("MeshRenderer.mesh")) << c.mesh;
    }
  }
}

TEST_F(RendererTest, MaterialFilesReadColourTexturesAndFlags) {
  // The last colour byte is alpha: 80 is 128 / 255, about 0.5, so the material blends.
  const std::string ok = WriteTestAsset(
      "sign.json",
      R"({"color": "#2E9B5F80", "_MainTex": "textures/proto_grid.png", "unlit": true, "tiling": [2, 3]})");
  std::string error;
  auto m = engine_->Assets().Load<Material>(ok, error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_TRUE(m->unlit);
  EXPECT_TRUE(m->IsTransparent()) << "alpha below 1 blends";
  EXPECT_EQ(m->tiling, (Vec2{2, 3}));
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_EQ(m->mainTexture()->width, 256);
  EXPECT_FALSE(m->mainTexture()->missing);

  // A missing picture is not an error: it is logged by name and drawn magenta.
  Debug::Clear();
  auto gone = engine_->Assets().Load<Material>(
      WriteTestAsset("gone.json", R"({"_MainTex": "textures/gone.png"})"), error);
  ASSERT_NE(gone, nullptr) << error;
  ASSERT_NE(gone->mainTexture(), nullptr);
  EXPECT_TRUE(gone->mainTexture()->missing);
  EXPECT_TRUE(Debug::ContainsFragment("\"textures/gone.png\"")) << "the log names the file";

  // In turn: an unknown key, a colour that is not in a readable form, a texture of the wrong type
  // and a root that is not an object.
  for (const char* bad :
       {R"({"colour": "#FFFFFF"})", R"({"color": "red"})", R"({"_MainTex": 5})", "[1, 2]"}) {
    error.clear();
    EXPECT_EQ(engine_->Assets().Load<Material>(WriteTestAsset("bad.json", bad), error), nullptr)
        << bad;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cp
