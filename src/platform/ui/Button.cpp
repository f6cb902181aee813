#include "platform/ui/Button.h"

#include "platform/core/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace cp {

void Button::OnDisable() { pressed_ = false; }

void Button::OnPointerDown(PointerEventData&) { pressed_ = true; }

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  // The click sound of the root canvas, looked up before the handlers run (they may switch the
  // button's UI off or destroy it), played as a one-shot once the click was taken.
  const RectTransform* rect = GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  const std::shared_ptr<const AudioClip> sound = canvas ? canvas->clickSound.asset : nullptr;
  const float volume = canvas ? canvas->clickVolume : 1.0f;
  const ObjectHandle self = Handle();
  if (Click() && sound) Engine::Current().Audio().PlayOneShot(self, sound.get(), volume);
}

Image* Button::image() const {
  if (Image* i = targetGraphic.Get()) return i;
  return GetComponent<Image>();
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractionAllowed(gameObject());
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

Color Button::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

const Sprite* Button::CurrentSprite() const {
  if (!IsInteractable() && disabledSprite) return disabledSprite.get();
  if (IsPressed() && pressedSprite) return pressedSprite.get();
  const Image* i = image();
  return i ? i->sprite.get() : nullptr;
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)         // takes clicks, default true
      .Field("onClick", &Button::onClick)                // calls made on every click
      .Field("targetGraphic", &Button::targetGraphic)    // image shown; default the own Image
      .Field("normalColor", &Button::normalColor)        // tint at rest, default white
      .Field("pressedColor", &Button::pressedColor)      // tint while held, default light grey
      .Field("disabledColor", &Button::disabledColor)    // tint when not interactable, half clear
      .Field("pressedSprite", &Button::pressedSprite)    // sprite while held, default the image's
      .Field("disabledSprite", &Button::disabledSprite)  // sprite when not interactable
      .Op("interactable", &Button::SetInteractable);
}

}  // namespace cp
