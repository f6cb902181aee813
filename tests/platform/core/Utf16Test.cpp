// UTF-8 text counted and typed in UTF-16 units: the unit counts of every encoding length, broken
// input as replacement characters, and typing that never leaves half a character in the text.
#include "platform/core/Utf16.h"

#include <gtest/gtest.h>

namespace cp {
namespace {

TEST(Utf16Test, DecodesEachEncodingLengthAndReplacesBrokenSequences) {
  struct Case {
    const char* utf8;
    std::u16string units;
  };
  const Case cases[] = {
      {"", u""},
      {"Go!", u"Go!"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE6\x97\xA5", u"\u65E5"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // outside the basic plane: two units
      {"a\xFF"
       "b",
       u"a\uFFFDb"},                  // a byte that starts nothing
      {"\xC0\xAF", u"\uFFFD\uFFFD"},  // an overlong form
      {"\xE6\x97", u"\uFFFD"},        // cut off at the end
      {"\xE6\x97"
       "A",
       u"\uFFFDA"},                     // cut off by a letter
      {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // past the last code point
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.units) << c.utf8;
}

TEST(Utf16Test, TypingHoldsAHighSurrogateUntilItsPartnerComes) {
  struct Case {
    std::u16string units;
    std::vector<std::string> after;  // the text after each unit
  };
  const Case cases[] = {
      {u"a\xD83D\xDE00"
       "b",
       {"a", "a", "a\xF0\x9F\x98\x80",
        "a\xF0\x9F\x98\x80"
        "b"}},
      {u"\xD83D"
       "x",
       {"", "\xEF\xBF\xBDx"}},        // a high half with no partner
      {u"\xDE00", {"\xEF\xBF\xBD"}},  // a low half alone
      {u"\xD83D\xD83D\xDE00", {"", "\xEF\xBF\xBD", "\xEF\xBF\xBD\xF0\x9F\x98\x80"}},
  };
  for (const Case& c : cases) {
    Utf16Typist typist;
    std::string text;
    std::vector<std::string> after;
    for (char16_t unit : c.units) {
      typist.Append(text, unit);
      after.push_back(text);
    }
    EXPECT_EQ(after, c.after);
  }
}

}  // namespace
}  // namespace cp
