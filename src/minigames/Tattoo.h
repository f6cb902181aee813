#pragma once
// A design button of the tattoo studio, made for each design of the chosen body part: a tap
// previews the design on the model, and the confirm button then starts the tattoo.
#include "platform/core/Component.h"

namespace cp {

class TattooController;

class Tattoo final : public Component {
 public:
  static Ref<TattooController> tattooController;  // the studio, taken on each button's first frame

  int BodyPartindex = 0;  // the body part of the design
  int TattooIndex = 0;    // the design within it

  void Start() override;
  /// Shows this design alone on its body part and makes the confirm button confirm it.
  void InstantiateTattoo();
  /// Confirms the design: it is saved, made fully transparent, and the customer is posed.
  void SelectedTatoo();
  static void Describe(TypeBuilder<Tattoo>& t);
};

}  // namespace cp
