// RandomRange draws the same numbers from the same generator state in every build: the numbers
// stay in range, and they are the ones the native standard library's uniform_int_distribution
// gives (the native build's results before the helper existed), including the draws it rejects.
#include "platform/core/RandomRange.h"

#include <gtest/gtest.h>

#include <random>

namespace cp {
namespace {

TEST(RandomRangeTest, StaysWithinTheBoundsForSpansLargeAndSmall) {
  const struct {
    int low;
    int high;
  } cases[] = {
      {0, 0}, {0, 1}, {0, 8}, {-5, 5}, {3, 3}, {0, 2147483647}, {-2147483647 - 1, 2147483647}};
  for (const auto& c : cases) {
    std::mt19937 generator(7);
    for (int i = 0; i < 2000; ++i) {
      const int value = RandomRange(generator, c.low, c.high);
      ASSERT_GE(value, c.low) << c.low << ".." << c.high;
      ASSERT_LE(value, c.high) << c.low << ".." << c.high;
    }
  }
}

#if defined(__GLIBCXX__)
// Spans that are not powers of two make the rejection step run now and then (the span
// 0x80000001 rejects almost half the draws); the generator must be left in the same state too.
TEST(RandomRangeTest, GivesTheNativeLibrarysNumbersAndConsumesTheSameDraws) {
  const struct {
    int low;
    int high;
  } cases[] = {{0, 0},         {0, 2}, {0, 8}, {-3, 40}, {0, 1000000}, {-1073741824, 1073741824},
               {0, 2147483647}};
  for (const auto& c : cases) {
    std::mt19937 ours(12345);
    std::mt19937 theirs(12345);
    for (int i = 0; i < 5000; ++i) {
      const int expected = std::uniform_int_distribution<int>(c.low, c.high)(theirs);
      ASSERT_EQ(RandomRange(ours, c.low, c.high), expected)
          << c.low << ".." << c.high << " draw " << i;
    }
    EXPECT_EQ(ours(), theirs()) << c.low << ".." << c.high;
  }
}
#endif

}  // namespace
}  // namespace cp
