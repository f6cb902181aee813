#include "menus/LockedLevelNotice.h"

#include <algorithm>
#include <cmath>

#include "core/LevelIndex.h"
#include "core/PlayerPrefsManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void LockedLevelNotice::Refuse(GameObject* button) {
  // A shake still running is cut short: its button goes back to rest before the new one moves.
  StopRoutine("Shake");
  if (shaking_)
    if (RectTransform* rect = shaking_->GetComponent<RectTransform>())
      rect->SetAnchoredPosition(rest_);
  shaking_ = nullptr;
  if (button) StartRoutine("Shake", Shake(button));
  StopRoutine("ShowNotice");
  StartRoutine("ShowNotice", ShowNotice());
}

std::string LockedLevelNotice::LineFor(int unlocked) const {
  const int last = std::clamp(unlocked, 0, kLevelCount - 1) + 1;
  std::string line = Message;
  const std::string key = "{N}";
  if (const size_t at = line.find(key); at != std::string::npos)
    line.replace(at, key.size(), std::to_string(last));
  return line;
}

Routine LockedLevelNotice::Shake(Ref<GameObject> button) {
  RectTransform* rect = button->GetComponent<RectTransform>();
  if (!rect) co_return;
  shaking_ = button;
  rest_ = rect->anchoredPosition();
  // Unscaled, so the shake ends even if the menu was reached with the game paused.
  for (float t = 0; t < kShakeSeconds; t += Time::unscaledDeltaTime()) {
    const float fade = 1 - t / kShakeSeconds;
    const float swing = std::sin(t / kShakeSeconds * kShakeTurns * kTwoPi);
    rect->SetAnchoredPosition(rest_ + Vec2{swing * kShakeDistance * fade, 0});
    co_await NextFrame();
    // The scene may have gone while this waited.
    if (!button) co_return;
    rect = button->GetComponent<RectTransform>();
    if (!rect) co_return;
  }
  rect->SetAnchoredPosition(rest_);
  shaking_ = nullptr;
}

Routine LockedLevelNotice::ShowNotice() {
  if (NoticeText) NoticeText->SetText(LineFor(PlayerPrefsManager::UnlockedActivityPref()));
  Ref<GameObject> notice = Notice;
  if (!notice) co_return;
  notice->SetActive(true);
  co_await Seconds(ShowSeconds);
  if (notice) notice->SetActive(false);
}

void LockedLevelNotice::Describe(TypeBuilder<LockedLevelNotice>& t) {
  t.Field("Notice", &LockedLevelNotice::Notice)               // panel shown after a locked tap
      .Field("NoticeText", &LockedLevelNotice::NoticeText)    // its line
      .Field("Message", &LockedLevelNotice::Message)          // "{N}" becomes the last open level
      .Field("ShowSeconds", &LockedLevelNotice::ShowSeconds)  // s, default 2: time on screen
      .Op("Refuse", &LockedLevelNotice::Refuse);
}

}  // namespace cp
