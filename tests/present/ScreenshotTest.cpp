// What the player sees: render known scenes offscreen and check the pixels that matter.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Light.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "present/PresentFixture.h"

namespace cp {
namespace {

using test::kStage;

class ScreenshotTest : public test::PresentFixture {};

constexpr Color kBackdrop{0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1};

TEST_F(ScreenshotTest, ABoxIsDrawnWhereTheCameraSeesItInItsMaterialsColour) {
  WriteTestAsset("red.json", R"({"color": "#FF0000"})");
  Show("Box", std::string(R"({"objects": [)") + kStage + R"(,
    {"name": "RedBox", "position": [-2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "box",
      "materials": ["test/red.json"]}]},
    {"name": "BlueBall", "position": [2.5, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "sphere",
      "materials": ["materials/coat_teal.json"]}]}]})");
  const Color red = At(ScreenOf({-2, 0, 0}));
  EXPECT_GT(red.r, 0.45f) << Keep("box");
  EXPECT_LT(red.g, 0.2f) << Keep("box");
  EXPECT_LT(red.b, 0.2f) << Keep("box");
  const Color teal = At(ScreenOf({2.5f, 1, 0}));
  EXPECT_GT(teal.g, teal.r + 0.1f) << Keep("box");
  EXPECT_TRUE(Near(At(ScreenOf({0, 2.5f, 0})), kBackdrop, 0.02f)) << "nothing between them";
  EXPECT_TRUE(Near(At({5, 5}), kBackdrop, 0.02f));

  // Hiding the box shows the backdrop in its place; the draw calls fall.
  const int before = presenter_->drawCalls();
  Find("RedBox").SetActive(false);
  Frame();
  image_ = presenter_->ReadPixels();
  EXPECT_TRUE(Near(At(ScreenOf({-2, 0, 0})), kBackdrop, 0.02f));
  EXPECT_LT(presenter_->drawCalls(), before);
}

TEST_F(ScreenshotTest, ButtonTextIsDrawnAndAPanelAtAlphaZeroIsNot) {
  const std::string ui = std::string(R"({"objects": [)") + kStage + R"(,
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [
      {"name": "Play", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 150], "sizeDelta": [400, 160]},
         {"type": "Image", "sprite": "sprites/ui/button.png", "color": "#FFFFFF"}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "PLAY", "fontSize": 80, "color": "#000000", "alignment": "MiddleCenter"}]}]},
      {"name": "Panel", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [300, 200]},
         {"type": "CanvasGroup", "alpha": 0}, {"type": "Image", "color": "#00FF00"}]}]}]})";
  Show("Menu", ui);
  const Rect outline = RectOf("Canvas/Play");
  // 1280×720 reference on a 640×360 window: everything at half size.
  EXPECT_NEAR(outline.width, 200, 0.5f);
  EXPECT_NEAR(outline.height, 80, 0.5f);
  // Inside the rounded corners and the lip, the face is white wherever there is no letter.
  const Rect button{outline.x + 14, outline.y + 14, outline.width - 28, outline.height - 28};
  const int dark = CountNear(button, {0, 0, 0, 1}, 0.15f);
  const int white = CountNear(button, {1, 1, 1, 1}, 0.05f);
  EXPECT_GT(dark, 400) << "the letters of PLAY " << Keep("menu");
  EXPECT_GT(white, dark) << "on a white face " << Keep("menu");
  const Rect panel = RectOf("Canvas/Panel");
  EXPECT_EQ(CountNear(panel, {0, 1, 0, 1}), 0) << Keep("menu");

  // The same panel at full alpha covers its rectangle; the empty label leaves the face plain.
  Get<CanvasGroup>("Canvas/Panel").alpha = 1;
  Get<Text>("Canvas/Play/Label").text = "";
  Frame();
  image_ = presenter_->ReadPixels();
  EXPECT_GT(CountNear(panel, {0, 1, 0, 1}), static_cast<int>(panel.width * panel.height * 0.95f));
  EXPECT_EQ(CountNear(button, {0, 0, 0, 1}, 0.15f), 0) << Keep("menu2");
}

