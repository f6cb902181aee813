/*
 * Passes one shared button between zones by changing its visibility and its run-time click
 * handlers together.
 */
#include "mission/ActionButtonProtocol.h"

#include <utility>

#include "platform/ui/Button.h"

namespace cp {

void ActionButtonProtocol::Take(const Ref<Button>& button, std::function<void()> handler) {
  Button& b = *button;
  b.gameObject().SetActive(true);
  // Clearing first keeps a repeated Take from running a handler twice per click.
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener(std::move(handler));
}

void ActionButtonProtocol::Release(const Ref<Button>& button) {
  Button& b = *button;
  b.gameObject().SetActive(false);
  b.onClick.RemoveAllListeners();
}

void ActionButtonProtocol::Hide(const Ref<Button>& button) {
  button->gameObject().SetActive(false);
}

}  // namespace cp
