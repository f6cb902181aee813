#pragma once
// The renderer of characters' bodies. Characters are built from primitives that the animator
// moves as child objects, so it draws exactly like a MeshRenderer; scene data names it where a
// body is meant, and game code changes its materials.
#include "platform/render/Renderer.h"

namespace cp {

class SkinnedMeshRenderer final : public Renderer {
 public:
  static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace cp
