#pragma once
// The renderer of characters' bodies. With a rigged model ("mesh": "models/<file>.glb") and an
// animator on its object or an ancestor whose controller names the same model, it draws the
// model skinned to the animator's pose each frame; otherwise (primitives moved as child objects,
// or no such animator) it draws exactly like a MeshRenderer. Game code changes its materials as
// on any renderer. Headless runs pose the model through the animator and skip the skinning.
#include "platform/render/Renderer.h"

namespace cp {

class SkinnedMeshRenderer final : public Renderer {
 public:
  static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace cp
