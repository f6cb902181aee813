/*
 * Shows the picked design's child on both hands and stores its number in the static Index, which
 * NailDesignCheck reads later. Because Index belongs to the class, it outlives the component that
 * set it.
 */
#include "minigames/NailDesingSelect.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

int NailDesingSelect::Index = 0;

void NailDesingSelect::Selectdesign(int index) {
  const auto has = [index](const GameObject& hand) {
    return index >= 0 && static_cast<size_t>(index) < hand.children().size();
  };
  // Both hands are checked before either is touched, so a refused design never shows on one hand
  // only. With 4 children on the left and 3 on the right, index 3 is refused and Index keeps its
  // value.
  if (!has(*DesignLeft) || !has(*DesignRight)) {
    Debug::Log("NailDesingSelect: no design " + std::to_string(index));
    return;
  }
  DesignLeft->children()[static_cast<size_t>(index)]->SetActive(true);
  DesignRight->children()[static_cast<size_t>(index)]->SetActive(true);
  Index = index;
}

void NailDesingSelect::Validate(const NailDesingSelect& select, ValidationReport& report) {
  // The children are checked only once the reference is known to be set.
  if (report.Set("DesignLeft", select.DesignLeft))
    report.Children("DesignLeft", *select.DesignLeft, 1, "one design set per child");
  if (report.Set("DesignRight", select.DesignRight))
    report.Children("DesignRight", *select.DesignRight, 1, "one design set per child");
}

void NailDesingSelect::Describe(TypeBuilder<NailDesingSelect>& t) {
  t.Field("DesignLeft", &NailDesingSelect::DesignLeft)       // child i: design i, left hand
      .Field("DesignRight", &NailDesingSelect::DesignRight)  // child i: design i, right hand
      .Op("Selectdesign", &NailDesingSelect::Selectdesign);
}

}  // namespace cp
