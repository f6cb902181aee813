// The executable as scripts and players meet it: exit statuses, the lines it prints, and what it
// does with a damaged store or a data directory it cannot use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Runs the game binary with `args` and waits for it; stdout and stderr are captured in files.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch) {
  const fs::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(CHECKPOINT_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(CHECKPOINT_BINARY, argv.data());
    ::_exit(127);
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  o.out = ReadAll(outFile);
  o.err = ReadAll(errFile);
  return o;
}

class ProcessTest : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> args) { return RunGame(args, scratch_.Path()); }
  std::string DataDir() const { return (data_.Path()).string(); }

  test::TempDir scratch_;
  test::TempDir data_;
};

TEST_F(ProcessTest, HeadlessBootPrintsEveryScene) {
  const Outcome o = Run({"--headless", "--seconds", "4", "--data-dir", DataDir()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "Scene: Splash\nScene: MainMenu\n");
}

TEST_F(ProcessTest, BadInputIsRefusedWithStatusTwoAndOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a part of the line on standard error
  };
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--level"}, "--level"},
      {{"--headless", "--scene", "Nope", "--seconds", "1"}, "Nope"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", DataDir()});
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 2) << c.args[0];
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args[0] << " gave: " << o.err;
  }
}

TEST_F(ProcessTest, ValidateNamesFileObjectAndFieldOfABrokenScene) {
  const fs::path broken = fs::path(CHECKPOINT_TEST_FIXTURES) / "broken-assets";
  const Outcome bad = Run({"--validate", "--assets", broken.string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("scenes/Desk.json"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Desk/Accept"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Button.onClick"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Desk/Missing"), std::string::npos) << bad.err;

  // The same scene refuses to start the game, with the same precise line.
  const Outcome start = Run({"--headless", "--assets", broken.string(), "--scene", "Desk",
                             "--seconds", "1", "--data-dir", DataDir()});
  EXPECT_EQ(start.status, 2);
  EXPECT_NE(start.err.find("Desk/Accept"), std::string::npos) << start.err;

  const Outcome good = Run({"--validate"});
  EXPECT_EQ(good.status, 0) << good.err;
}

TEST_F(ProcessTest, ADataDirectoryThatCannotBeWrittenStopsTheStart) {
  std::ofstream(data_.Path() / "plain-file") << "not a directory";
  const Outcome o = Run(
      {"--headless", "--seconds", "1", "--data-dir", (data_.Path() / "plain-file" / "x").string()});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("plain-file"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");  // refused before any scene starts
}

TEST_F(ProcessTest, ADamagedStoreIsSetAsideAndTheGameStartsFromDefaults) {
  const std::string damaged = "{\"Cash\": {\"int\": 90";  // cut off mid-write by another program
  std::ofstream(data_.Path() / "prefs.json") << damaged;
  const Outcome o = Run({"--headless", "--seconds", "1", "--data-dir", DataDir()});
  EXPECT_EQ(o.status, 0) << o.err;

  std::vector<fs::path> setAside;
  for (const auto& entry : fs::directory_iterator(data_.Path()))
    if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
      setAside.push_back(entry.path());
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(ReadAll(setAside[0]), damaged);  // kept byte for byte for whoever wants to look

  int reports = 0;
  std::istringstream lines(o.err);
  for (std::string line; std::getline(lines, line);)
    if (line.find(setAside[0].filename().string()) != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1) << o.err;
}

TEST_F(ProcessTest, LevelStartsTheGameplaySceneAtThatLevel) {
  // --level stores the index; a bad index already in the store plays level index 0.
  const struct {
    std::vector<std::string> args;
    const char* stored;  // prefs.json before the run, or nullptr
    bool outOfRange;
  } cases[] = {{{"--level", "3"}, nullptr, false},
               {{"--level", "9"}, nullptr, false},
               {{"--scene", "GamePlay"},
                R"({"version": 1, "entries": {"CurrentLevel": {"int": 12}}})",
                true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    if (c.stored) std::ofstream(data_.Path() / "prefs.json") << c.stored;
    std::vector<std::string> args = {"--headless", "--seconds", "2", "--data-dir", DataDir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "Scene: GamePlay\n");
    EXPECT_EQ(
        o.err.find("Level index 12 is outside 0..9; playing level index 0") != std::string::npos,
        c.outOfRange)
        << o.err;
    // Started without the splash, the run has no analytics logger; nothing else may fail.
    std::istringstream lines(o.err);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("Fault: ")) {
        EXPECT_NE(line.find("no analytics logger is registered"), std::string::npos) << line;
      }
    }
  }
}
}  // namespace
}  // namespace cp
