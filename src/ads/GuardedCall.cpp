/*
 * Runs a request and turns an exception from it into one report, so that the caller carries on
 * after a failed request.
 */
#include "ads/GuardedCall.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace cp {
namespace {
void Report(Object* caller, const std::string& what, const std::string& reason) noexcept {
  if (caller) {
    Engine::ReportFault(caller, what, reason);
    return;
  }
  try {
    Debug::Log("Fault: " + what + ": " + reason);
  } catch (...) {
    // Logging must never take the game down.
  }
}
}  // namespace

void GuardedCall(Object* caller, const std::string& what,
                 const std::function<void()>& request) noexcept {
  try {
    // Invoking an empty std::function would throw std::bad_function_call, so an empty request is
    // skipped and reports nothing.
    if (request) request();
  } catch (const std::exception& e) {
    Report(caller, what, e.what());
  } catch (...) {
    Report(caller, what, "unknown exception");
  }
}

}  // namespace cp
