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
// the debug log as one "Fault: " line, and the caller goes on.
#include <functional>
#include <string>

namespace cp {

class Object;

/// Runs `request` for `caller` (may be null); any failure inside it is logged and ignored.
void GuardedCall(Object* caller, const std::string& what,
                 const std::function<void()>& request) noexcept;

}  // namespace cp