// Black letters on a white canvas-wide backdrop: each label, however its button is scaled or
// however long its text, is one line of whole words drawn inside its own rectangle.
TEST_F(ScreenshotTest, LabelsKeepTheirLinesWhileScaledAndStayInsideTheirRectangle) {
  struct Case {
    const char* name;
    const char* text;
    float scale;     // the button's animated scale
    float wideness;  // the letters' width over their height is at least this: one line
  } cases[] = {
      {"a button growing in", "ACCEPT", 0.3f, 3},
      {"a button at rest", "ACCEPT", 1, 3},
      {"too long: shrunk onto two lines", "Passport control desk", 1, 1},
      {"one word too long even shrunk: cut", "Supercalifragilistic", 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(
        "Label",
        std::string(R"({"objects": [)") + kStage + R"(,
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
       "children": [
        {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "color": "#FFFFFF"}]},
        {"name": "Button", "scale": [)" +
            std::to_string(c.scale) + ", " + std::to_string(c.scale) + R"(, 1], "components": [
           {"type": "RectTransform", "sizeDelta": [400, 160]}],
         "children": [{"name": "Label", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "text": ")" +
            c.text +
            R"(", "fontSize": 80, "color": "#000000", "alignment": "MiddleCenter", "font": "fonts/Inter-Bold.otf"}]}]}]}]})");
    const Rect label = RectOf("Canvas/Button/Label");
    const Rect screen{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (!Near(At(p), {0, 0, 0, 1}, 0.3f)) continue;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
        y1 = std::max(y1, p.y);
        if (!Rect{label.x - 1, label.y - 1, label.width + 2, label.height + 2}.Contains(p))
          ++outside;
      }
    ASSERT_GE(x1, x0) << "no letters " << Keep("label");
    EXPECT_EQ(outside, 0) << "letters outside the label's rectangle " << Keep("label");
    EXPECT_GE((x1 - x0 + 1) / (y1 - y0 + 1), c.wideness) << "more than one line " << Keep("label");
    EXPECT_TRUE(screen.Contains({x0, y0}) && screen.Contains({x1, y1}));
  }
}

TEST_F(ScreenshotTest, LayoutFollowsTheWindowSize) {
  const std::string ui = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [{"name": "Corner", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [256, 128]},
       {"type": "Image", "color": "#FF8000"}]}]}]})";
  Show("Corner", ui);
  const Color orange{1, 0x80 / 255.0f, 0, 1};
  struct Case {
    int width, height;
  };
  // (SDL's offscreen surface keeps the size it was made with, so the cases stay within it.)
  for (const Case c : {Case{640, 360}, Case{320, 180}, Case{400, 300}, Case{600, 200}}) {
    presenter_->Resize(c.width, c.height);
    Frame();
    image_ = presenter_->ReadPixels();
    ASSERT_EQ(image_.width, c.width);
    const Rect r = RectOf("Canvas/Corner");
    const float scale = static_cast<float>(c.width) / 1280.0f;
    EXPECT_NEAR(r.width, 256 * scale, 1) << c.width;
    EXPECT_NEAR(r.xMax(), c.width, 1) << "anchored to the right edge at " << c.width;
    EXPECT_NEAR(r.y, 0, 1);
    EXPECT_TRUE(Near(At({c.width - 3.0f, 3}), orange)) << Keep("corner");
    EXPECT_FALSE(Near(At({c.width - 5 - 256 * scale, 3}), orange)) << Keep("corner");
  }
}

