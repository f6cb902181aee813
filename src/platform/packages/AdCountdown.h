#pragma once
// The countdown of a video advert: the advert's close control stays hidden while a label counts
// the whole seconds down, then the label goes and the close control comes. It counts in unscaled
// time, because adverts often show while the game is paused. AdOverlay adds it to video adverts.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class Text;

class AdCountdown final : public Component {
 public:
  float seconds = 3;        // s left before the advert can be closed
  Ref<GameObject> Close;    // the close control, shown when the count is over
  Ref<GameObject> Counter;  // the count shown meanwhile, with a Text on it or its children

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<AdCountdown>& t);

 private:
  void Show();

  int shown_ = -1;  // the whole seconds on the label
};

}  // namespace cp
