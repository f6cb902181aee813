#pragma once
// The preference store's file: one line of JSON such as
//   {"version":1,"entries":{"Cash":{"int":500},"volume":{"float":0.5},"modePref":{"string":"A"}}}
// Floats that JSON cannot hold are written as the strings "nan", "inf" and "-inf".
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace cp::PrefFormat {

using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value>;

/// The file text for `entries`; every int and float reads back bit for bit.
std::string Write(const Entries& entries);
/// Fills `entries` from a file's text, or returns why the text is not a valid store (the reason
/// never quotes a value).
std::optional<std::string> Read(const std::string& text, Entries& entries);

}  // namespace cp::PrefFormat
