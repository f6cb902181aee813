#include "platform/storage/PrefFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/math/FloatText.h"

namespace cp::PrefFormat {
namespace {
using nlohmann::json;
// Written with its members in the order they are added, so "version" comes first.
using OutJson = nlohmann::ordered_json;

constexpr int kVersion = 1;

// Finds where a parse stopped: the DOM parser reports only that it failed.
class ErrorPosition : public nlohmann::json_sax<json> {
 public:
  std::size_t position = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // The exception's text quotes the input near the error, which may be the player's data.
  bool parse_error(std::size_t at, const std::string&,
                   const nlohmann::detail::exception&) override {
    position = at;
    return false;
  }
};

std::string Quoted(const std::string& key) {
  constexpr std::size_t kMaxShown = 40;
  if (key.size() <= kMaxShown) return "\"" + key + "\"";
  return "\"" + key.substr(0, kMaxShown) + "...\"";
}

// JSON has no NaN or infinity; those floats are kept as strings so the file stays readable.
OutJson FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The double nearest the float's shortest decimal prints short ("0.1", not 0.100000001490...);
  // it is used only when it converts back to exactly the same float.
  const double shortest = std::strtod(FloatText::Shortest(value).c_str(), nullptr);
  if (static_cast<float>(shortest) == value) return shortest;
  return static_cast<double>(value);
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan")
      out = NAN;
    else if (s == "inf")
      out = INFINITY;
    else if (s == "-inf")
      out = -INFINITY;
    else
      return false;
    return true;
  }
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Doubles from here up round to infinity: beyond the float range. Just below it they round to
  // FLT_MAX, and the shortest text of FLT_MAX itself ("3.4028235e+38") lies above FLT_MAX.
  constexpr double kFloatLimit = 0x1.ffffffp+127;
  if (!(std::fabs(d) < kFloatLimit)) return false;
  out = static_cast<float>(d);
  return true;
}

bool IntFromJson(const json& j, int& out) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
  } else if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
  } else {
    return false;
  }
  out = static_cast<int>(j.get<std::int64_t>());
  return true;
}

}  // namespace

std::optional<std::string> Read(const std::string& text, Entries& entries) {
  if (text.empty()) return "the file is empty";
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    ErrorPosition sax;
    json::sax_parse(text, &sax);
    return "syntax error at byte " + std::to_string(sax.position);
  }
  if (!doc.is_object()) return "the top level is not an object";
  const auto version = doc.find("version");
  if (version == doc.end()) return "no version";
  if (!version->is_number_integer() || version->get<std::int64_t>() != kVersion)
    return "unknown version";
  const auto list = doc.find("entries");
  if (list == doc.end() || !list->is_object()) return "no entries object";
  if (doc.size() != 2) return "unexpected top-level members";
  for (const auto& [key, entry] : list->items()) {
    const std::string bad = "entry " + Quoted(key) + " is not one int, float or string";
    if (!entry.is_object() || entry.size() != 1) return bad;
    const std::string& type = entry.begin().key();
    const json& value = entry.begin().value();
    if (type == "int") {
      int v = 0;
      if (!IntFromJson(value, v)) return bad;
      entries.emplace(key, v);
    } else if (type == "float") {
      float v = 0;
      if (!FloatFromJson(value, v)) return bad;
      entries.emplace(key, v);
    } else if (type == "string" && value.is_string()) {
      entries.emplace(key, value.get<std::string>());
    } else {
      return bad;
    }
  }
  return std::nullopt;
}

std::string Write(const Entries& entries) {
  OutJson list = OutJson::object();
  for (const auto& [key, value] : entries) {
    if (const int* i = std::get_if<int>(&value))
      list[key] = {{"int", *i}};
    else if (const float* f = std::get_if<float>(&value))
      list[key] = {{"float", FloatToJson(*f)}};
    else
      list[key] = {{"string", std::get<std::string>(value)}};
  }
  OutJson doc;
  doc["version"] = kVersion;
  doc["entries"] = std::move(list);
  // Text that is not UTF-8 cannot go into JSON as it is. Its bad bytes are saved as U+FFFD rather
  // than making every later commit of the store fail.
  return doc.dump(-1, ' ', false, OutJson::error_handler_t::replace) + "\n";
}

}  // namespace cp::PrefFormat
