#pragma once
// Guidance while walking: keeps the player pointed at the place the level sends them to next
// (the newest armed GuideTarget). A light pillar stands over it, visible across the hall; while
// it is off the screen an arrow at the screen's edge points the way; a one-line banner at the top
// of the HUD names the step; and the action button's label says what pressing it will do in the
// zone the player stands in. With no target armed the pillar, arrow and banner are hidden, and
// while the HUD is faded out (cutscenes) the pillar and the arrow are too.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"

namespace cp {

class CanvasGroup;
class Image;
class Text;

class WaypointGuide final : public Component {
 public:
  Ref<GameObject> Beacon;                      // the light pillar, placed on the target
  Ref<Image> EdgeArrow;                        // anchored at the screen's bottom-left corner
  std::vector<AssetRef<Sprite>> ArrowSprites;  // 8 looks: right, then every 45° anticlockwise
  float ArrowMargin = 72;                      // canvas units from the screen's edge
  Ref<GameObject> Banner;                      // the objective banner, shown with a step
  Ref<Text> BannerText;                        // the step's one line
  Ref<Text> ActionLabel;                       // the action button's label
  std::string DefaultActionLabel = "USE";      // shown outside every labelled zone
  Ref<CanvasGroup> Hud;                        // the HUD group; faded out in cutscenes

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// Where the edge arrow goes for a target at `screen` (pixels, z < 0 behind the camera) on a
  /// screen of `size` pixels, `margin` pixels in from the edge: returns false when the target
  /// is on screen; else sets `at` (pixels) and `look` (index into 8 directions, 0 right,
  /// counting anticlockwise).
  static bool EdgePoint(Vec3 screen, Vec2 size, float margin, Vec2& at, int& look);

  static void Describe(TypeBuilder<WaypointGuide>& t);

 private:
  void ShowBanner(const std::string& objective);
  void PlaceBeacon(const GameObject* target, bool visible);
  void PlaceArrow(const GameObject* target, float height, bool visible);
  void LabelActionButton();
  static float ScaleOf(const GameObject& element);

  int arrowLook_ = -1;  // the sprite the arrow shows now (-1: none set yet)
};

}  // namespace cp
