/*
 * Decodes UTF-8 into UTF-16 units and builds UTF-8 back from single units. The typist carries a
 * high surrogate from one call to the next, so one typist should serve one text from start to end.
 * Both directions put U+FFFD where the input cannot be decoded.
 */
#include "platform/core/Utf16.h"

namespace cp {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // U+1F600 leaves 0xF600; its upper 10 bits give D83D and its lower 10 give DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}
}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. It exposes overlong forms: E0 80 80 decodes
    // to 0, below 0x800.
    char32_t min = 0;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      c = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      c = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      c = b & 0x07;
      min = 0x10000;
    } else {
      // A stray continuation byte, or a lead byte no valid sequence starts with (C0, C1, F5 and
      // above).
      out += static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    // Counts the bytes consumed, lead byte included, so it is also the step to the next sequence.
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= utf8.size()) break;
      const unsigned char cont = static_cast<unsigned char>(utf8[i + j]);
      // The byte that breaks the sequence is not consumed: E2 82 41 gives one U+FFFD, then "A".
      if ((cont & 0xC0) != 0x80) break;
      c = (c << 6) | (cont & 0x3F);
    }
    const bool complete = j == static_cast<size_t>(extra) + 1;
    if (!complete || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      // A broken sequence stands for one replacement character; decoding resumes after the
      // bytes that belonged to it.
      out += static_cast<char16_t>(kReplacement);
      i += j;
      continue;
    }
    AppendUtf16(out, c);
    i += j;
  }
  return out;
}

void Utf16Typist::Append(std::string& text, char16_t unit) {
  if (pendingHigh_ != 0) {
    const char16_t high = pendingHigh_;
    // Cleared before the test, because the current unit may itself be a high surrogate that has to
    // be held next.
    pendingHigh_ = 0;
    if (IsLow(unit)) {
      AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                           (static_cast<char32_t>(unit) - 0xDC00));
      return;
    }
    // A high surrogate without its partner cannot be shown; it stands as a replacement.
    AppendUtf8(text, kReplacement);
  }
  // Also reached by the unit that failed to complete a pair, so that unit is not lost.
  if (IsHigh(unit)) {
    pendingHigh_ = unit;
    return;
  }
  // A low surrogate here has no high one before it. Encoding it directly would make the string
  // invalid UTF-8.
  AppendUtf8(text, IsLow(unit) ? kReplacement : unit);
}

}  // namespace cp
