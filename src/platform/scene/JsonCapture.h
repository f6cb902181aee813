#pragma once
// The events of a streaming JSON reader, and a value rebuilt from them in the JSON library the
// field codecs read (nlohmann-json): the scene reader keeps a field's value this way while the
// rest of the file streams past.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace cp {

enum class JsonEventKind : uint8_t {
  Null,
  Bool,
  Int,
  Uint,
  Double,
  String,
  Key,
  StartObject,
  EndObject,
  StartArray,
  EndArray
};

// One event of the JSON reader; `s` lives only as long as the call that hands it over.
struct JsonEvent {
  explicit JsonEvent(JsonEventKind k) : kind(k) {}
  JsonEventKind kind;
  bool b = false;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  std::string_view s;
};

inline bool Opens(const JsonEvent& e) {
  return e.kind == JsonEventKind::StartObject || e.kind == JsonEventKind::StartArray;
}
inline bool Closes(const JsonEvent& e) {
  return e.kind == JsonEventKind::EndObject || e.kind == JsonEventKind::EndArray;
}

// "a string", "a list", … for error messages, as jsonio::KindOf names a whole value.
inline std::string KindOf(const JsonEvent& e) {
  switch (e.kind) {
    case JsonEventKind::Null:
      return "null";
    case JsonEventKind::Bool:
      return "a boolean";
    case JsonEventKind::Int:
    case JsonEventKind::Uint:
      return "an integer";
    case JsonEventKind::Double:
      return "a number";
    case JsonEventKind::String:
      return "a string";
    case JsonEventKind::StartObject:
      return "an object";
    case JsonEventKind::StartArray:
      return "a list";
    default:
      return "an unsupported value";
  }
}

// Turns the events of one value into a JSON value of the library the field codecs read.
class JsonCapture {
 public:
  void Begin() {
    value_ = nullptr;
    open_.clear();
  }
  /// Adds one event; true once the value is complete.
  bool Feed(const JsonEvent& e) {
    if (e.kind == JsonEventKind::Key) {
      key_.assign(e.s);
      return false;
    }
    if (Closes(e)) {
      open_.pop_back();
      return open_.empty();
    }
    nlohmann::json* slot = Slot();
    switch (e.kind) {
      case JsonEventKind::Null:
        *slot = nullptr;
        break;
      case JsonEventKind::Bool:
        *slot = e.b;
        break;
      case JsonEventKind::Int:
        *slot = e.i;
        break;
      case JsonEventKind::Uint:
        *slot = e.u;
        break;
      case JsonEventKind::Double:
        *slot = e.d;
        break;
      case JsonEventKind::String:
        *slot = std::string(e.s);
        break;
      case JsonEventKind::StartObject:
        *slot = nlohmann::json::object();
        open_.push_back(slot);
        return false;
      case JsonEventKind::StartArray:
        *slot = nlohmann::json::array();
        open_.push_back(slot);
        return false;
      default:
        break;
    }
    return open_.empty();
  }
  nlohmann::json& value() { return value_; }

 private:
  // Where the next value goes. The open containers stay put: an array grows only after the
  // element that is open inside it has ended, and an object's members never move.
  nlohmann::json* Slot() {
    if (open_.empty()) return &value_;
    nlohmann::json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(nullptr);
      return &top.back();
    }
    return &top[key_];  // a repeated key: the last value wins
  }
  nlohmann::json value_;
  std::vector<nlohmann::json*> open_;
  std::string key_;
};

}  // namespace cp
