#include "platform/render/MeshRenderer.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

// Every field and operation comes from Renderer.
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }

}  // namespace cp
