/*
 * Keeps the process-wide log in memory and passes each new line on to an optional callback. Log
 * escapes a line, stores it, then gives the stored copy to the sink, so both hold the same text.
 * The searches run over that escaped text too. The list and the sink are function-local statics,
 * built on first use, so static initialisers elsewhere can already log.
 */
#include "platform/core/Debug.h"

#include <algorithm>
#include <cstdio>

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

// The length of the well-formed UTF-8 sequence of two or more bytes at text[i], or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8Length(const std::string& text, size_t i) {
  // Past the end this yields 0, which fails the range and continuation tests below, so a sequence
  // cut off by the end of the text counts as malformed.
  auto byte = [&](size_t k) {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  auto continuation = [&](size_t k) { return (byte(k) & 0xc0) == 0x80; };
  const unsigned char c = byte(0);
  if (c >= 0xc2 && c <= 0xdf) return continuation(1) ? 2 : 0;
  if (c >= 0xe0 && c <= 0xef) {
    // The second byte's range narrows after two lead bytes: after e0 anything under a0 would be
    // overlong, after ed anything over 9f a surrogate. ED A0 80 would be U+D800, so it gives 0.
    const unsigned char low = c == 0xe0 ? 0xa0 : 0x80, high = c == 0xed ? 0x9f : 0xbf;
    return byte(1) >= low && byte(1) <= high && continuation(2) ? 3 : 0;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    const unsigned char low = c == 0xf0 ? 0x90 : 0x80, high = c == 0xf4 ? 0x8f : 0xbf;
    return byte(1) >= low && byte(1) <= high && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

bool NeedsEscape(const std::string& text) {
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '\\' || c >= 0x7f) return true;
  }
  return false;
}
}  // namespace

std::string Debug::Escape(const std::string& text) {
  if (!NeedsEscape(text)) return text;  // the usual line: plain ASCII
  std::string out;
  out.reserve(text.size() + 8);
  char buffer[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const size_t length = Utf8Length(text, i); length == 0) {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);  // not UTF-8: the byte itself
      out += buffer;
    } else {
      const unsigned char next = static_cast<unsigned char>(text[i + 1]);
      // C2 85 encodes U+0085: after c2 the second byte equals the code point.
      const bool c1 = c == 0xc2 && next <= 0x9f;
      // U+2028 is E2 80 A8 and U+2029 is E2 80 A9; clearing the lowest bit matches both. The third
      // byte exists because an accepted sequence led by e2 has length 3.
      const bool separator =
          c == 0xe2 && next == 0x80 && (static_cast<unsigned char>(text[i + 2]) & 0xfe) == 0xa8;
      if (c1) {
        std::snprintf(buffer, sizeof buffer, "\\u%04x", next);
        out += buffer;
      } else if (separator) {
        out += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
      } else {
        out.append(text, i, length);
      }
      i += length - 1;
    }
  }
  return out;
}

void Debug::Log(const std::string& line) {
  auto& lines = Store();
  // At 100000 lines the oldest 50000 go at once, so the cost of shifting the rest is paid once per
  // 50000 calls.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.push_back(Escape(line));
  // The sink gets a reference into the store, valid only until the store next changes.
  if (CurrentSink()) CurrentSink()(lines.back());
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