TEST_F(ScreenshotTest, MissingFilesShowMagentaAndNameTheFile) {
  const Color magenta{1, 0, 1, 1};
  struct Case {
    const char* what;
    std::string object;  // one scene object
    std::string logged;  // a fragment of the log line
    bool ui;
  };
  const Case cases[] = {
      {"model",
       R"({"name": "X", "components": [{"type": "MeshRenderer", "mesh": "models/gone.gltf"}]})",
       "\"models/gone.gltf\"", false},
      {"texture",
       R"({"name": "X", "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["test/gone_tex.json"]}]})",
       "\"textures/gone.png\"", false},
      {"font",
       R"({"name": "C", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [{"name": "X",
          "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                         {"type": "Text", "text": "hello", "fontSize": 60, "font": "test/gone.ttf"}]}]})",
       "\"test/gone.ttf\"", true},
  };
  WriteTestAsset("gone_tex.json", R"({"_MainTex": "textures/gone.png"})");
  WriteTestAsset("gone.ttf", "not a font");
  for (const Case& c : cases) {
    Debug::Clear();
    Show(std::string("Missing_") + c.what,
         std::string(R"({"objects": [)") + kStage + "," + c.object + "]}");
    EXPECT_TRUE(Debug::ContainsFragment(c.logged)) << c.what;
    const Vec2 where = c.ui ? RectOf("C/X").center() : ScreenOf({0, 0, 0});
    EXPECT_TRUE(Near(At(where), magenta, 0.1f)) << c.what << " " << Keep(c.what);
  }
}

