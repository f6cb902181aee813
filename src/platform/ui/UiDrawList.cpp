#include "platform/ui/UiDrawList.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
struct Walk {
  Canvas* canvas = nullptr;
  std::vector<UiDrawItem>* out = nullptr;

  void Visit(GameObject& o, float groupAlpha, bool raycasts) {
    if (!o.activeInHierarchy()) return;
    Canvas* own = o.GetComponent<Canvas>();
    if (own && own != canvas && !own->enabled()) return;
    for (const auto& c : o.components()) {
      auto* group = DownCast<CanvasGroup>(c.get());
      if (!group || !group->enabled()) continue;
      // A group that ignores its parents starts the chain again.
      if (group->ignoreParentGroups) {
        groupAlpha = 1;
        raycasts = true;
      }
      groupAlpha *= group->alpha;
      raycasts = raycasts && group->blocksRaycasts;
    }
    if (RectTransform* rect = o.GetComponent<RectTransform>()) {
      const Button* button = o.GetComponent<Button>();
      if (const Image* image = o.GetComponent<Image>(); image && image->enabled()) {
        UiDrawItem item = Item(o, rect);
        item.image = image;
        item.sprite = image->sprite.get();
        Color color = image->color;
        if (button && button->image() == image) {
          const Color tint = button->CurrentTint();
          color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
          item.sprite = button->CurrentSprite();
        }
        color.a *= groupAlpha;
        item.color = color;
        item.raycastTarget = raycasts && image->raycastTarget;
        out->push_back(item);
      }
      if (const Text* text = o.GetComponent<Text>(); text && text->enabled()) {
        UiDrawItem item = Item(o, rect);
        item.text = text;
        item.color = text->color;
        item.color.a *= groupAlpha;
        item.raycastTarget = raycasts && text->raycastTarget;
        out->push_back(item);
      }
    }
    const size_t count = o.children().size();
    for (size_t i = 0; i < count && i < o.children().size(); ++i)
      Visit(*o.children()[i], groupAlpha, raycasts);
  }

  UiDrawItem Item(GameObject& o, RectTransform* rect) const {
    UiDrawItem item;
    item.object = &o;
    item.rect = rect;
    item.canvas = canvas;
    item.screenRect = rect->ScreenRect();
    return item;
  }
};

// Lays out `o` and everything below it, parents first, in one pass down the tree: `parent` is the
// rectangle o is laid out in (its parent's), `canvasAbove` whether a canvas is above it. Each
// element is synced once against its parent's rectangle instead of syncing its way up again.
void LayOut(GameObject& o, const Rect& parent, bool canvasAbove) {
  RectTransform* rect = o.GetComponent<RectTransform>();
  Canvas* canvas = o.GetComponent<Canvas>();
  const bool root = canvas && !canvasAbove;
  Rect own;  // what the children are laid out in
  if (rect) {
    own = rect->SyncWithin(parent, root);
  } else if (canvas) {
    canvas->ApplyScreen();
    if (root) own = RectTransform::ScreenRectOf(*canvas);
  }
  for (const auto& child : o.children()) LayOut(*child, own, canvasAbove || canvas);
}
}  // namespace

std::vector<UiDrawItem> UiDrawList::Collect() {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    Walk walk{canvas, &items};
    walk.Visit(canvas->gameObject(), 1.0f, true);
  }
  return items;
}

void UiDrawList::LayoutAll() {
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (const auto& root : scene->roots()) LayOut(*root, Rect{}, false);
}

}  // namespace cp
