#include "platform/physics/Rigidbody2D.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  t.Field("isKinematic", &Rigidbody2D::isKinematic);  // bool, true: moved by code, not by forces
}

}  // namespace cp
