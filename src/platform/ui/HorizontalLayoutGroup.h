#pragma once
// Lays the active children of a UI element out in one row, centred on it, one `spacing` apart
// (canvas units between centres), in child order. Buttons made at run time (copies of a template)
// thus stand side by side instead of on top of each other.
#include "platform/core/Component.h"

namespace cp {

class HorizontalLayoutGroup final : public Component {
 public:
  float spacing = 100;  // canvas units from one child's centre to the next

  void LateUpdate() override;
  static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

}  // namespace cp
