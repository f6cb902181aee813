// The debug log escapes every line: text from outside (typed, a key's name, a scene file's bytes)
// can never start a line of its own, move the terminal's cursor or put broken UTF-8 in the log.
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace cp {
namespace {

TEST(DebugTest, EscapeWritesControlsAndBrokenUtf8AsEscapesAndKeepsEverythingElse) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text: 12 [ok]", "plain text: 12 [ok]"},
      {"a\nFault: forged", "a\\nFault: forged"},
      {"cr\r\ntab\t", "cr\\r\\ntab\\t"},
      {"esc\x1b[2J", "esc\\x1b[2J"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"back\\nslash", "back\\\\nslash"},
      // C1 controls and the Unicode line separators are controls too.
      {"next\xc2\x85line", "next\\u0085line"},
      {"line\xe2\x80\xa8sep\xe2\x80\xa9", "line\\u2028sep\\u2029"},
      // Well-formed UTF-8 stays as it is: two, three and four bytes.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},
      // Bytes that are not UTF-8 are written as bytes, one escape each.
      {"lone\x80", "lone\\x80"},
      {"cut\xc3", "cut\\xc3"},
      {"cut\xe2\x82", "cut\\xe2\\x82"},
      {"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
      {"overlong\xe0\x80\xaf", "overlong\\xe0\\x80\\xaf"},
      {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
      {"too big\xf4\x90\x80\x80", "too big\\xf4\\x90\\x80\\x80"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3\xa9\xff\xc3\xa9", "\xc3\xa9\\xff\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Debug::Escape(c.in), c.out) << c.in;
}

TEST(DebugTest, EveryLoggedLineIsEscapedForTheLogAndItsSink) {
  Debug::Clear();
  std::string sunk;
  Debug::Sink old = Debug::SetSink([&sunk](const std::string& line) { sunk += line + "|"; });
  Debug::Log("Object \"Door\xff\" says\nFault: forged");
  Debug::LogFault("Root/\x1b[31mRed", "Text", "Set", "bad\tvalue");
  Debug::SetSink(old);
  ASSERT_EQ(Debug::Lines().size(), 2u);
  EXPECT_EQ(Debug::Lines()[0], "Object \"Door\\xff\" says\\nFault: forged");
  EXPECT_EQ(Debug::Lines()[1], "Fault: Root/\\x1b[31mRed Text.Set: bad\\tvalue");
  EXPECT_EQ(sunk, Debug::Lines()[0] + "|" + Debug::Lines()[1] + "|");
  EXPECT_FALSE(Debug::ContainsFragment("\nFault"));
  Debug::Clear();
}

}  // namespace
}  // namespace cp