TEST_F(ScreenshotTest, TransparentThingsBlendOverWhatIsBehindThem) {
  WriteTestAsset("red.json", R"({"color": "#FF0000", "unlit": true})");
  WriteTestAsset("veil.json", R"({"color": "#0000FF80", "unlit": true})");
  Show("Veil", std::string(R"({"objects": [)") + kStage + R"(,
    {"name": "Back", "position": [0, 0, 3], "scale": [6, 6, 0.1], "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["test/red.json"]}]},
    {"name": "Veil", "position": [0, 0, -1], "scale": [2, 2, 0.1], "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["test/veil.json"]}]}]})");
  const Color mixed = At(ScreenOf({0, 0, -1}));
  EXPECT_NEAR(mixed.r, 0.5f, 0.06f) << Keep("veil");
  EXPECT_NEAR(mixed.b, 0.5f, 0.06f) << Keep("veil");
  EXPECT_TRUE(Near(At(ScreenOf({2, 2, 3})), {1, 0, 0, 1}, 0.02f))
      << "outside the veil: the red wall";
}

TEST_F(ScreenshotTest, ACamerasFillLightBrightensWhatFacesItWhenTheSunIsBehind) {
  // A grey head lit from behind: its side towards the camera gets only the shade's ambient light
  // unless the camera brings a fill light of its own. The fill never reaches the sunlit back.
  WriteTestAsset("skin.json", R"({"color": "#C8C8C8"})");
  struct Case {
    const char* name;
    const char* fill;
    float least, most;  // brightness (red channel) of the face's centre
  } cases[] = {{"no fill: the shade only", "#000000", 0.0f, 0.36f},
               {"a soft fill", "#606060", 0.5f, 0.85f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show("Fill", std::string(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -4], "components": [{"type": "Camera",
        "clearFlags": "solid", "backgroundColor": "#202020", "fillLight": ")") +
                     c.fill + R"("}]},
      {"name": "Sun", "rotation": [30, 180, 0], "components": [{"type": "Light", "shadows": false}]},
      {"name": "Head", "components": [{"type": "MeshRenderer", "mesh": "sphere",
        "materials": ["test/skin.json"]}]}]})");
    const Color face = At(ScreenOf({0, 0, -0.5f}));
    EXPECT_GE(face.r, c.least) << Keep("fill");
    EXPECT_LE(face.r, c.most) << Keep("fill");
  }
  EXPECT_EQ(Faults(), test::Lines{});
}

// The sun's shadow map covers 50 units around what the camera looks at: a tall box darkens the
// ground on its far side from the sun, and ground beyond the map's side is lit like open ground,
// even where a low wall lies across that side of the map.
TEST_F(ScreenshotTest, ATallBoxShadowsTheGroundAndGroundBeyondTheShadowMapIsLit) {
  WriteTestAsset("ground.json", R"({"color": "#C0C0C0"})");
  Show("Shadow", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 12, -14], "rotation": [40, 0, 0],
     "components": [{"type": "Camera", "clearFlags": "solid", "backgroundColor": "#202020"}]},
    {"name": "Sun", "rotation": [60, 180, 0], "components": [{"type": "Light", "shadows": true}]},
    {"name": "Ground", "position": [0, -0.05, 0], "scale": [200, 0.1, 200],
     "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["test/ground.json"]}]},
    {"name": "Post", "position": [0, 1.5, 0], "scale": [1, 3, 1],
     "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["test/ground.json"]}]},
    {"name": "Wall", "position": [25, 1, 30], "scale": [4, 2, 60],
     "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["test/ground.json"]}]}]})");
  const Color open = At(ScreenOf({3, 0, -1.5f}));
  const Color shaded = At(ScreenOf({0, 0, -1.5f}));
  const Color far = At(ScreenOf({38, 0, 26}));  // beyond the wall, where no shadow falls
  EXPECT_GT(open.r, 0.3f) << Keep("shadow");
  EXPECT_LT(shaded.r, open.r * 0.8f) << "the post's shadow " << Keep("shadow");
  EXPECT_NEAR(far.r, open.r, 0.06f) << "beyond the map " << Keep("shadow");
  EXPECT_EQ(Faults(), test::Lines{});
}

TEST_F(ScreenshotTest, ASkinnedModelIsDrawnInItsAnimatorsPose) {
  // The two-joint bar (tests/fixtures/models), turned to face the camera, plays its clip to the
  // end: its lower half has moved one unit aside and its upper half lies level.
  std::ifstream in(std::string(CHECKPOINT_TEST_FIXTURES) + "/models/skinned_bar.glb",
                   std::ios::binary);
  const std::string model =
      WriteTestAsset("skinned_bar.glb", std::string(std::istreambuf_iterator<char>(in), {}));
  const std::string controller = WriteTestAsset(
      "bar.json", R"({"model": ")" + model +
                      R"(", "layers": [{"states": [{"name": "Bent", "clip": "Bend"}]}]})");
  Show("Skinned", std::string(R"({"objects": [)") + kStage + R"(,
    {"name": "Bar", "rotation": [0, 180, 0], "components": [
      {"type": "SkinnedMeshRenderer", "mesh": ")" +
                      model + R"("},
      {"type": "Animator", "runtimeAnimatorController": ")" +
                      controller + R"("}]}]})");
  auto orange = [](Color c) { return c.r > 0.3f && c.g < c.r * 0.8f && c.b < 0.15f; };
  EXPECT_TRUE(orange(At(ScreenOf({0, 0.3f, 0}))))
      << "at rest before the first step " << Keep("skinned-rest");
  Frames(80);  // past the clip's one second
  image_ = presenter_->ReadPixels();
  EXPECT_TRUE(orange(At(ScreenOf({1, 0.3f, 0})))) << "the moved lower half " << Keep("skinned");
  EXPECT_TRUE(orange(At(ScreenOf({0.5f, 1, 0})))) << "the level upper half " << Keep("skinned");
  EXPECT_TRUE(Near(At(ScreenOf({0, 0.3f, 0})), kBackdrop, 0.02f))
      << "nothing left where the bar stood " << Keep("skinned");
  EXPECT_TRUE(Near(At(ScreenOf({0, 1.7f, 0})), kBackdrop, 0.02f)) << Keep("skinned");
}

