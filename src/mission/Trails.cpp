/*
 * Runs a highlight as an endless coroutine over the object's children, keeping its only progress
 * in a local index. Enabling the object replaces any running routine; the routine dims the whole
 * trail, then alternates colour changes with timed waits. Both sprite kinds go through the same
 * two colour helpers, which throw on an object with neither, so Validate checks the scene for that
 * same shape.
 */
#include "mission/Trails.h"

#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace cp {

namespace {
constexpr float kDim = 0.6f;
constexpr float kLit = 1.0f;

// Sprite `which` (0 or 1) of trail child `i`: a world sprite or a UI image.
GameObject& SpriteObject(GameObject& trail, int i, int which) {
  return trail.GetChild(i).GetChild(which);
}

Color ColorOf(GameObject& sprite) {
  if (auto* s = sprite.GetComponent<SpriteRenderer>()) return s->color;
  if (auto* img = sprite.GetComponent<Image>()) return img->color;
  throw ScriptFault(sprite.Path() + " has no sprite to light");
}

void SetColor(GameObject& sprite, Color rgb, float alpha) {
  const Color c{rgb.r, rgb.g, rgb.b, alpha};
  if (auto* s = sprite.GetComponent<SpriteRenderer>())
    s->color = c;
  else if (auto* img = sprite.GetComponent<Image>())
    img->color = c;
  else
    throw ScriptFault(sprite.Path() + " has no sprite to light");
}
}  // namespace

void Trails::OnEnable() {
  // Two routines running at once would fight over the same alphas, so the old one ends first.
  StopRoutine("StartTrails");
  StartRoutine("StartTrails", StartTrails());
}

Routine Trails::StartTrails() {
  GameObject& trail = gameObject();
  // The endless loop below starts by reading child 0, so an empty trail must leave here.
  if (trail.childCount() == 0) co_return;
  // No wait occurs in this pass, so the whole trail dims in one step.
  for (int c = 0; c < trail.childCount(); ++c) {
    const Color rgb = ColorOf(SpriteObject(trail, c, 0));
    SetColor(SpriteObject(trail, c, 0), rgb, kDim);
    SetColor(SpriteObject(trail, c, 1), rgb, kDim);
  }
  int i = 0;
  while (true) {
    const Color rgb = ColorOf(SpriteObject(trail, i, 0));
    SetColor(SpriteObject(trail, i, 0), rgb, kLit);
    co_await Seconds(time);
    SetColor(SpriteObject(trail, i, 0), rgb, kDim);
    SetColor(SpriteObject(trail, i, 1), rgb, kLit);
    i += 1;
    co_await Seconds(time);
    // The index has already advanced, hence i - 1. This must precede the wrap: with 3 children, i
    // reaches 3, sprite 2 is dimmed, then i becomes 0.
    SetColor(SpriteObject(trail, i - 1, 1), rgb, kDim);
    if (i >= trail.childCount()) i = 0;
    SetColor(SpriteObject(trail, i, 0), rgb, kLit);
    SetColor(SpriteObject(trail, i, 1), rgb, kDim);
  }
}

void Trails::Validate(const Trails& trails, ValidationReport& report) {
  for (const auto& child : trails.gameObject().children()) {
    // A child that fails this check is skipped, as the loop below reads indices 0 and 1.
    if (!report.Children("", *child, 2, "its two sprites")) continue;
    for (int which = 0; which < 2; ++which) {
      const GameObject& sprite = child->GetChild(which);
      if (!sprite.GetComponent<SpriteRenderer>() && !sprite.GetComponent<Image>())
        report.Breach("", "\"" + sprite.Path() + "\" has no SpriteRenderer or Image");
    }
  }
}

void Trails::Describe(TypeBuilder<Trails>& t) {
  t.Field("time", &Trails::time);  // seconds each sprite stays lit, default 0.3
}

}  // namespace cp
