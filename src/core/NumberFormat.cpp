#include "core/NumberFormat.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace cp {

std::string NumberFormat::Fixed(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  // A float times 10^n (n <= 9) is exact in double precision, so the rounding below sees the
  // value itself; std::round takes halves away from zero (printf alone would round them to
  // even, 2.5 giving "2").
  const double scaled = std::round(static_cast<double>(value) * std::pow(10.0, decimals));
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(scaled));
  std::string text = digits;
  if (text.size() <= static_cast<size_t>(decimals))
    text.insert(0, static_cast<size_t>(decimals) + 1 - text.size(), '0');
  if (decimals > 0) text.insert(text.size() - static_cast<size_t>(decimals), ".");
  // A value that rounds to zero prints without a sign: -0.01 is "0", not "-0".
  if (scaled < 0) text.insert(0, "-");
  return text;
}

std::string NumberFormat::Countdown(float seconds) {
  // Converting a float outside the int range (or NaN) to int is undefined: clamp first.
  int whole = 0;
  if (!std::isnan(seconds)) {
    const float truncated = std::trunc(seconds);
    if (truncated >= static_cast<float>(INT_MAX))
      whole = INT_MAX;
    else if (truncated <= static_cast<float>(INT_MIN))
      whole = INT_MIN;
    else
      whole = static_cast<int>(truncated);
  }
  const int minutes = whole / 60;
  // The remainder keeps the sign of the dividend, as the countdown's last frame needs.
  const float rest = std::fmod(seconds, 60.0f);
  return std::to_string(minutes) + ":" + Fixed(rest, 0);
}

std::string NumberFormat::Cash(int cash) { return std::to_string(cash) + "$"; }

}  // namespace cp
