#pragma once
// The nail salon's design buttons: a design shows its set of nail pictures on both hands and is
// remembered for the run, so the character's nails take it afterwards.
#include "platform/core/Component.h"

namespace cp {

class GameObject;

class NailDesingSelect final : public Component {
 public:
  static int Index;  // the chosen design; 0 until one is picked

  Ref<GameObject> DesignLeft;   // child i: design i's pictures for the left hand
  Ref<GameObject> DesignRight;  // child i: the same for the right hand

  /// Shows design `index` on both hands (earlier choices stay shown) and remembers it. A design
  /// the hands do not have shows nothing, is logged and leaves Index alone.
  void Selectdesign(int index);
  static void Validate(const NailDesingSelect& select, ValidationReport& report);
  static void Describe(TypeBuilder<NailDesingSelect>& t);
};

}  // namespace cp
