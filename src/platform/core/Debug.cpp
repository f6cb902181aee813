#include "platform/core/Debug.h"

#include <algorithm>

namespace cp {
namespace {
// A long headless run logs many lines; tests only ever look at recent ones.
constexpr size_t kMaxLines = 100000;
std::vector<std::string>& Store() {
  static std::vector<std::string> lines;
  return lines;
}
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}
}  // namespace

void Debug::Log(const std::string& line) {
  auto& lines = Store();
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.push_back(line);
  if (CurrentSink()) CurrentSink()(line);
}

void Debug::LogFault(const std::string& objectPath, const std::string& component,
                     const std::string& operation, const std::string& what) {
  Log("Fault: " + objectPath + " " + component + "." + operation + ": " + what);
}

const std::vector<std::string>& Debug::Lines() { return Store(); }

bool Debug::Contains(const std::string& line) {
  const auto& lines = Store();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Debug::ContainsFragment(const std::string& fragment) {
  for (const auto& l : Store())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Debug::Clear() { Store().clear(); }

Debug::Sink Debug::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

}  // namespace cp
