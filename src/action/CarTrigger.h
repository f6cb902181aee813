#pragma once
// A zone that shows some objects and hides others while the player stands in it.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class GameObject;

class CarTrigger final : public Component {
 public:
  std::vector<Ref<GameObject>> ObjectsToShow;
  std::vector<Ref<GameObject>> ObjectsToHide;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  static void Describe(TypeBuilder<CarTrigger>& t);

 private:
  void Swap(bool entering);
};

}  // namespace cp
