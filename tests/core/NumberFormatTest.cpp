// Numbers on labels: fixed point with halves away from zero and no "-0", and the countdown text
// shared by the level, bomb and arrest timers.
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cp {
namespace {

TEST(NumberFormatTest, FixedPointRoundsHalvesAwayFromZeroAndNeverPrintsMinusZero) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.34f, 1, "12.3"},
      {12.25f, 1, "12.3"},  // 12.25 is exact: a half, away from zero
      {2.5f, 0, "3"},
      {0.5f, 0, "1"},
      {-2.5f, 0, "-3"},
      {1.5f, 0, "2"},
      {9.96f, 1, "10.0"},
      {0.04f, 1, "0.0"},
      {-0.04f, 1, "0.0"},  // no "-0.0"
      {-0.01f, 0, "0"},
      {-0.0f, 0, "0"},
      {-0.6f, 0, "-1"},
      {0.0f, 1, "0.0"},
      {1234567.f, 0, "1234567"},  // no grouping
      {-3.25f, 1, "-3.3"},
      {0.05f, 1, "0.1"},
      {59.6f, 0, "60"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.text) << c.value << " f" << c.decimals;
}

TEST(NumberFormatTest, CountdownShowsTruncatedMinutesAndRoundedSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {125.0f, "2:5"}, {59.6f, "0:60"},  {60.2f, "1:0"},    {75.4f, "1:15"},   {9.0f, "0:9"},
      {90.0f, "1:30"}, {59.0f, "0:59"},  {0.4f, "0:0"},     {0.5f, "0:1"},     {-0.01f, "0:0"},
      {-0.0f, "0:0"},  {119.5f, "1:60"}, {3600.0f, "60:0"}, {-61.0f, "-1:-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::Countdown(c.seconds), c.text) << c.seconds;
}

TEST(NumberFormatTest, CountdownOfValuesBeyondTheIntRangeIsDefined) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(NumberFormat::Countdown(3e10f).substr(0, 9), "35791394:");  // INT_MAX / 60
  EXPECT_EQ(NumberFormat::Countdown(-3e10f).substr(0, 10), "-35791394:");
  EXPECT_EQ(NumberFormat::Countdown(std::nanf("")), "0:NaN");
  EXPECT_EQ(NumberFormat::Countdown(inf), "35791394:NaN");  // the remainder of infinity is NaN
}

}  // namespace
}  // namespace cp
