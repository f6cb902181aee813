#include "mission/WaypointGuide.h"

#include <algorithm>
#include <cmath>

#include "mission/GuideTarget.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
constexpr int kLooks = 8;
constexpr float kPi = 3.14159265f;
}  // namespace

void WaypointGuide::Start() {
  ShowBanner("");
  PlaceBeacon(nullptr, false);
  PlaceArrow(nullptr, 0, false);
}

// Late, so that the pillar and the arrow follow the camera as this frame's movement left it.
void WaypointGuide::LateUpdate() {
  GuideTarget* target = GuideTarget::Current();
  const bool hudShown = !Hud || (Hud->gameObject().activeInHierarchy() && Hud->alpha > 0.01f);
  const GameObject* place = target ? &target->gameObject() : nullptr;
  ShowBanner(target ? target->Objective : "");
  PlaceBeacon(place, hudShown);
  PlaceArrow(place, target ? target->BeaconHeight : 0, hudShown);
  LabelActionButton();
}

void WaypointGuide::OnDisable() {
  // The pillar stands in the world, outside the HUD: it must not linger when the guide stops.
  if (Beacon) Beacon->SetActive(false);
}

bool WaypointGuide::EdgePoint(Vec3 screen, Vec2 size, float margin, Vec2& at, int& look) {
  const float left = std::min(margin, size.x * 0.5f), bottom = std::min(margin, size.y * 0.5f);
  const bool inside = screen.x >= left && screen.x <= size.x - left && screen.y >= bottom &&
                      screen.y <= size.y - bottom;
  if (inside && screen.z > 0) return false;
  const Vec2 centre = size * 0.5f;
  Vec2 d = Vec2{screen.x, screen.y} - centre;
  // Behind the camera the point keeps its side of the screen; one that would land on the screen
  // is shown below it instead, the way to turn round.
  if (inside) d = {d.x, -centre.y};
  const float reachX = std::abs(d.x) > 1e-6f ? (centre.x - left) / std::abs(d.x) : 1e30f;
  const float reachY = std::abs(d.y) > 1e-6f ? (centre.y - bottom) / std::abs(d.y) : 1e30f;
  at = centre + d * std::min(reachX, reachY);
  const float turns = std::atan2(d.y, d.x) / (2 * kPi / kLooks);
  look = (static_cast<int>(std::lround(turns)) % kLooks + kLooks) % kLooks;
  return true;
}

void WaypointGuide::ShowBanner(const std::string& objective) {
  if (BannerText && BannerText->text != objective) BannerText->SetText(objective);
  if (Banner && Banner->activeSelf() == objective.empty()) Banner->SetActive(!objective.empty());
}

void WaypointGuide::PlaceBeacon(const GameObject* target, bool visible) {
  if (!Beacon) return;
  const bool show = target != nullptr && visible;
  if (show) Beacon->transform().SetPosition(target->transform().position());
  if (Beacon->activeSelf() != show) Beacon->SetActive(show);
}

void WaypointGuide::PlaceArrow(const GameObject* target, float height, bool visible) {
  if (!EdgeArrow) return;
  GameObject& arrow = EdgeArrow->gameObject();
  const std::vector<Camera*> cameras = Camera::allCameras();
  Vec2 at{};
  int look = 0;
  // The camera drawn last is the one whose picture the player sees.
  const bool show =
      target != nullptr && visible && !cameras.empty() &&
      EdgePoint(
          cameras.back()->WorldToScreenPoint(target->transform().position() + Vec3{0, height, 0}),
          Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
          ArrowMargin * ScaleOf(arrow), at, look);
  if (arrow.activeSelf() != show) arrow.SetActive(show);
  if (!show) return;
  if (RectTransform* rect = arrow.GetComponent<RectTransform>())
    rect->SetAnchoredPosition(at * (1.0f / ScaleOf(arrow)));
  if (look != arrowLook_ && look < static_cast<int>(ArrowSprites.size())) {
    EdgeArrow->sprite = ArrowSprites[look];
    arrowLook_ = look;
  }
}

void WaypointGuide::LabelActionButton() {
  if (!ActionLabel) return;
  const GuideTarget* zone = GuideTarget::Occupied();
  const std::string& label =
      zone && !zone->ActionLabel.empty() ? zone->ActionLabel : DefaultActionLabel;
  if (ActionLabel->text != label) ActionLabel->SetText(label);
}

float WaypointGuide::ScaleOf(const GameObject& element) {
  const RectTransform* rect = element.GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  return canvas ? canvas->EffectiveScaleFactor() : 1.0f;
}

void WaypointGuide::Describe(TypeBuilder<WaypointGuide>& t) {
  t.Field("Beacon", &WaypointGuide::Beacon)                 // 3D pillar; hidden with no target
      .Field("EdgeArrow", &WaypointGuide::EdgeArrow)        // image anchored bottom-left, pivot 0.5
      .Field("ArrowSprites", &WaypointGuide::ArrowSprites)  // 8: right, then 45° anticlockwise
      .Field("ArrowMargin", &WaypointGuide::ArrowMargin)    // canvas units, default 72
      .Field("Banner", &WaypointGuide::Banner)              // shown while the step has a line
      .Field("BannerText", &WaypointGuide::BannerText)      // the step's line
      .Field("ActionLabel", &WaypointGuide::ActionLabel)    // label under the action button
      .Field("DefaultActionLabel", &WaypointGuide::DefaultActionLabel)  // default "USE"
      .Field("Hud", &WaypointGuide::Hud);  // HUD group; alpha 0 hides the pillar and the arrow
}

}  // namespace cp
