#pragma once
// The UI as the renderer and the event system see it: every image and text label on an active
// object under an enabled root canvas, in draw order. Canvases go in order of sortingOrder
// (ties: the active scene's first, then hierarchy order); within a canvas, parents before
// children and earlier siblings before later ones, so later items are drawn on top. An object
// with both an image and a text gives the image first.
//
// A renderer draws Collect() front to back as it is: screenRect (pixels, origin bottom-left,
// y up), sprite (none: a plain rectangle), color (already multiplied by the button tint and the
// alpha of the UI groups above), and for text the text, font, size and alignment.
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace cp {

class Canvas;
class GameObject;
class Image;
class Text;
class Sprite;

struct UiDrawItem {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;      // the root canvas it is drawn on
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  const Sprite* sprite = nullptr;
  Rect screenRect;
  Color color;                 // colour to draw with, all tints and group alphas applied
  bool raycastTarget = false;  // takes pointer events (own flag and every UI group above)
};

class UiDrawList {
 public:
  /// Every visible image and text of the running scenes, in draw order (see above).
  static std::vector<UiDrawItem> Collect();
  /// Lays out every UI element of the running scenes (each after its parent), so that the
  /// transforms of UI objects match their anchors for the current screen size.
  static void LayoutAll();
};

}  // namespace cp
