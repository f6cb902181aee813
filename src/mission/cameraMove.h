#pragma once
// Circles a camera round a point: after every frame's updates it turns to look at `currentview`
// and slides sideways along its own right axis, so that looking and sliding together go round.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class cameraMove final : public Component {
 public:
  float trasitionSpeed = 0;
  Ref<Transform> currentview;

  /// Looks at the point, then moves right by trasitionSpeed × frame time.
  void LateUpdate() override;

  static void Describe(TypeBuilder<cameraMove>& t);

 private:
  bool reportedMissing_ = false;
};

}  // namespace cp
