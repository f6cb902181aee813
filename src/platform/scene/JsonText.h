#pragma once
// What the scene reader says about a file's text: where a byte is, and whether the text is
// well-formed UTF-8 (checked whole before reading, several times faster than checking each string
// as the JSON reader meets it).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/scene/JsonCapture.h"

namespace cp::JsonText {

/// "line:column" of the byte at offset `byte`, both counted from 1.
std::string LineColumn(std::string_view text, size_t byte);
/// The offset of the first byte that is not part of well-formed UTF-8, or the text's size.
size_t FirstBadUtf8(std::string_view text);
/// The event of a JSON number given as its text, the syntax already checked by the reader: a
/// negative integer that fits 64 bits is an Int, a non-negative one a Uint, any other number a
/// Double rounded to the nearest. False when the number is past a double's range.
bool ReadNumber(std::string_view number, JsonEvent& out);

}  // namespace cp::JsonText
