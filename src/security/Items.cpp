#include "security/Items.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

void Items::Describe(TypeBuilder<Items>& t) {
  t.Field("IsSuspectedItem", &Items::IsSuspectedItem);  // default false: true for a forbidden item
}

}  // namespace cp
