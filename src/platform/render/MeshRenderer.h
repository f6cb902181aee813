#pragma once
// Draws its mesh (a primitive or a model file) with its materials at its object's transform.
#include "platform/render/Renderer.h"

namespace cp {

class MeshRenderer final : public Renderer {
 public:
  static void Describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace cp
