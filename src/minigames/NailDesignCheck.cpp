/*
 * Reads the design index that NailDesingSelect keeps in a static and puts the matching material on
 * each nail model, falling back to design 0 when the index is out of range.
 */
#include "minigames/NailDesignCheck.h"

#include <string>

#include "minigames/NailDesingSelect.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/MeshRenderer.h"

namespace cp {

void NailDesignCheck::GetMaterialChange() {
  const int chosen = NailDesingSelect::Index;
  size_t design = 0;
  // The sign is tested before the cast, as a negative int would turn into a huge size_t. With 5
  // materials, 4 is accepted while 5 and -1 leave design at 0.
  if (chosen >= 0 && static_cast<size_t>(chosen) < NailMaterial.size())
    design = static_cast<size_t>(chosen);
  else
    Debug::Log("NailDesignCheck: no design " + std::to_string(chosen) + ", design 0 shown");
  for (const Ref<GameObject>& nail : Nails)
    nail->GetComponent<MeshRenderer>()->SetSharedMaterial(NailMaterial.at(design).get());
}

void NailDesignCheck::Validate(const NailDesignCheck& check, ValidationReport& report) {
  // One material is the minimum because the fallback reads entry 0, and at() throws on an empty
  // list.
  report.AtLeast("NailMaterial", check.NailMaterial.size(), 1, "the designs");
  if (report.EachSet("Nails", check.Nails))
    for (const Ref<GameObject>& nail : check.Nails) report.Carries<MeshRenderer>("Nails", *nail);
}

void NailDesignCheck::Describe(TypeBuilder<NailDesignCheck>& t) {
  t.Field("NailMaterial", &NailDesignCheck::NailMaterial)  // materials: design i
      .Field("Nails", &NailDesignCheck::Nails)             // nail models
      .Op("GetMaterialChange", &NailDesignCheck::GetMaterialChange);
}

}  // namespace cp
