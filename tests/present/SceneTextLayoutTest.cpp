// Every text label of every scene the game ships, its prefabs and its hidden panels included,
// laid out with the real fonts on a 1280×720 window and on a 2400×1080 phone: no label has a
// word broken across lines, and none spills out of its rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Screen.h"
#include "platform/present/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawList.h"
#include "support/GameFixture.h"

namespace cp::test {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

class SceneTextLayoutTest : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  /// Checks the label on `o` and on everything below it, active or not.
  void CheckLabels(GameObject& o, TextRenderer& fonts) {
    const Text* label = o.GetComponent<Text>();
    RectTransform* rect = o.GetComponent<RectTransform>();
    if (label && rect && !Words(label->text).empty()) CheckLabel(o, *label, *rect, fonts);
    for (const auto& child : o.children()) CheckLabels(*child, fonts);
  }

  void CheckLabel(GameObject& o, const Text& label, RectTransform& rect, TextRenderer& fonts) {
    const Canvas* canvas = rect.RootCanvas();
    const float scale = canvas ? canvas->EffectiveScaleFactor() : 1.0f;
    const Rect local = rect.rect();
    // The renderer's own rounding of the rectangle and the size.
    const int width = std::max(1, static_cast<int>(std::floor(local.width * scale + 0.5f)));
    const int height = std::max(1, static_cast<int>(std::floor(local.height * scale + 0.5f)));
    const int size = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
    const std::string font = label.font ? label.font->path : "";
    const TextLines laid = TextLayout::Lay(label.text, font, size, static_cast<float>(width),
                                           static_cast<float>(height), fonts);
    const std::string where = o.Path() + " \"" + label.text + "\" in " + std::to_string(width) +
                              "×" + std::to_string(height) + " px at " + std::to_string(size) +
                              " px";
    std::vector<std::string> laidWords;
    for (const std::string& line : laid.lines)
      for (const std::string& word : Words(line)) laidWords.push_back(word);
    EXPECT_EQ(laidWords, Words(label.text)) << where << ": a word is broken across lines";
    EXPECT_TRUE(laid.fits) << where << ": set at " << laid.pixelSize << " px it needs "
                           << laid.width << "×" << laid.height << " px";
  }
};

TEST_F(SceneTextLayoutTest, EveryLabelFitsItsRectangleWithWholeWords) {
  TextRenderer fonts(CHECKPOINT_SOURCE_ASSETS);
  std::string error;
  ASSERT_TRUE(fonts.Init(error)) << error;
  std::vector<std::string> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "scenes"))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) UseGameScene(scene);
  struct ScreenSize {
    const char* name;
    int width, height;
  } screens[] = {{"1280×720 window", 1280, 720}, {"2400×1080 phone", 2400, 1080}};
  for (const ScreenSize& screen : screens)
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(std::string(screen.name) + ", scene " + scene);
      Screen::SetSize(screen.width, screen.height);
      Engine& engine = Start(scene);
      // One frame: labels that scripts fill in when they start (prices, names) are filled.
      Frame();
      UiDrawList::LayoutAll();
      for (Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (const auto& root : s->roots()) CheckLabels(*root, fonts);
    }
}

}  // namespace
}  // namespace cp::test
