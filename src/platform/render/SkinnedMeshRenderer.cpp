#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

// Every field and operation comes from Renderer.
void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) { t.Base<Renderer>(); }

}  // namespace cp
