#pragma once
// A UI canvas: the root of a tree of UI elements drawn over the 3D view. A root canvas (one with
// no canvas above it) covers the whole screen; its scale factor turns canvas units into screen
// pixels, either as set or, with a reference resolution, computed from the screen size. Canvases
// draw in order of sortingOrder (lowest first, so the highest is on top), ties in hierarchy
// order; a canvas inside another canvas is drawn as part of it. A root canvas may carry the
// click sound its buttons make when a finger clicks them (scene wiring that calls a button's
// click makes none).
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/storage/Asset.h"

namespace cp {

class Canvas final : public Component {
 public:
  float scaleFactor = 1;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;
  Vec2 referenceResolution{0, 0};
  float matchWidthOrHeight = 0;
  AssetRef<AudioClip> clickSound;  // played when a finger clicks a button below; none by default
  float clickVolume = 1;

  void Awake() override;

  /// True when no canvas sits on a parent object.
  bool isRootCanvas() const;
  /// The scale factor used for layout (a scale factor that is not positive counts as 1).
  float EffectiveScaleFactor() const { return scaleFactor > 0 ? scaleFactor : 1.0f; }
  /// For a root canvas: recomputes the scale factor from the reference resolution (when set)
  /// and places the canvas's transform over the screen, so that world units are screen pixels.
  void ApplyScreen();
  /// The enabled root canvases of the running scenes, in draw order.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  /// Makes `camera` the canvas's world camera (for scene data).
  void SetWorldCamera(Camera* camera) { worldCamera = camera; }
  static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace cp
