#include "platform/math/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <version>

namespace cp::FloatText {

std::string ShortestByPrintf(float value) {
  // The fewest significant digits that round-trip: %e rounds the exact value to each precision in
  // turn. Just above a power of two the gap below is half the gap above, so the nearest text of a
  // precision can miss while its neighbour one unit away in the last digit still reads back;
  // that neighbour is then the shortest text.
  char sci[40] = {};
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(sci, nullptr) == value) break;
    // "-1.2345e+07" -> mantissa digits 12345 and the text after them.
    const char* e = std::strchr(sci, 'e');
    long long mantissa = 0;
    for (const char* c = sci; c < e; ++c)
      if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
    bool found = false;
    for (int step : {1, -1}) {
      char candidate[40];
      std::snprintf(candidate, sizeof candidate, "%s%lld%s", value < 0 ? "-" : "", mantissa + step,
                    e);
      // The digits as an integer: move the decimal point back by `precision` places.
      const double scaled = std::strtod(candidate, nullptr) / std::pow(10.0, precision);
      std::snprintf(candidate, sizeof candidate, "%.*e", precision, scaled);
      if (std::strtof(candidate, nullptr) == value) {
        std::memcpy(sci, candidate, sizeof sci);
        found = true;
        break;
      }
    }
    if (found) break;
  }
  // Split into sign, digits and decimal exponent: "-1.2345e+07" -> "-", "12345", 7.
  std::string text = sci;
  std::string sign;
  if (!text.empty() && text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  const int exponent = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  if (digits == "0") return sign + "0";

  // Scientific: d[.ddd]e±XX, at least two exponent digits.
  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45 for a float
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  // Fixed: the same digits with zeros to the decimal point.
  std::string fixed;
  char whole[48];
  if (exponent >= n - 1)  // a whole number: written exactly, as the standard library does
    fixed.assign(whole, static_cast<std::size_t>(std::snprintf(
                            whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)))));
  else if (exponent >= 0)
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string Shortest(float value) {
#if defined(__cpp_lib_to_chars)
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
#else
  return ShortestByPrintf(value);
#endif
}

}  // namespace cp::FloatText