TEST_F(ScreenshotTest, AModelsEmbeddedPictureIsDrawnUntilGameCodeSwapsTheTextureOfItsMaterial) {
  // The textured bar (tests/fixtures/models) is green at its foot and blue at its top. A shop
  // swaps "_MainTex" on the renderer's material, which paints the whole bar with the new picture,
  // whether the bar is drawn as a plain mesh or skinned by its animator.
  std::ifstream in(std::string(CHECKPOINT_TEST_FIXTURES) + "/models/textured_bar.glb",
                   std::ios::binary);
  const std::string model =
      WriteTestAsset("textured_bar.glb", std::string(std::istreambuf_iterator<char>(in), {}));
  const std::string controller = WriteTestAsset(
      "bar.json", R"({"model": ")" + model +
                      R"(", "layers": [{"states": [{"name": "Bent", "clip": "Bend"}]}]})");
  Image2D red;
  red.width = red.height = 1;
  red.rgba = {255, 0, 0, 255};
  std::string error;
  const std::filesystem::path redFile = std::filesystem::temp_directory_path() / "cp-red.png";
  ASSERT_TRUE(red.SavePng(redFile, error)) << error;
  std::ifstream redIn(redFile, std::ios::binary);
  const std::string redPath =
      WriteTestAsset("red.png", std::string(std::istreambuf_iterator<char>(redIn), {}));
  const std::string white = WriteTestAsset("white.json", R"({"color": "#FFFFFF"})");
  std::filesystem::remove(redFile);

  auto green = [](Color c) { return c.g > 0.3f && c.r < 0.15f && c.b < c.g * 0.5f; };
  auto blue = [](Color c) { return c.b > 0.3f && c.r < 0.15f && c.g < c.b * 0.5f; };
  auto isRed = [](Color c) { return c.r > 0.3f && c.g < 0.15f && c.b < 0.15f; };
  struct Case {
    const char* name;
    std::string animator;
  } cases[] = {
      {"drawn as a mesh", ""},
      {"skinned by its animator",
       R"(, {"type": "Animator", "runtimeAnimatorController": ")" + controller + R"("})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show("Textured", std::string(R"({"objects": [)") + kStage + R"(,
      {"name": "Bar", "rotation": [0, 180, 0], "components": [
        {"type": "SkinnedMeshRenderer", "mesh": ")" +
                         model + R"(", "materials": [")" + white + R"("]})" + c.animator + "]}]}");
    EXPECT_TRUE(green(At(ScreenOf({0, 0.15f, 0})))) << "the foot " << Keep("textured");
    EXPECT_TRUE(blue(At(ScreenOf({0, 1.85f, 0})))) << "the top " << Keep("textured");

    std::shared_ptr<const Texture> texture = engine_->Assets().Load<Texture>(redPath, error);
    ASSERT_TRUE(texture) << error;
    Material* material = Get<SkinnedMeshRenderer>("Bar").material();
    ASSERT_NE(material, nullptr);
    material->SetTexture(Material::kMainTex, AssetRef<Texture>{texture});
    Frame();
    image_ = presenter_->ReadPixels();
    EXPECT_TRUE(isRed(At(ScreenOf({0, 0.15f, 0})))) << Keep("textured-swapped");
    EXPECT_TRUE(isRed(At(ScreenOf({0, 1.85f, 0})))) << Keep("textured-swapped");
  }
}

TEST_F(ScreenshotTest, AModelOnTheSameRigIsPosedByAnAnimatorThatNamesAnother) {
  // Every person shares one rig, so one controller poses them all: the textured bar is drawn in
  // the pose of a controller that names the plain bar; a model on another rig is drawn at rest.
  auto copy = [&](const std::string& name) {
    std::ifstream in(std::string(CHECKPOINT_TEST_FIXTURES) + "/models/" + name, std::ios::binary);
    return WriteTestAsset(name, std::string(std::istreambuf_iterator<char>(in), {}));
  };
  const std::string plain = copy("skinned_bar.glb");
  const std::string painted = copy("textured_bar.glb");
  const std::string controller = WriteTestAsset(
      "bar.json", R"({"model": ")" + plain +
                      R"(", "layers": [{"states": [{"name": "Bent", "clip": "Bend"}]}]})");
  struct Case {
    const char* name;
    std::string model;
    bool posed;
  } cases[] = {{"the same rig", painted, true},
               {"another rig", "models/police_officer.glb", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show("SameRig", std::string(R"({"objects": [)") + kStage + R"(,
      {"name": "Bar", "rotation": [0, 180, 0], "components": [
        {"type": "SkinnedMeshRenderer", "mesh": ")" +
                        c.model + R"("},
        {"type": "Animator", "runtimeAnimatorController": ")" +
                        controller + R"("}]}]})");
    Frames(80);  // past the clip's one second
    image_ = presenter_->ReadPixels();
    const bool moved = !Near(At(ScreenOf({1, 0.3f, 0})), kBackdrop, 0.02f);
    EXPECT_EQ(moved, c.posed) << "the lower half moved aside " << Keep("same-rig");
  }
}

