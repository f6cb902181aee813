#pragma once
#include <functional>
#include <string>
#include <vector>

namespace cp {

/// The game's debug log: plain lines without levels. Tests read the lines back; the executable
/// forwards them to standard error. Contained faults start with "Fault: ", breaches of a loaded
/// scene's data with "Warning: ". A line often carries text from outside (typed text, a key's
/// name, an object's name from a scene file), so every line is escaped (see Escape): one line
/// in is one line out, and nothing in it can move the terminal's cursor or pass for another line.
class Debug {
 public:
  using Sink = std::function<void(const std::string&)>;
  /// Appends one line to the log, escaped, and hands it to the sink, if any.
  static void Log(const std::string& line);
  /// `text` with every control character written as an escape (\n, \r, \t, \\, \xNN,
  /// \uNNNN): the ASCII controls and DEL, the C1 controls and the Unicode line and paragraph
  /// separators; a byte that does not belong to well-formed UTF-8 becomes \xNN. Text that is
  /// neither comes out as it went in. Whatever else prints outside text uses this too.
  static std::string Escape(const std::string& text);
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
