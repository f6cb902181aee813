#pragma once
// A UI button: clicks call its onClick event list (scene-wired calls first, then listeners added
// at run time) while it is active, enabled and interactable.
#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Image.h"

namespace cp {

class Button final : public Component {
 public:
  bool interactable = true;
  EventList onClick;
  Ref<Image> targetGraphic;

  /// The image the button shows: its target graphic, else the Image on its own object.
  Image* image() const;
  /// A click as the event system delivers it; ignored unless the button takes clicks.
  void OnPointerClick(PointerEventData&) override;
  /// Runs the click handlers if the button takes clicks now; true if it did.
  bool Click();
  void SetInteractable(bool value) { interactable = value; }
  static void Describe(TypeBuilder<Button>& t);
};

}  // namespace cp
