#include "platform/packages/AdOverlay.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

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

// A UI element under `parent`, laid out by anchors and pivot with its anchored position at 0.
GameObject& Element(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 sizeDelta) {
  GameObject& o = Engine::Current().CreateObject(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = sizeDelta;
  rect.SetAnchoredPosition({0, 0});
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

bool AdOverlay::ShowFullScreen(const std::string& panelName) {
  if (FullScreenShowing()) return false;
  GameObject& panel = Element(panelName, OverlayCanvas(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  panel.AddComponent<Image>().color = Color{0, 0, 0, 1};
  GameObject& close = Element("Close", panel, {1, 1}, {1, 1}, {1, 1}, {kCloseSize, kCloseSize});
  close.AddComponent<Image>();
  close.AddComponent<Button>().onClick.AddListener([] { CloseFullScreen(); });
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
  banner.AddComponent<Image>();
  State().banner = &banner;
  return banner;
}

GameObject* AdOverlay::Banner() { return Live(State().banner); }

}  // namespace cp
