/*
 * Plays one animation state on a whole list of models, at once through Terrified or later through
 * AfterSomeTimeTerrified, which schedules the same method.
 */
#include "action/RestaurantModelsTerrified.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RestaurantModelsTerrified::Terrified() {
  const size_t count = RestaurantModels.size();
  for (size_t i = 0; i < count; ++i) {
    GameObject* model = RestaurantModels[i].Get();
    // A model that is gone and one without an Animator both end up as null here; the log line
    // below tells them apart.
    Animator* animator = model ? model->GetComponent<Animator>() : nullptr;
    if (!animator) {
      Debug::Log("RestaurantModelsTerrified on \"" + gameObject().Path() + "\": model " +
                 std::to_string(i) + (model ? " has no Animator" : " is gone") + ", skipped");
      continue;
    }
    animator->Play("Terrified");
  }
}

// The method is named by a string, which the compiler does not check, so a rename of Terrified
// must be made here and in Describe as well.
void RestaurantModelsTerrified::AfterSomeTimeTerrified(float time) { Invoke("Terrified", time); }

void RestaurantModelsTerrified::Describe(TypeBuilder<RestaurantModelsTerrified>& t) {
  t.Field("RestaurantModels", &RestaurantModelsTerrified::RestaurantModels)  // the group
      .Op("Terrified", &RestaurantModelsTerrified::Terrified)
      .Op("AfterSomeTimeTerrified", &RestaurantModelsTerrified::AfterSomeTimeTerrified);
}

}  // namespace cp
