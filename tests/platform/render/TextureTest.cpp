// Picture assets: sizes read from PNG headers (headless too), and nine-slice borders of sprites.
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/AssetDatabase.h"
#include "support/RenderFixture.h"

namespace cp {
namespace {

// No scene is started here: two of the tests need only an engine, and the third writes a scene of
// its own.
class TextureTest : public test::RenderFixture {};

TEST_F(TextureTest, SpritesKnowTheirSizeAndBorder) {
  StartEmpty();
  std::string error;
  auto panel = engine_->Assets().Load<Sprite>("sprites/ui/panel.png", error);
  ASSERT_NE(panel, nullptr) << error;
  EXPECT_EQ(panel->width, 96);
  EXPECT_EQ(panel->height, 96);
  EXPECT_TRUE(panel->HasBorder());
  EXPECT_EQ(panel->border[0], 28);
  auto icon = engine_->Assets().Load<Sprite>("sprites/icons/dog.png", error);
  ASSERT_NE(icon, nullptr) << error;
  EXPECT_EQ(icon->width, 128);
  EXPECT_FALSE(icon->HasBorder());
}

TEST_F(TextureTest, AMalformedBorderFileIsALoadError) {
  StartEmpty();
  // Only creates the path; the real picture copied over it leaves the border file as the one thing
  // wrong in the loads below.
  const std::string png = WriteTestAsset("b.png", "");
  std::filesystem::copy_file(
      std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "sprites/ui/circle.png", dir_.Path() / png,
      std::filesystem::copy_options::overwrite_existing);
  // In turn: too few numbers, a negative one, an unknown key and text that is not JSON.
  for (const char* bad :
       {R"({"border": [1, 2, 3]})", R"({"border": [1, 2, 3, -4]})", R"({"edge": 3})", "nonsense"}) {
    WriteTestAsset("b.sprite.json", bad);
    std::string error;
    EXPECT_EQ(engine_->Assets().Load<Sprite>(png, error), nullptr) << bad;
    EXPECT_NE(error.find("b.sprite.json"), std::string::npos) << error;
  }
  // The same path loads once its border file is right, so an earlier failure is not remembered.
  WriteTestAsset("b.sprite.json", R"({"border": [4, 5, 6, 7]})");
  std::string error;
  auto sprite = engine_->Assets().Load<Sprite>(png, error);
  ASSERT_NE(sprite, nullptr) << error;
  EXPECT_EQ(sprite->border[3], 7);
}

TEST_F(TextureTest, SpriteRenderersSizeTheirQuadByPixelsPerUnit) {
  WriteScene("S", R"({"objects": [{"name": "Sign", "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/icons/airplane.png", "pixelsPerUnit": 64}]}]})");
  Start("S");
  SpriteRenderer& sign = Get<SpriteRenderer>("Sign");
  // At 64 pixels a unit, a side of 2 units means a picture of 128 pixels.
  EXPECT_EQ(sign.Size(), (Vec2{2, 2}));
  // Without a sprite there is nothing to measure, so the size is zero rather than a fault.
  sign.SetSprite(nullptr);
  EXPECT_EQ(sign.Size(), (Vec2{0, 0}));
  int w = 0, h = 0;
  // A file that is not a PNG gives false, even though it holds text.
  EXPECT_FALSE(Texture::ReadPngSize(dir_.Path() / "scenes/S.json", w, h));
}

}  // namespace
}  // namespace cp
