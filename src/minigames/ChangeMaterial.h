#pragma once
// A shop sign or screen that cycles through a list of looks, 3 s each, for as long as it is on.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class Material;
class Renderer;

class ChangeMaterial final : public Component {
 public:
  static constexpr float kSeconds = 3.0f;  // s each material stays

  std::vector<AssetRef<Material>> material;  // the looks, in order

  void Start() override;
  static void Validate(const ChangeMaterial& change, ValidationReport& report);
  static void Describe(TypeBuilder<ChangeMaterial>& t);

 private:
  Routine Cycle();
  Ref<Renderer> rend;
};

}  // namespace cp
