#include "platform/storage/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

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

// Why the store's file cannot be read, or nothing when `text` now holds its content.
// `missing` is set when there is no file at all (an empty store, not a damaged one). Only a
// regular file of at most kMaxFileBytes is read: a link is not followed, and a pipe or a device
// is neither waited on nor read, so a strange file can neither hang the start nor fill memory.
std::optional<std::string> ReadStore(const fs::path& file, std::string& text, bool& missing) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) missing = true;
    if (errno == ELOOP) return "a symbolic link, not a file";
    return ErrnoText();
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const std::string error = ErrnoText();
    ::close(fd);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  const std::string tooLarge =
      "larger than " + std::to_string(PrefStore::kMaxFileBytes / (1024 * 1024)) + " MiB";
  if (info.st_size > static_cast<off_t>(PrefStore::kMaxFileBytes)) {
    ::close(fd);
    return tooLarge;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string error = ErrnoText();
      ::close(fd);
      return error;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (text.size() > PrefStore::kMaxFileBytes) {
      ::close(fd);
      return tooLarge;
    }
  }
  ::close(fd);
  return std::nullopt;
}

// "<store>.tmp" (the name older versions used) and "<store>.tmp-<suffix>".
bool IsTempName(const std::string& name, const std::string& store) {
  const std::string prefix = store + ".tmp";
  return name == prefix || name.rfind(prefix + "-", 0) == 0;
}

// Removes the temporary files that killed processes left beside the store. Only the names are
// removed: a link is unlinked, never followed.
void RemoveLeftoverTemps(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string store = file.filename().string();
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (IsTempName(it->path().filename().string(), store)) leftovers.push_back(it->path());
  for (const fs::path& leftover : leftovers) ::unlink(leftover.c_str());
}

// Creates a new temporary file beside `file` under a name nobody else has: the file is created
// exclusively and a link at the name is never followed, so whatever already lies there is left
// alone and the game writes only into a file it has just made.
int CreateTemp(const fs::path& file, fs::path& temp, std::string& error) {
  // The process id keeps a forked copy of this process off its parent's names.
  static std::mt19937_64 names{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[40] = {};
    std::snprintf(suffix, sizeof suffix, "%d-%016llx", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(names()));
    temp = file.string() + ".tmp-" + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = "create " + temp.filename().string() + ": " + ErrnoText();
  return -1;
}

// True if `path` still names the regular file open as `fd`: nobody swapped it since we made it.
bool StillOurs(int fd, const fs::path& path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         S_ISREG(named.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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
  RemoveLeftoverTemps(file_);
  std::string text;
  bool missing = false;
  std::optional<std::string> reason = ReadStore(file_, text, missing);
  if (missing) return;
  if (!reason) reason = PrefFormat::Read(text, entries_);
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

void PrefStore::HoldCommits() { ++holds_; }

void PrefStore::ReleaseCommits() {
  if (holds_ > 0) --holds_;
}

bool PrefStore::CommitsHeld() const { return holds_ > 0; }

bool PrefStore::Commit() {
  if (!dirty_) return true;
  if (holds_ > 0) return false;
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
  fs::path temp;
  const int fd = CreateTemp(file_, temp, error);
  if (fd < 0) return false;
  // After a failed fsync the page cache may no longer hold the data, so every retry rewrites the
  // whole file (a new one) rather than syncing again.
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
  // The store is only ever replaced by the file written here.
  if (!StillOurs(fd, temp)) {
    error = temp.filename().string() + " was replaced while it was written";
    ::close(fd);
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
