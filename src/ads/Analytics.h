#pragma once
// The analytics logger. On its first frame the component registers the run's logger as
// `instance` and starts the analytics kit once per run (its dependency check, then the default
// application object). The logger keeps no state of the component, so it goes on serving every
// later scene of the run after the component's own scene is gone.
//
// Callers log through the guard (GuardedCall): an event logged before any Analytics component
// has registered, or while the kit is unavailable, is lost and play goes on.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace cp {

class Analytics final : public Component {
 public:
  /// What `instance` names: logs events through the analytics kit.
  class Logger {
   public:
    /// Logs the event named `STRING`, with no parameters.
    void Quenta(const std::string& STRING) const;
  };
  /// A handle to the run's logger: null until an Analytics component registers it in this run.
  class Registration {
   public:
    /// The logger, or nullptr while none is registered in this run.
    const Logger* Get() const;
    /// The logger; a ScriptFault while none is registered (the caller's guard drops the event).
    const Logger* operator->() const;
    explicit operator bool() const { return Get() != nullptr; }

   private:
    friend class Analytics;
    uint64_t session_ = 0;  // the analytics kit's run in which the logger was registered
  };

  /// The registered logger (set on the first frame of an Analytics component).
  static Registration instance;

  /// Registers the logger and starts the analytics kit (once per run).
  void Start() override;

  /// Logs the event named `STRING`, with no parameters.
  void Quenta(const std::string& STRING);

  static void Describe(TypeBuilder<Analytics>& t);
};

}  // namespace cp
