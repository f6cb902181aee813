#include "platform/storage/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace cp::DataDir {
namespace {
namespace fs = std::filesystem;

constexpr const char* kAppDir = "checkpoint";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME is missing in some service and sandbox environments; the account entry still knows it.
fs::path HomeDir() {
  const std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}
}  // namespace

std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir) return *overrideDir;
  // Relative values are invalid by the XDG rules and are ignored.
  const fs::path xdg = Env("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / kAppDir;
  return HomeDir() / ".local" / "share" / kAppDir;
}

bool EnsureWritable(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // An existing regular file at `dir` is not always reported as an error.
  std::error_code statError;
  if (!ec && !fs::is_directory(dir, statError))
    ec = statError ? statError : std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    error = "Cannot create the data directory " + dir.string() + ": " + ec.message() + ".";
    return false;
  }
  const fs::path probe = dir / (".write-probe-" + std::to_string(getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && ::write(fd, "x", 1) == 1;
  // Keep the first failure's reason: close and unlink below may overwrite errno.
  int reason = ok ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (fd >= 0 && ::unlink(probe.c_str()) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (!ok)
    error =
        "The data directory " + dir.string() + " is not writable: " + std::strerror(reason) + ".";
  return ok;
}

}  // namespace cp::DataDir
