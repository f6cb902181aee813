#pragma once
// A fresh directory under the system temp directory for one test, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace cp::test {

class TempDir {
 public:
  /// Creates a new, empty directory with a unique name.
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "checkpoint-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  /// Removes the directory, first giving back write permission that a test may have taken away.
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // A separate error code, so one unreadable entry does not end the walk.
      std::error_code entryError;
      if (it->is_directory(entryError))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entryError);
    }
    fs::remove_all(path_, ec);
  }
  /// The directory's path.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_{};
};

}  // namespace cp::test
