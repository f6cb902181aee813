#include "platform/packages/AdOverlay.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/AdCountdown.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {
constexpr const char* kCanvasName = "AdCanvas";

// Weak handles: they read null once the objects are gone (closed, or the run has ended).
struct OverlayState {
  Ref<GameObject> canvas;
  Ref<GameObject> panel;
  Ref<GameObject> banner;
};
OverlayState& State() {
  static OverlayState state;
  return state;
}

GameObject* Live(const Ref<GameObject>& ref) {
  GameObject* o = ref.Get();
  return o && !o->IsDestroying() ? o : nullptr;
}

// A UI element under `parent`, laid out by anchors and pivot with its anchored position.
GameObject& Element(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 sizeDelta, Vec2 position = {0, 0}) {
  GameObject& o = Engine::Current().CreateObject(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = sizeDelta;
  rect.SetAnchoredPosition(position);
  return o;
}

// ---- The stand-in creative ---------------------------------------------------------------------

constexpr Vec2 kCentre{0.5f, 0.5f};

// The game's own art, when the run has it; without it (a test's bare asset folder) the element
// is a plain tinted rectangle or an unstyled label, and the advert works the same.
template <class T>
std::shared_ptr<const T> Art(const std::string& path) {
  std::string error;
  return Engine::Current().Assets().Load<T>(path, error);
}

Image& Picture(GameObject& o, const std::string& sprite, Color color) {
  Image& image = o.AddComponent<Image>();
  if (!sprite.empty()) image.sprite.asset = Art<Sprite>(sprite);
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// A label filling its element, centred.
void Label(GameObject& o, const std::string& text, int size, Color color, bool bold) {
  Text& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  label.font.asset = Art<Font>(bold ? "fonts/Inter-Bold.otf" : "fonts/Inter-Medium.otf");
}

// A card that reads as an advert for the game itself: a tag, a picture, a name, a line and a
// call to action. None of it takes touches: the panel under it does.
void Card(GameObject& panel) {
  const Color ink{0.106f, 0.165f, 0.247f, 1}, white{1, 1, 1, 1};
  GameObject& card = Element("Card", panel, kCentre, kCentre, kCentre, {780, 440});
  Picture(card, "sprites/ui/panel.png", {0.957f, 0.945f, 0.910f, 1});
  GameObject& tag = Element("Tag", card, {0, 1}, {0, 1}, {0, 1}, {210, 36}, {24, -20});
  Picture(tag, "sprites/ui/pill.png", {0.910f, 0.773f, 0.278f, 1});
  Label(Element("Label", tag, {0, 0}, {1, 1}, kCentre, {0, 0}), "Advertisement", 20, ink, true);
  GameObject& art = Element("Art", card, {0, 0.5f}, {0, 0.5f}, kCentre, {250, 250}, {185, -16});
  Picture(art, "sprites/ui/circle.png", {0.165f, 0.561f, 0.741f, 1});
  Picture(Element("Plane", art, kCentre, kCentre, kCentre, {160, 160}),
          "sprites/icons/airplane_departure.png", white);
  Picture(Element("Badge", art, {1, 0}, {1, 0}, kCentre, {86, 86}, {-22, 22}),
          "sprites/icons/shield.png", {0.910f, 0.773f, 0.278f, 1});
  Label(Element("Title", card, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {420, 64}, {-30, 96}), "CHECKPOINT",
        52, ink, true);
  Label(Element("Tagline", card, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {420, 80}, {-30, 20}),
        "Keep the airport safe. A new shift every day!", 24, {0.2f, 0.275f, 0.373f, 1}, false);
  GameObject& action =
      Element("Action", card, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {260, 70}, {-110, -84});
  Picture(action, "sprites/ui/button.png", {0.247f, 0.682f, 0.353f, 1});
  Label(Element("Label", action, {0, 0}, {1, 1}, kCentre, {0, 0}), "PLAY FREE", 28, white, true);
}

// A round control in the panel's top-right corner, with `text` on it.
GameObject& Corner(const std::string& name, GameObject& panel, const std::string& text) {
  GameObject& o = Element(name, panel, {1, 1}, {1, 1}, {1, 1},
                          {AdOverlay::kCloseSize, AdOverlay::kCloseSize}, {-16, -16});
  Picture(o, "sprites/ui/circle.png", {0.31f, 0.37f, 0.46f, 1});
  Label(Element("Label", o, {0, 0}, {1, 1}, kCentre, {0, 0}), text, 48, {1, 1, 1, 1}, true);
  return o;
}

GameObject& OverlayCanvas() {
  if (GameObject* c = Live(State().canvas)) return *c;
  Engine& engine = Engine::Current();
  GameObject& canvas = engine.CreateObject(kCanvasName);
  canvas.AddComponent<Canvas>().sortingOrder = AdOverlay::kSortingOrder;
  canvas.AddComponent<RectTransform>();
  engine.DontDestroyOnLoad(canvas);
  State().canvas = &canvas;
  return canvas;
}
}  // namespace

bool AdOverlay::ShowFullScreen(const std::string& panelName, float countdownSeconds) {
  if (FullScreenShowing()) return false;
  GameObject& panel = Element(panelName, OverlayCanvas(), {0, 0}, {1, 1}, kCentre, {0, 0});
  // The panel itself takes every touch that misses the close control.
  panel.AddComponent<Image>().color = Color{0.039f, 0.063f, 0.102f, 0.97f};
  Card(panel);
  GameObject& close = Corner("Close", panel, "\xC3\x97");
  close.GetComponent<Image>()->raycastTarget = true;
  close.AddComponent<Button>().onClick.AddListener([] { CloseFullScreen(); });
  if (countdownSeconds > 0) {
    // Hidden from the start, so no touch reaches it before the countdown's first frame.
    close.SetActive(false);
    GameObject& counter =
        Corner("Countdown", panel, std::to_string(static_cast<int>(std::ceil(countdownSeconds))));
    auto& countdown = panel.AddComponent<AdCountdown>();
    countdown.seconds = countdownSeconds;
    countdown.Close = &close;
    countdown.Counter = &counter;
  }
  State().panel = &panel;
  return true;
}

bool AdOverlay::FullScreenShowing() { return Live(State().panel) != nullptr; }

GameObject* AdOverlay::FullScreenPanel() { return Live(State().panel); }

void AdOverlay::CloseFullScreen() {
  if (GameObject* panel = Live(State().panel)) Engine::Current().Destroy(panel);
  State().panel = nullptr;
}

GameObject& AdOverlay::ShowBanner() {
  if (GameObject* b = Live(State().banner)) return *b;
  GameObject& banner = Element("Banner", OverlayCanvas(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                               {kBannerWidth, kBannerHeight});
  // A banner takes the touches on it, as the network's own view would.
  Picture(banner, "sprites/ui/panel_small.png", {0.957f, 0.945f, 0.910f, 1}).raycastTarget = true;
  Label(Element("Label", banner, {0, 0}, {1, 1}, kCentre, {-16, 0}),
        "Ad \xC2\xB7 CHECKPOINT: play a new shift free", 18, {0.106f, 0.165f, 0.247f, 1}, true);
  State().banner = &banner;
  return banner;
}

GameObject* AdOverlay::Banner() { return Live(State().banner); }

}  // namespace cp
