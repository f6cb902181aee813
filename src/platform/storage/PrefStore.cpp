#include "platform/storage/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace cp {
namespace {
namespace fs = std::filesystem;

std::string ErrnoText() { return std::strerror(errno); }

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

bool SameValue(const PrefFormat::Value& a, const PrefFormat::Value& b) {
  if (a.index() != b.index()) return false;
  // Bitwise, so that -0 replaces 0 and storing NaN over NaN is no change (the builtin, as the
  // web toolchain's library has no std::bit_cast).
  if (const float* f = std::get_if<float>(&a))
    return __builtin_bit_cast(std::uint32_t, *f) ==
           __builtin_bit_cast(std::uint32_t, std::get<float>(b));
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
    reason = PrefFormat::Read(text, entries_);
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
  const std::string text = PrefFormat::Write(entries_);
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
