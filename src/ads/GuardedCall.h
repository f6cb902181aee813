#pragma once
// The guard that every caller of the advert and analytics layers puts round its request, so that
// a failing advert or event never interrupts play:
//
//   GuardedCall(this, "GameOver", [&] {
//     AddsCalling::Show_Ads();
//     Analytics::instance->Quenta("LevelFailed" + std::to_string(level));
//   });
//
// Everything inside one guard is one block: the first failure (a missing interstitial wrapper,
// no registered analytics logger, anything thrown) abandons the rest of the block, is written to
// the debug log as one "Fault: " line, and the caller goes on. It is the engine's callback guard
// under the name the advert callers know.
#include <utility>

#include "platform/core/Engine.h"

namespace cp {

/// Runs `request` for `caller` (may be null) under Engine::Guard: any failure inside it is
/// logged as one fault line naming the caller and `what`, and ignored.
template <class F>
void GuardedCall(Object* caller, const char* what, F&& request) noexcept {
  Engine::Guard(caller, what, std::forward<F>(request));
}

}  // namespace cp
