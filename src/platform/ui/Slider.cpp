/*
 * Keeps a number within a range, mirrors it in the anchors of two optional rectangles and
 * announces its changes. Pointer input and both setters end in Set(), which limits the value,
 * stores it, moves the rectangles and then, if asked, notifies. Scene-wired calls go first, one by
 * one, because some take the new value as their argument; run-time listeners follow. valueCalls_
 * marks those calls by index, so it has to keep the order of the persistent calls.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/PointerEventData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/CanvasGroup.h"

namespace cp {

void Slider::Awake() {
  Set(value_, false);
  // Set() returns early when the loaded value needs no correction, so the rectangles are placed
  // here in any case.
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }

void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const { return MathUtil::InverseLerp(minValue, maxValue, value_); }

bool Slider::Set(float v, bool notify) {
  float clamped = maxValue >= minValue ? MathUtil::Clamp(v, minValue, maxValue) : v;
  if (wholeNumbers) clamped = std::round(clamped);
  // An unchanged result ends here: a drag that rounds to the same whole number fires nothing.
  if (clamped == value_) return false;
  // Stored before anything is called, so a listener reading value() gets the new number.
  value_ = clamped;
  UpdateVisuals();
  if (!notify) return true;
  const auto& calls = onValueChanged.PersistentCalls();
  for (size_t i = 0; i < calls.size(); ++i) {
    const PersistentCall& call = calls[i];
    Object* target = Object::Lookup(call.targetHandle);
    // A missing target throws with the value already changed: the calls before it have run, the
    // later ones and the run-time listeners have not.
    if (!target)
      throw ScriptFault("onValueChanged target \"" + call.target + "\" of " + call.call +
                        " is missing");
    const bool takesValue = i < valueCalls_.size() && valueCalls_[i];
    call.op->call(*target, takesValue ? Value(value_) : call.arg);
  }
  // The run-time listeners alone, from a copy without the scene-wired calls.
  EventList listeners = onValueChanged;
  listeners.PersistentCalls().clear();
  listeners.Invoke();
  return true;
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = n;
    fill->Sync();
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin.x = n;
    handle->anchorMax.x = n;
    handle->Sync();
  }
}

void Slider::SetFromPointer(Vec2 screenPosition) {
  if (!interactable || !CanvasGroup::InteractionAllowed(gameObject())) return;
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  const Rect r = own->ScreenRect();
  if (r.width <= 0) return;
  // With r.x 100 and r.width 200, a press at x 150 gives t 0.25; on a range of 0 to 10 that asks
  // for 2.5, which wholeNumbers turns into 3.
  const float t = MathUtil::Clamp01((screenPosition.x - r.x) / r.width);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("interactable", &Slider::interactable)     // the player can drag it, default true
      .Field("minValue", &Slider::minValue)          // lowest value, default 0
      .Field("maxValue", &Slider::maxValue)          // highest value, default 1
      .Field("wholeNumbers", &Slider::wholeNumbers)  // values are rounded, default false
      .Field("value", &Slider::value_)               // value at start, default 0
      .Field("fillRect", &Slider::fillRect)          // stretched to the value, default none
      .Field("handleRect", &Slider::handleRect)      // placed at the value, default none
      .Op("value", &Slider::SetValue);
  // Calls made when the value changes, default none. An entry without "arg" whose operation
  // takes a float receives the new value.
  FieldInfo changed;
  changed.name = "onValueChanged";
  changed.read = [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
    auto& self = static_cast<Slider&>(c);
    self.valueCalls_.clear();
    nlohmann::json calls = j;
    if (calls.is_array())
      for (auto& entry : calls) {
        bool takesValue = false;
        if (entry.is_object() && !entry.contains("arg") && entry.contains("call") &&
            entry["call"].is_string()) {
          const OpInfo* op = ctx.Registry().FindCall(entry["call"].get<std::string>(), true);
          if (op && op->param == ParamKind::Float) {
            // A placeholder in the local copy of the JSON; Set() passes the slider's value in its
            // place.
            entry["arg"] = 0.0;
            takesValue = true;
          }
        }
        // Pushed for false entries too, which keeps the indexes in step with the calls.
        self.valueCalls_.push_back(takesValue);
      }
    Codec<EventList>::Read(calls, self.onValueChanged, ctx);
  };
  changed.copy = [](Component& dst, const Component& src, const RefRemap& remap) {
    auto& self = static_cast<Slider&>(dst);
    const auto& from = static_cast<const Slider&>(src);
    Codec<EventList>::Copy(self.onValueChanged, from.onValueChanged, remap);
    // Without these flags the copied calls would pass the 0.0 placeholder instead of the value.
    self.valueCalls_ = from.valueCalls_;
  };
  t.Info().fields.push_back(std::move(changed));
}

}  // namespace cp
