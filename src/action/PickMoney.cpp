/*
 * Pays out one random amount when the player or the player's car touches the money, then plays the
 * sound and destroys the pickup. AddMoney does the draw and can also be called by itself, in which
 * case the pickup stays.
 */
#include "action/PickMoney.h"

#include <random>
#include <string>

#include "action/HealthSteps.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RandomRange.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"

namespace cp {

void PickMoney::OnTriggerEnter(Collider& other) {
  if (!HealthSteps::HasTag(other, "Player") && !HealthSteps::HasTag(other, "PlayerCar")) return;
  AddMoney();
  GameManager::Instance->PlaySonund(GameManager::Instance->PickUp.get());
  Destroy(&gameObject());
}

void PickMoney::AddMoney() {
  // An empty list would make the last index -1, so it is refused before the draw.
  Check(!Money.empty(), "PickMoney has no amounts");
  // The upper bound is the last valid index, not the size: the five default amounts give 0 to 4,
  // and a draw of 2 adds 150.
  const int last = static_cast<int>(Money.size()) - 1;
  const int index = RandomRange(Engine::Current().Random(), 0, last);
  GameManager::Instance->AddCoin(Money[index]);
}

void PickMoney::Validate(const PickMoney& money, ValidationReport& report) {
  if (!report.AtLeast("Money", money.Money.size(), 1, "")) return;
  for (size_t i = 0; i < money.Money.size(); ++i)
    if (money.Money[i] < 0 || money.Money[i] > kMaxAmount)
      report.Breach("Money", "entry " + std::to_string(i) + " (" + std::to_string(money.Money[i]) +
                                 ") is outside 0.." + std::to_string(kMaxAmount));
}

void PickMoney::Describe(TypeBuilder<PickMoney>& t) {
  t.Field("Money", &PickMoney::Money)  // cash amounts, default 50 100 150 200 250
      .Op("AddMoney", &PickMoney::AddMoney);
}

}  // namespace cp
