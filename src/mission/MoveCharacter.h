#pragma once
// Glides a character model to a mark: after every frame's updates it moves and turns a part of
// the way towards `currentview` (frame time × trasitionSpeed, at most all the way). The main
// menu moves its models between marks by setting `currentview`.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class MoveCharacter final : public Component {
 public:
  float trasitionSpeed = 0;
  Ref<Transform> currentview;

  /// One glide step towards currentview.
  void LateUpdate() override;

  static void Describe(TypeBuilder<MoveCharacter>& t);

 private:
  bool reportedMissing_ = false;
};

}  // namespace cp
