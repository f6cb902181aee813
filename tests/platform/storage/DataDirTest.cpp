/*
 * Checks how the data directory is chosen from an override, XDG_DATA_HOME and HOME, and how a
 * chosen directory is created and probed for writing. The choice is a table of cases, each run
 * with its own environment, which a scope guard puts back before the next case. The write tests
 * work inside a temporary directory and look for both the path and the system's own message in the
 * error text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "platform/storage/DataDir.h"
#include "support/TempDir.h"

namespace cp {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

// Sets an environment variable (or removes it, for nullopt) and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The value is copied before the variable changes, since setenv and unsetenv may invalidate
    // the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name has to outlive the guard; the callers pass string
  // literals.
  const char* name_ = nullptr;
  std::optional<std::string> old_{};
};

struct ResolveCase {
  const char* name;
  // Taken as it stands, even when relative: "data" stays "data", with no "checkpoint" added as for
  // the other two sources.
  std::optional<fs::path> overrideDir;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  fs::path expected;
};

TEST(DataDirTest, ResolvePrefersOverrideThenXdgThenHome) {
  const std::vector<ResolveCase> cases = {
      {"override wins over both", fs::path("/games/save"), "/xdg", "/home/p", "/games/save"},
      {"relative override is kept", fs::path("data"), "/xdg", "/home/p", "data"},
      {"xdg", std::nullopt, "/xdg/data", "/home/p", "/xdg/data/checkpoint"},
      {"xdg without home", std::nullopt, "/xdg/data", std::nullopt, "/xdg/data/checkpoint"},
      {"empty xdg", std::nullopt, "", "/home/p", "/home/p/.local/share/checkpoint"},
      {"relative xdg is ignored", std::nullopt, "rel/data", "/home/p",
       "/home/p/.local/share/checkpoint"},
      {"no xdg", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/checkpoint"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DataDir::Resolve(c.overrideDir), c.expected);
  }
}

TEST(DataDirTest, EnsureWritableCreatesNestedDirectoriesAndLeavesThemEmpty) {
  TempDir tmp;
  const fs::path dir = tmp.Path() / "a" / "b" / "checkpoint";
  std::string error;
  ASSERT_TRUE(DataDir::EnsureWritable(dir, error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(fs::is_empty(dir)) << "the probe file must be removed";
  // An existing directory is fine too.
  ASSERT_TRUE(DataDir::EnsureWritable(dir, error)) << error;
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(DataDirTest, EnsureWritableFailsUnderARegularFile) {
  TempDir tmp;
  const fs::path file = tmp.Path() / "file";
  std::ofstream(file) << "not a directory";
  const std::string notADir = std::make_error_code(std::errc::not_a_directory).message();
  // Two different failures: in the first the parent is a file, in the second the path itself is.
  for (const fs::path& dir : {file / "sub", file}) {
    SCOPED_TRACE(dir.string());
    std::string error;
    EXPECT_FALSE(DataDir::EnsureWritable(dir, error));
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find(notADir), std::string::npos) << error;
    EXPECT_TRUE(fs::is_regular_file(file));
  }
}

TEST(DataDirTest, EnsureWritableFailsInAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  TempDir tmp;
  const fs::path readOnly = tmp.Path() / "ro";
  fs::create_directory(readOnly);
  // Mode 0500 lets the owner list and enter the directory but not add entries to it.
  ASSERT_EQ(::chmod(readOnly.c_str(), 0500), 0);
  const std::string denied = std::make_error_code(std::errc::permission_denied).message();
  // The existing directory fails when it is probed, the one below it when it is to be created.
  for (const fs::path& dir : {readOnly, readOnly / "sub"}) {
    SCOPED_TRACE(dir.string());
    std::string error;
    EXPECT_FALSE(DataDir::EnsureWritable(dir, error));
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find(denied), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_empty(readOnly));
}

}  // namespace
}  // namespace cp
