#include "platform/storage/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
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
  // The process id keeps a forked copy of this process off its parent's names; every thread that
  // writes a store draws from its own generator.
  thread_local std::mt19937_64 names{std::random_device{}()};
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

// Writes `text` as the whole of the store kept in `file`: into a fresh temporary file beside it,
// synced, then renamed over it and the directory synced, so that the disk holds either the old
// store or the new one. False, with the reason in `error`, if any step failed.
bool WriteStore(const fs::path& file, const std::string& text, std::string& error) {
  fs::path temp;
  const int fd = CreateTemp(file, temp, error);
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
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    error = "rename: " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable only once the directory is synced.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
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
}  // namespace

// The writer thread writes the newest text it was given; a text replaced before its turn is
// dropped, so the disk only ever gets whole texts and never an older one after a newer. Ending
// the thread writes the text still waiting first.
struct PrefStore::Writer {
  explicit Writer(fs::path storeFile) : file(std::move(storeFile)), thread([this] { Run(); }) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() {
    {
      const std::lock_guard<std::mutex> held(lock);
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }

  void Run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      wake.wait(held, [this] { return queued.has_value() || stop; });
      if (!queued) return;
      const std::string text = std::move(*queued);
      queued.reset();
      busy = true;
      held.unlock();
      std::string error;
      const bool ok = WriteStore(file, text, error);
      held.lock();
      busy = false;
      if (!ok && !failure) failure = error;
      lastOk = ok;
      if (!queued) idle.notify_all();
    }
  }

  const fs::path file;
  std::mutex lock;
  std::condition_variable wake;  // a text is waiting, or the thread is to end
  std::condition_variable idle;  // nothing is waiting and nothing is being written
  // Under `lock`:
  std::optional<std::string> queued{};  // the newest text not yet taken
  bool busy = false;                    // a text is being written
  bool stop = false;
  // What the writes since the store last looked came to: the first failure's reason, and
  // whether the last write succeeded.
  std::optional<std::string> failure{};
  std::optional<bool> lastOk{};
  std::thread thread;  // last, so that it starts once the rest is in place
};

PrefStore::PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

PrefStore::~PrefStore() {
  if (writer_) Flush();
}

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
  if (writer_) Flush();
  if (!dirty_) return true;
  if (holds_ > 0) return false;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  std::string error;
  const bool ok = WriteStore(file_, PrefFormat::Write(entries_), error);
  Report(ok, error);
  if (ok) dirty_ = false;
  return ok;
}

void PrefStore::CommitInBackground() {
#if defined(__EMSCRIPTEN__)
  // The web page has no threads: its frame commits at once.
  if (dirty_) Commit();
#else
  if (writer_) CollectWriterReport();
  if (!dirty_ || holds_ > 0) return;
  if (file_.empty()) {
    dirty_ = false;
    return;
  }
  if (!writer_) {
    try {
      writer_ = std::make_unique<Writer>(file_);
    } catch (const std::system_error&) {
      // No thread to be had: the frame waits for the disk as it did before.
      Commit();
      return;
    }
  }
  std::string text = PrefFormat::Write(entries_);
  {
    const std::lock_guard<std::mutex> held(writer_->lock);
    writer_->queued = std::move(text);
  }
  writer_->wake.notify_one();
  dirty_ = false;
#endif
}

bool PrefStore::Flush() {
  if (writer_) {
    {
      std::unique_lock<std::mutex> held(writer_->lock);
      writer_->idle.wait(held, [this] { return !writer_->queued && !writer_->busy; });
    }
    CollectWriterReport();
  }
  return !failing_;
}

void PrefStore::CollectWriterReport() {
  std::optional<std::string> failure;
  std::optional<bool> lastOk;
  {
    const std::lock_guard<std::mutex> held(writer_->lock);
    failure.swap(writer_->failure);
    lastOk.swap(writer_->lastOk);
  }
  if (failure) Report(false, *failure);
  if (!lastOk) return;
  Report(*lastOk, "");
  // The state that failed to reach the disk is written again, as it stands now.
  if (!*lastOk) dirty_ = true;
}

// One log line when commits start to fail and one when they succeed again.
void PrefStore::Report(bool ok, const std::string& error) {
  if (!ok && !failing_) Log("Preferences: could not save " + file_.string() + " (" + error + ")");
  if (ok && failing_) Log("Preferences: saved " + file_.string() + " again");
  failing_ = !ok;
}

const std::filesystem::path& PrefStore::File() const { return file_; }

std::optional<std::filesystem::path> PrefStore::SetAsidePath() const { return setAside_; }

void PrefStore::Log(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace cp
