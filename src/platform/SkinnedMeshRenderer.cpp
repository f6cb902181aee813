#include "platform/SkinnedMeshRenderer.h"

#include "platform/TypeRegistry.h"

namespace cp {

// Every field and operation comes from Renderer.
void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) { t.Base<Renderer>(); }

}  // namespace cp
