// The printf-based shortest float text, which builds without std::to_chars(float) use, against
// the standard library's own text: the two must agree letter for letter, or a saved file would
// read differently on the web.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/math/FloatText.h"

namespace cp::test {
namespace {

float FromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Reports the first few disagreements, with the bit pattern to reproduce each.
void ExpectSameText(const std::vector<float>& values) {
  int shown = 0;
  for (float v : values) {
    const std::string want = FloatText::Shortest(v);
    const std::string got = FloatText::ShortestByPrintf(v);
    if (want == got) continue;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    ADD_FAILURE() << "bits 0x" << std::hex << bits << ": to_chars \"" << want << "\", printf \""
                  << got << "\"";
    if (++shown == 10) return;
  }
}

TEST(FloatTextTest, KnownValuesPrintAsTheStandardLibraryPrintsThem) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {100.0f, "100"},
      {1e10f, "1e+10"},
      {0.0001f, "1e-04"},
      {0.001f, "0.001"},
      {123456792.0f, "123456792"},  // whole numbers are written exactly
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {1.17549435e-38f, "1.1754944e-38"},
      {16777216.0f, "16777216"},
      {0.3f, "0.3"},
      {1.5e-5f, "1.5e-05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatText::Shortest(c.value), c.text);
    EXPECT_EQ(FloatText::ShortestByPrintf(c.value), c.text) << "to_chars: " << c.text;
  }
}

// Powers of two and their neighbours are where the round-trip interval is lopsided (the gap below
// is half the gap above), subnormals where precision runs out, decimal fractions where the
// shortest text is short; a wide stride over every finite float covers the rest.
TEST(FloatTextTest, PrintfTextEqualsToCharsOverEveryKindOfFloat) {
  std::vector<float> values;
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent)
    for (std::int32_t delta = -48; delta <= 48; ++delta) {
      const std::int64_t bits = static_cast<std::int64_t>(exponent << 23) + delta;
      if (bits >= 0 && bits < 0x7f800000)
        values.push_back(FromBits(static_cast<std::uint32_t>(bits)));
    }
  for (std::uint32_t bits = 1; bits < 0x00800000; bits += 977) values.push_back(FromBits(bits));
  for (int k = 1; k <= 50000; ++k) {
    values.push_back(static_cast<float>(k) / 1000.0f);
    values.push_back(static_cast<float>(k) * 0.01f);
  }
  for (std::uint32_t bits = 0; bits < 0x7f800000; bits += 16411) values.push_back(FromBits(bits));
  // A pseudo-random sample, both signs (a fixed sequence, so a failure reproduces).
  std::uint32_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    const float f = FromBits(state);
    if (std::isfinite(f)) values.push_back(f);
  }
  const std::size_t positive = values.size();
  for (std::size_t i = 0; i < positive; i += 7) values.push_back(-values[i]);
  ExpectSameText(values);
}

}  // namespace
}  // namespace cp::test
