#pragma once
// A UI button: clicks call its onClick event list (scene-wired calls first, then listeners added
// at run time) while it is active, enabled and interactable, and no UI group above it forbids
// interaction. It looks pressed while a pointer that went down on it is held, and disabled while
// it takes no clicks: the renderer multiplies its image's colour by CurrentTint() and shows
// CurrentSprite().
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/storage/Asset.h"
#include "platform/ui/Image.h"

namespace cp {

class Button final : public Component {
 public:
  bool interactable = true;
  EventList onClick;
  Ref<Image> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  AssetRef<Sprite> pressedSprite;
  AssetRef<Sprite> disabledSprite;

  void OnDisable() override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  /// A click as the event system delivers it; ignored unless the button takes clicks.
  void OnPointerClick(PointerEventData&) override;

  /// The image the button shows: its target graphic, else the Image on its own object.
  Image* image() const;
  /// Runs the click handlers if the button takes clicks now; true if it did.
  bool Click();
  /// Sets interactable (for scene data).
  void SetInteractable(bool value) { interactable = value; }
  /// True if the button takes clicks now.
  bool IsInteractable() const;
  /// True while a pointer pressed on the button is held and the button takes clicks.
  bool IsPressed() const { return pressed_ && IsInteractable(); }
  /// The tint for the button's look now: disabled, pressed or normal.
  Color CurrentTint() const;
  /// The sprite to show now: the disabled or pressed sprite when one is set, else the image's.
  const Sprite* CurrentSprite() const;
  static void Describe(TypeBuilder<Button>& t);

 private:
  bool pressed_ = false;
};

}  // namespace cp
