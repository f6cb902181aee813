#pragma once
// A tattoo worn by a character model: once the player's own tattoo has been drawn in the studio,
// the model shows the design saved last. The designs are the object's children, child i being
// design i.
#include "platform/core/Component.h"

namespace cp {

class TatooPreference final : public Component {
 public:
  bool wist = false;  // this model shows the saved design

  void Awake() override;
  static void Describe(TypeBuilder<TatooPreference>& t);
};

}  // namespace cp
