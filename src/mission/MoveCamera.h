#pragma once
// Glides a camera to a viewpoint: after every frame's updates it moves and turns a part of the
// way towards `currentview` (frame time × trasitionSpeed, at most all the way). The dog chooser
// and the tattoo studio move their cameras by setting `currentview`.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class MoveCamera final : public Component {
 public:
  float trasitionSpeed = 0;
  Ref<Transform> currentview;

  /// One glide step towards currentview.
  void LateUpdate() override;

  static void Describe(TypeBuilder<MoveCamera>& t);

 private:
  bool reportedMissing_ = false;
};

}  // namespace cp
