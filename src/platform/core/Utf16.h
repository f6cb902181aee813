#pragma once
// Texts are UTF-8 in labels and scene data, but typing effects count letters as UTF-16 units,
// the way the game's texts have always been counted. These helpers convert between the two and
// build a label's text one unit at a time without ever holding half a character.
#include <string>
#include <string_view>

namespace cp {

/// The UTF-16 units of a UTF-8 text; each invalid byte sequence becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

/// Types text one UTF-16 unit at a time into a UTF-8 string. A high surrogate is held back until
/// its low surrogate follows, so the string is valid UTF-8 after every unit.
class Utf16Typist {
 public:
  /// Appends `unit` to `text` (or holds it, if it is the first half of a pair).
  void Append(std::string& text, char16_t unit);

 private:
  char16_t pendingHigh_ = 0;  // a high surrogate not yet shown
};

}  // namespace cp
