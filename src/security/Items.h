#pragma once
// A marker on each item of a screened bag: whether the item is forbidden. The bag's screening
// reads it at the moment the player decides; it has no behaviour of its own.
#include "platform/core/Component.h"

namespace cp {

class Items final : public Component {
 public:
  bool IsSuspectedItem = false;  // true for a forbidden item

  static void Describe(TypeBuilder<Items>& t);
};

}  // namespace cp
