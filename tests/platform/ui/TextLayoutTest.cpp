// Text labels break lines between words only, shrink to fit their rectangle down to half their
// size, and report what still does not fit so that the renderer cuts it at the edges.
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cp::test {
namespace {

// Every character is half the size wide; lines are 1.25 sizes apart.
class FixedMetrics final : public TextMetrics {
 public:
  int Width(const std::string& line, const std::string&, int pixelSize) override {
    return static_cast<int>(line.size()) * pixelSize / 2;
  }
  int LineHeight(const std::string&, int pixelSize) override { return pixelSize * 5 / 4; }
};

TEST(TextLayoutTest, LinesBreakBetweenWordsAndShrinkBeforeTheyOverflow) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    const char* text;
    int size;
    float width, height;
    int laidSize;
    Lines lines;
    bool fits;
  } cases[] = {
      {"fits at its own size", "ACCEPT", 40, 200, 120, 40, {"ACCEPT"}, true},
      // 6 letters of 20 px in 100 px: shrunk to 33 px (99 px wide) rather than split.
      {"a word too wide shrinks", "ACCEPT", 40, 100, 120, 33, {"ACCEPT"}, true},
      {"wraps between words", "one two three", 20, 80, 100, 20, {"one two", "three"}, true},
      // A badge one line high: two lines would not fit, so the line shrinks instead.
      {"a price stays on one line", "2000 / $", 20, 70, 24, 17, {"2000 / $"}, true},
      {"keeps its own line breaks", "Level\n2", 20, 200, 100, 20, {"Level", "2"}, true},
      // Even at half size the word is wider than the box: it stays whole and is cut when drawn.
      {"too long even at half size", "Passport", 40, 50, 60, 20, {"Passport"}, false},
      {"too many lines at half size", "a b c d", 40, 10, 30, 20, {"a", "b", "c", "d"}, false},
      {"runs of spaces are one break", "  go   now ", 20, 200, 30, 20, {"go now"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedMetrics metrics;
    const TextLines laid = TextLayout::Lay(c.text, "", c.size, c.width, c.height, metrics);
    EXPECT_EQ(laid.pixelSize, c.laidSize);
    EXPECT_EQ(laid.lines, c.lines);
    EXPECT_EQ(laid.fits, c.fits);
    if (c.fits) {
      EXPECT_LE(static_cast<float>(laid.width), c.width);
      EXPECT_LE(static_cast<float>(laid.height), c.height);
    }
  }
}

TEST(TextLayoutTest, JoinedLinesAreSeparatedByLineBreaks) {
  FixedMetrics metrics;
  const TextLines laid = TextLayout::Lay("one two three", "", 20, 80, 100, metrics);
  EXPECT_EQ(TextLayout::Joined(laid), "one two\nthree");
}

}  // namespace
}  // namespace cp::test
