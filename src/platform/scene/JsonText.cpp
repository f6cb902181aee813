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

namespace {

// A decimal of at most 18 significant digits whose value is a whole number below 2^53 times a
// power of ten within 10^±22: both are exact doubles, so one multiplication or division rounds
// the value correctly, with no need of strtod. Most numbers in scene files are of this kind
// (0.75, -3.5, 120). False for any other, which strtod then reads.
bool ReadShortDecimal(std::string_view n, double& out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const bool minus = i < n.size() && n[i] == '-';
  if (minus) ++i;
  auto isDigit = [&] { return i < n.size() && n[i] >= '0' && n[i] <= '9'; };
  uint64_t significand = 0;
  int digits = 0;  // significant digits taken, leading zeros not counted
  int exponent = 0;
  auto take = [&] {
    if (digits == 0 && n[i] == '0') return true;
    if (++digits > 18) return false;
    significand = significand * 10 + static_cast<uint64_t>(n[i] - '0');
    return true;
  };
  for (; isDigit(); ++i)
    if (!take()) return false;
  if (i < n.size() && n[i] == '.')
    for (++i; isDigit(); ++i, --exponent)
      if (!take()) return false;
  if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
    ++i;
    const bool down = i < n.size() && n[i] == '-';
    if (i < n.size() && (n[i] == '-' || n[i] == '+')) ++i;
    int e = 0;
    for (; isDigit(); ++i) {
      if (e > 1000) return false;
      e = e * 10 + (n[i] - '0');
    }
    exponent += down ? -e : e;
  }
  if (i != n.size()) return false;
  double value = 0;
  if (significand != 0) {
    if (significand > uint64_t{1} << 53 || exponent < -22 || exponent > 22) return false;
    value = static_cast<double>(significand);
    value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
  }
  out = minus ? -value : value;
  return true;
}

}  // namespace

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
  out.kind = JsonEventKind::Double;
  if (ReadShortDecimal(number, out.d)) return true;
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
  out.d = value;
  return true;
}

}  // namespace cp::JsonText
