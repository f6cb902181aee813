#pragma once
// The analytics service's kit, simulated. Like the real kit it must check its dependencies
// first: CheckAndFixDependenciesAsync completes in the background (settings/analytics.json
// "dependencyCheckSeconds" of real time, at least one frame; "dependencyCheckFails" makes it
// report them unavailable) and hands its result to a continuation on the main thread at the end
// of a frame, under a guard (a failure inside it is logged and the game goes on); a run makes
// one check. Events are logged only once the default application object has been obtained;
// before that, or after a failed check, LogEvent drops them without a word.
//
// A logged event is kept in memory (Events) and, when a data directory is set, appended as one
// JSON line {"event": name, "time": real seconds since start, "frame": frame} to
// analytics.jsonl there.
//
// Lifetime: the service is one process-wide object. Its state lasts for one run and is started
// afresh by Reset, which the engine calls whenever it starts; the data directory is process
// configuration set once by the executable (SetDataDirectory) and survives Reset.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cp {

class AnalyticsService {
 public:
  enum class DependencyStatus { Available, Unavailable };
  struct Event {
    std::string name;
    double time = 0;     // unscaled seconds since the run started
    uint64_t frame = 0;  // the frame in which it was logged
  };

  /// Where analytics.jsonl is written; an empty path keeps events in memory only.
  static void SetDataDirectory(const std::filesystem::path& directory);
  static const std::filesystem::path& DataDirectory();

  /// Starts the check (once per run); `continuation` gets its result, guarded, on a later frame.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  /// True once a dependency check has been started in this run.
  static bool DependencyCheckStarted();
  /// Obtains the application object, starting the service; throws unless the check succeeded.
  static void DefaultApp();
  /// True once the service is started and logs events.
  static bool Available();

  /// Logs the event `name` with no parameters; dropped while the service is unavailable.
  static void LogEvent(const std::string& name);
  /// The events logged in this run, oldest first.
  static const std::vector<Event>& Events();
  /// How many events were dropped because the service was unavailable.
  static int DroppedEvents();

  /// The number of the run: it changes with every Reset (registrations compare it).
  static uint64_t Session();
  /// Forgets the run's state (not the data directory): a new run starts.
  static void Reset();
};

}  // namespace cp
