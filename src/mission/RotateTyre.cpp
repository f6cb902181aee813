/*
 * Adds a fixed step per Update, so 36 calls make one full turn; there are no fields to register.
 */
#include "mission/RotateTyre.h"

#include "platform/core/RotationUtil.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

namespace {
constexpr float kDegreesPerFrame = 10.0f;
}  // namespace

void RotateTyre::Update() { RotationUtil::Rotate(transform(), {1, 0, 0}, kDegreesPerFrame, true); }

void RotateTyre::Describe(TypeBuilder<RotateTyre>&) {}

}  // namespace cp
