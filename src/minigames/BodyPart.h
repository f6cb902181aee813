#pragma once
// A body-part button of the tattoo studio, made from its template for each body part: a tap
// opens that body part's designs.
#include "platform/core/Component.h"

namespace cp {

class TattooController;

class BodyPart final : public Component {
 public:
  int ButtonIndex = 0;  // the body part this button opens

  void Start() override;
  /// Shows the body part's design buttons (made afresh) and glides the camera to it.
  void InstantiateBodyPartsTattoosSelection();
  static void Describe(TypeBuilder<BodyPart>& t);

 private:
  Ref<TattooController> tattooController_;
};

}  // namespace cp
