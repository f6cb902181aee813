#include "platform/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace cp {
namespace {
using nlohmann::json;
// Written with its members in the order they are added, so "version" comes first.
using OutJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr int kVersion = 1;

// The same types as PrefStore::Value and its entry map.
using StoredValue = std::variant<int, float, std::string>;
using Entries = std::map<std::string, StoredValue>;

std::string ErrnoText() { return std::strerror(errno); }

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
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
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
  char text[32] = {};
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  const double shortest = std::strtod(text, nullptr);
  if (static_cast<float>(shortest) == value) return shortest;
  return static_cast<double>(value);
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") out = NAN;
    else if (s == "inf") out = INFINITY;
    else if (s == "-inf") out = -INFINITY;
    else return false;
    return true;
  }
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // A double beyond the float range has no float to convert to.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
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

// Fills `entries` from the file's text, or returns why the text is not a store.
std::optional<std::string> Parse(const std::string& text, Entries& entries) {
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

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames `file` to the first free "<name>.corrupt-<stamp>[-n]" beside it.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + LocalStamp();
  for (int n = 1; n < 1000; ++n) {
    const fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    if (std::rename(file.c_str(), candidate.c_str()) != 0) {
      error = ErrnoText();
      return std::nullopt;
    }
    return candidate;
  }
  error = "every name is taken";
  return std::nullopt;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(const fs::path& file, std::string& text, int& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool SameValue(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  // Bitwise, so that -0 replaces 0 and storing NaN over NaN is no change.
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}
}  // namespace

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::filesystem::path file, LogFn log)
    : file_(std::move(file)), log_(std::move(log)) {
  if (!file_.empty()) Load();
}

void PrefStore::Load() {
  std::string text;
  int readError = 0;
  std::optional<std::string> reason;
  if (!ReadAll(file_, text, readError)) {
    if (readError == ENOENT) return;
    reason = std::strerror(readError);
  } else {
    reason = Parse(text, entries_);
  }
  if (!reason) return;
  entries_.clear();
  std::string moveError;
  setAside_ = MoveAside(file_, moveError);
  const std::string head = "Preferences: could not read " + file_.string() + " (" + *reason + "); ";
  if (setAside_)
    Log(head + "kept it as " + setAside_->string() + " and started from defaults");
  else
    Log(head + "could not keep it aside (" + moveError + ") and started from defaults");
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void PrefStore::SetInt(const std::string& key, int value) { Set(key, value); }

void PrefStore::SetFloat(const std::string& key, float value) { Set(key, value); }

void PrefStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PrefStore::Set(const std::string& key, Value value) {
  const auto it = entries_.find(key);
  if (it != entries_.end() && SameValue(it->second, value)) return;
  entries_.insert_or_assign(key, std::move(value));
  dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const { return entries_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
  if (entries_.erase(key) != 0) dirty_ = true;
}

void PrefStore::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

bool PrefStore::Dirty() const { return dirty_; }

bool PrefStore::Commit() {
  if (!dirty_) return true;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  OutJson list = OutJson::object();
  for (const auto& [key, value] : entries_) {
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
  // Text that is not UTF-8 cannot go into JSON as it is; its bad bytes are saved as U+FFFD
  // rather than failing every commit from now on.
  const std::string text = doc.dump(-1, ' ', false, OutJson::error_handler_t::replace) + "\n";
  std::string error;
  if (!WriteFile(text, error)) {
    if (!failing_) Log("Preferences: could not save " + file_.string() + " (" + error + ")");
    failing_ = true;
    return false;
  }
  if (failing_) Log("Preferences: saved " + file_.string() + " again");
  failing_ = false;
  dirty_ = false;
  return true;
}

bool PrefStore::WriteFile(const std::string& text, std::string& error) const {
  // A temp file left by a killed process is simply truncated and rewritten.
  const fs::path temp = file_.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "create " + temp.filename().string() + ": " + ErrnoText();
    return false;
  }
  // After a failed fsync the page cache may no longer hold the data, so every retry rewrites the
  // whole file rather than syncing again.
  const char* step = nullptr;
  if (!WriteAll(fd, text))
    step = "write";
  else if (::fsync(fd) != 0)
    step = "fsync";
  if (step) {
    error = std::string(step) + ": " + ErrnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = "close: " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), file_.c_str()) != 0) {
    error = "rename: " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable only once the directory is synced.
  const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = "open directory: " + ErrnoText();
    return false;
  }
  // Some file systems cannot sync a directory (EINVAL); there the rename is as durable as it gets.
  const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
  if (!synced) error = "fsync directory: " + ErrnoText();
  ::close(dirFd);
  return synced;
}

const std::filesystem::path& PrefStore::File() const { return file_; }

std::optional<std::filesystem::path> PrefStore::SetAsidePath() const { return setAside_; }

void PrefStore::Log(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace cp
