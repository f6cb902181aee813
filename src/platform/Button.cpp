#include "platform/Button.h"

#include "platform/Engine.h"

namespace cp {

Image* Button::image() const {
  if (Image* i = targetGraphic.Get()) return i;
  return GetComponent<Image>();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)     // takes clicks, default true
      .Field("onClick", &Button::onClick)             // calls made on every click
      .Field("targetGraphic", &Button::targetGraphic)  // image shown; default the own Image
      .Op("interactable", &Button::SetInteractable);
}

}  // namespace cp
