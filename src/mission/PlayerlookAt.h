#pragma once
// Keeps an object turned towards a target: every frame it looks at `target`.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class PlayerlookAt final : public Component {
 public:
  Ref<Transform> target;

  /// Looks at the target.
  void Update() override;

  static void Describe(TypeBuilder<PlayerlookAt>& t);

 private:
  bool reportedMissing_ = false;
};

}  // namespace cp
