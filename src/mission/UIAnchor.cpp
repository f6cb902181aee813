#include "mission/UIAnchor.h"

#include "mission/MotionSteps.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace cp {

void UIAnchor::Update() {
  if (!MotionSteps::HasTarget(*this, cam, "cam", reportedNoCamera_) ||
      !MotionSteps::HasTarget(*this, character, "character", reportedNoCharacter_))
    return;
  const Vec3 screen = cam->WorldToScreenPoint(character->position() + offSet);
  // Screen-space canvases place their elements in pixels; the element keeps its own depth.
  transform().SetPosition({screen.x, screen.y, transform().position().z});
}

void UIAnchor::Describe(TypeBuilder<UIAnchor>& t) {
  t.Field("cam", &UIAnchor::cam)                 // the camera that sees the character
      .Field("character", &UIAnchor::character)  // the character followed
      .Field("offSet", &UIAnchor::offSet);       // world offset from the character, e.g. its head
}

}  // namespace cp
