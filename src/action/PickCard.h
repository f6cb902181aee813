#pragma once
// The bank's key card: the player walking over it is told to open the locker, and the card is
// gone a moment later.
#include "platform/core/Component.h"

namespace cp {

class PickCard final : public Component {
 public:
  static constexpr const char* kLockerMessage =
      "Open The Locker Using Card and Rob The Bank Locker Money.";
  static constexpr float kRemoveSeconds = 0.25f;

  /// The player ("Player" only): the locker message, the card's box collider off, the card
  /// removed 0.25 s later.
  void OnTriggerEnter(Collider& other) override;
  /// Shows the locker message through the dialogue manager (one log line without one).
  static void ShowLockerMessage();

  static void Describe(TypeBuilder<PickCard>& t);
};

}  // namespace cp