// Below render scale 1 the world is drawn into a smaller picture and stretched over the whole
// window; the UI is drawn at the window's own size, its edges as sharp as at full scale.
TEST_F(ScreenshotTest, AtHalfRenderScaleTheWorldFillsTheWindowAndTheUiStaysSharp) {
  WriteTestAsset("red.json", R"({"color": "#FF0000"})");
  const std::string scene = std::string(R"({"objects": [)") + kStage + R"(,
    {"name": "RedBox", "position": [-2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "box",
      "materials": ["test/red.json"]}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [{"name": "Panel", "components": [
       {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [300, 200]},
       {"type": "Image", "color": "#FFFFFF"}]}]}]})";
  auto reddish = [&](const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        const Color c = At({static_cast<float>(x), static_cast<float>(y)});
        n += c.r > 0.3f && c.g < 0.2f && c.b < 0.2f ? 1 : 0;
      }
    return n;
  };
  const Rect window{0, 0, kWidth, kHeight};
  // The first frame is drawn at half scale, so nothing of a full-size frame is left behind.
  presenter_->SetRenderScale(0.5f);
  Show("Scaled", scene);
  const Rect panel = RectOf("Canvas/Panel");
  ASSERT_NEAR(panel.width, 150, 0.5f);
  const int redHalf = reddish(window);
  EXPECT_GT(At(ScreenOf({-2, 0, 0})).r, 0.45f) << Keep("half-scale");
  for (Vec2 corner :
       {Vec2{2, 2}, Vec2{kWidth - 3, 2}, Vec2{2, kHeight - 3}, Vec2{kWidth - 3, kHeight - 3}})
    EXPECT_TRUE(Near(At(corner), kBackdrop, 0.02f)) << "the world fills the window at " << corner.x
                                                    << "," << corner.y << " " << Keep("half-scale");
  const Rect inside{panel.x, panel.y, panel.width, panel.height};
  EXPECT_EQ(CountNear(inside, {1, 1, 1, 1}, 0.01f), static_cast<int>(panel.width * panel.height))
      << Keep("half-scale");
  for (Vec2 outside : {Vec2{panel.x - 1, panel.y + 50}, Vec2{panel.xMax(), panel.y + 50},
                       Vec2{panel.x + 50, panel.y - 1}, Vec2{panel.x + 50, panel.yMax()}})
    EXPECT_TRUE(Near(At(outside), kBackdrop, 0.02f)) << "a sharp edge " << Keep("half-scale");

  // At full scale the box covers about the same pixels.
  presenter_->SetRenderScale(1);
  Frame();
  image_ = presenter_->ReadPixels();
  const int redFull = reddish(window);
  ASSERT_GT(redFull, 1000) << Keep("full-scale");
  EXPECT_NEAR(redHalf, redFull, redFull * 0.08) << Keep("full-scale");
}

TEST_F(ScreenshotTest, TheRenderScaleStaysBetweenAQuarterAndFullSize) {
  struct Case {
    float asked, kept;
    int width, height;  // of the world's picture in the 640x360 window
  };
  const Case cases[] = {{0.5f, 0.5f, 320, 180}, {0.75f, 0.75f, 480, 270},
                        {0.1f, 0.25f, 160, 90}, {-1, 0.25f, 160, 90},
                        {2, 1, 640, 360},       {std::nanf(""), 1, 640, 360}};
  for (const Case& c : cases) {
    presenter_->SetRenderScale(c.asked);
    EXPECT_EQ(presenter_->renderScale(), c.kept) << c.asked;
    int w = 0, h = 0;
    presenter_->SceneSize(w, h);
    EXPECT_EQ(w, c.width) << c.asked;
    EXPECT_EQ(h, c.height) << c.asked;
  }
}

}  // namespace
}  // namespace cp
