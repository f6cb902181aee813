#pragma once
// Circles a camera round a target in the frame update: looks at `target`, then slides along its
// own right axis by `speed` × frame time.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class RotateCamera final : public Component {
 public:
  Ref<Transform> target;
  float speed = 0;

  /// Looks at the target, then moves right by speed × frame time.
  void Update() override;

  static void Describe(TypeBuilder<RotateCamera>& t);

 private:
  bool reportedMissing_ = false;
};

}  // namespace cp
