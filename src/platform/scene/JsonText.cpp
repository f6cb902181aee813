#include "platform/scene/JsonText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace cp::JsonText {

size_t FirstBadUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time, the common case of scene files.
    if (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;   // no overlong forms
      if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
      return i;
    }
    if (i + length > n || p[i + 1] < low || p[i + 1] > high) return i;
    for (size_t k = 2; k < length; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
    i += length;
  }
  return n;
}

std::string LineColumn(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

bool ReadNumber(std::string_view number, JsonEvent& out) {
  const bool minus = !number.empty() && number.front() == '-';
  if (number.find_first_of(".eE") == std::string_view::npos) {
    // An integer: its digits, as long as they fit 64 bits.
    uint64_t value = 0;
    bool fits = true;
    for (const char c : number.substr(minus ? 1 : 0)) {
      const auto digit = static_cast<uint64_t>(c - '0');
      if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
        fits = false;
        break;
      }
      value = value * 10 + digit;
    }
    if (fits && !minus) {
      out.kind = JsonEventKind::Uint;
      out.u = value;
      return true;
    }
    if (fits && value <= uint64_t{1} << 63) {
      out.kind = JsonEventKind::Int;
      out.i = static_cast<int64_t>(~value + 1);  // two's complement: -2^63 too
      return true;
    }
  }
  // strtod rounds to the nearest double, as a correct reader must; it needs the text to end.
  char small[64];
  std::string large;
  const char* text = small;
  if (number.size() < sizeof small) {
    std::memcpy(small, number.data(), number.size());
    small[number.size()] = '\0';
  } else {
    large.assign(number);
    text = large.c_str();
  }
  const double value = std::strtod(text, nullptr);
  if (std::isinf(value)) return false;  // an underflow is the nearest double, zero or tiny
  out.kind = JsonEventKind::Double;
  out.d = value;
  return true;
}

}  // namespace cp::JsonText
