// Numbers of scene files as the reader hands them over, as text: each must read as exactly what
// strtod makes of it (the nearest double), through the quick path or the slow one, integers as
// integers wherever they fit 64 bits.
#include "platform/scene/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace cp::test {
namespace {

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// A random number in JSON's syntax: a sign, a whole part, a fraction and an exponent, each of
// any length the files could hold (short ones most of the time, as files have them).
std::string RandomNumber(std::mt19937_64& random) {
  auto below = [&](uint64_t n) { return static_cast<int>(random() % n); };
  auto digits = [&](int count, bool leadingZero) {
    std::string s;
    for (int i = 0; i < count; ++i)
      s += static_cast<char>('0' + (i == 0 && !leadingZero ? 1 + below(9) : below(10)));
    return s;
  };
  std::string s = below(3) == 0 ? "-" : "";
  const int whole = below(4) == 0 ? below(25) : below(4);
  s += whole == 0 ? "0" : digits(whole, false);
  if (below(2)) s += "." + digits(below(3) == 0 ? 1 + below(25) : 1 + below(6), true);
  if (below(3) == 0) {
    s += below(2) ? "e" : "E";
    if (const int sign = below(3)) s += sign == 1 ? "-" : "+";
    s += std::to_string(below(4) == 0 ? below(400) : below(30));
  }
  return s;
}

TEST(JsonTextTest, EveryNumberReadsAsStrtodReadsIt) {
  std::mt19937_64 random(20261225);
  int quick = 0;
  for (int n = 0; n < 300000; ++n) {
    const std::string text = RandomNumber(random);
    JsonEvent e(JsonEventKind::Null);
    const bool read = JsonText::ReadNumber(text, e);
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::isinf(expected)) {
      EXPECT_FALSE(read) << text;
      continue;
    }
    ASSERT_TRUE(read) << text;
    if (e.kind == JsonEventKind::Double) {
      ASSERT_EQ(Bits(e.d), Bits(expected)) << text << " read as " << e.d;
      quick += text.size() < 12;
    } else {
      // Only whole numbers that fit come as integers.
      ASSERT_EQ(text.find_first_of(".eE"), std::string::npos) << text;
      const double value =
          e.kind == JsonEventKind::Int ? static_cast<double>(e.i) : static_cast<double>(e.u);
      ASSERT_EQ(value, expected) << text;
    }
  }
  EXPECT_GT(quick, 1000);  // the draw reached the short decimals the quick path reads
}

TEST(JsonTextTest, IntegersKeepEveryDigitAndOthersAreDoubles) {
  struct Case {
    const char* text;
    JsonEventKind kind;
    int64_t i;
    uint64_t u;
    double d;
  };
  const Case cases[] = {
      {"0", JsonEventKind::Uint, 0, 0, 0},
      {"-0", JsonEventKind::Int, 0, 0, 0},
      {"18446744073709551615", JsonEventKind::Uint, 0, UINT64_MAX, 0},
      {"-9223372036854775808", JsonEventKind::Int, INT64_MIN, 0, 0},
      {"18446744073709551616", JsonEventKind::Double, 0, 0, 18446744073709551616.0},
      {"-9223372036854775809", JsonEventKind::Double, 0, 0, -9223372036854775809.0},
      {"0e40", JsonEventKind::Double, 0, 0, 0},
      {"-0.0", JsonEventKind::Double, 0, 0, -0.0},
      {"1e-400", JsonEventKind::Double, 0, 0, 0},
      {"0.1", JsonEventKind::Double, 0, 0, 0.1},
      {"9007199254740993", JsonEventKind::Uint, 0, 9007199254740993u, 0},
      {"9007199254740993.0", JsonEventKind::Double, 0, 0, 9007199254740992.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonEvent e(JsonEventKind::Null);
    ASSERT_TRUE(JsonText::ReadNumber(c.text, e));
    ASSERT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.i, c.i);
    EXPECT_EQ(e.u, c.u);
    EXPECT_EQ(Bits(e.d), Bits(c.d));
  }
  JsonEvent e(JsonEventKind::Null);
  EXPECT_FALSE(JsonText::ReadNumber("1e400", e));
  EXPECT_FALSE(JsonText::ReadNumber("-17976931348623159e292", e));
}

}  // namespace
}  // namespace cp::test
