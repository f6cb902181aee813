#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/ui/EventSystem.h"

namespace cp {

void Canvas::Awake() {
  if (isRootCanvas()) ApplyScreen();
  // A scene with UI takes input and follows screen resizes from its first frame.
  EventSystem::Current();
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::ApplyScreen() {
  if (!isRootCanvas()) return;
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  // Scale with the screen: a weighted mean (in powers of two) of the width and height ratios.
  if (referenceResolution.x > 0 && referenceResolution.y > 0) {
    const float logWidth = std::log2(width / referenceResolution.x);
    const float logHeight = std::log2(height / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    scaleFactor = std::exp2(logWidth + (logHeight - logWidth) * match);
  }
  const float s = EffectiveScaleFactor();
  Transform& t = transform();
  t.SetRotation(Quat{});
  t.SetPosition({width * 0.5f, height * 0.5f, 0});
  t.localScale = {s, s, 1};
}

namespace {
void CollectRootCanvases(GameObject& o, std::vector<Canvas*>& out) {
  if (!o.activeInHierarchy()) return;
  if (Canvas* c = o.GetComponent<Canvas>()) {
    if (c->enabled()) out.push_back(c);
    return;  // canvases below are part of this one
  }
  for (const auto& child : o.children()) CollectRootCanvases(*child, out);
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (const auto& root : scene->roots()) CollectRootCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("scaleFactor", &Canvas::scaleFactor)       // screen pixels per canvas unit, default 1
      .Field("worldCamera", &Canvas::worldCamera)    // camera that shows the canvas, default none
      .Field("sortingOrder", &Canvas::sortingOrder)  // higher draws on top, default 0
      // [width, height] the UI was made for; when set the scale factor follows the screen
      .Field("referenceResolution", &Canvas::referenceResolution)
      // 0 scales with the screen width, 1 with its height, default 0
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("clickSound", &Canvas::clickSound)    // a finger's click on any button below
      .Field("clickVolume", &Canvas::clickVolume)  // 0..1, default 1
      .Op("worldCamera", &Canvas::SetWorldCamera)
      .CreationOrder(-10);
}

}  // namespace cp
