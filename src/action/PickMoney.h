#pragma once
// Money lying about (or dropped by someone knocked down): walking or driving over it adds a
// random one of its amounts to the cash, plays the pick-up sound and removes it.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class PickMoney final : public Component {
 public:
  static constexpr int kMaxAmount = 100000;  // more than one pickup could ever be worth

  std::vector<int> Money = {50, 100, 150, 200, 250};  // cash amounts, each equally likely

  /// "Player" or "PlayerCar": AddMoney, the pick-up sound, the pickup removed at once.
  void OnTriggerEnter(Collider& other) override;
  /// Adds one amount, drawn uniformly from the engine's seeded random source, to the cash.
  void AddMoney();

  /// At least one amount, each from 0 to kMaxAmount.
  static void Validate(const PickMoney& money, ValidationReport& report);
  static void Describe(TypeBuilder<PickMoney>& t);
};

}  // namespace cp
