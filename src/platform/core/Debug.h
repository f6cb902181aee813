#pragma once
#include <functional>
#include <string>
#include <vector>

namespace cp {

/// The game's debug log: plain lines without levels. Tests read the lines back; the executable
/// forwards them to standard error. Contained faults start with "Fault: ", breaches of a loaded
/// scene's data with "Warning: ".
class Debug {
 public:
  using Sink = std::function<void(const std::string&)>;
  /// Appends one line to the log and hands it to the sink, if any.
  static void Log(const std::string& line);
  /// Logs a contained fault naming the object, the component and the operation.
  static void LogFault(const std::string& objectPath, const std::string& component,
                       const std::string& operation, const std::string& what);
  /// Every line logged since the last Clear (kept in memory, bounded to the most recent lines).
  static const std::vector<std::string>& Lines();
  /// True if some line equals `line` exactly.
  static bool Contains(const std::string& line);
  /// True if some line contains `fragment`.
  static bool ContainsFragment(const std::string& fragment);
  static void Clear();
  /// Replaces the sink (nullptr for none) and returns the previous one.
  static Sink SetSink(Sink sink);
};

}  // namespace cp
