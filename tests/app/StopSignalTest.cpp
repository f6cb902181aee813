// SIGTERM and SIGINT end every kind of run, the way a system shutting down or a player pressing
// Ctrl-C ends it: play headless, a walkthrough in the middle of a long wait, and the boot through
// the splash. The run leaves through the store's commit, so what it stored is on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameProcess.h"
#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

// A run that ignores the signal would go on for hours; after this long the test gives up on it
// (a guard against hanging the suite, not a measure of speed).
constexpr auto kGiveUp = std::chrono::seconds(120);
// The status StopOnceReady reports for a process that the signal killed outright.
constexpr int kKilledBy = 1000;

class StopSignalTest : public ::testing::Test {
 protected:
  // Starts the game with `args`, waits until its standard output contains `ready`, sends
  // `signal` and returns the exit status (kKilledBy + the signal when the signal killed it, -1
  // when it did not end: it is then killed).
  int StopOnceReady(const std::vector<std::string>& args, const std::string& ready, int signal) {
    const fs::path out = scratch_.Path() / "stdout.txt";
    return StopWhen(
        args, [&] { return ReadAll(out).find(ready) != std::string::npos; }, signal);
  }
  // The same, sending the signal once `ready` is true.
  int StopWhen(const std::vector<std::string>& args, const std::function<bool()>& ready,
               int signal) {
    const fs::path out = scratch_.Path() / "stdout.txt";
    fs::remove(out);  // the last run's output must not pass for this one's
    const pid_t pid = test::StartGame(args, scratch_.Path());
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    int raw = 0;
    bool sent = false;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (::waitpid(pid, &raw, WNOHANG) == pid) {
        output_ = ReadAll(out);
        if (!sent) ADD_FAILURE() << "the run ended before it was stopped: " << output_;
        // Killed by the signal itself (no handler) is not the same as leaving through one.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : kKilledBy + WTERMSIG(raw);
      }
      if (!sent && ready()) {
        ::kill(pid, signal);
        sent = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &raw, 0);
    output_ = ReadAll(out);
    return -1;
  }

  // The whole number stored under `key` in the data directory's store, or nullopt.
  std::optional<int> StoredInt(const std::string& key) const {
    const nlohmann::json store =
        nlohmann::json::parse(ReadAll(data_.Path() / "prefs.json"), nullptr, false);
    if (!store.is_object() || !store.contains("entries") || !store["entries"].contains(key))
      return std::nullopt;
    return store["entries"][key].value("int", 0);
  }

  test::TempDir scratch_;
  test::TempDir data_;
  std::string output_;
};

TEST_F(StopSignalTest, ASignalEndsEveryKindOfRunAndTheStoreIsCommitted) {
  // Thousands of ten-minute waits: hours of game time unless the signal ends the run.
  nlohmann::json steps = nlohmann::json::array();
  for (int i = 0; i < 2000; ++i) steps.push_back({{"wait", 600}});
  const fs::path walkthrough = scratch_.Path() / "long.json";
  std::ofstream(walkthrough) << nlohmann::json{
      {"scene", "MainMenu"}, {"prefs", {{"Cash", 1234}}}, {"steps", steps}};

  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* ready;  // what the run prints before the signal is sent
    int signal;
  } cases[] = {
      {"headless play", {"--headless"}, "Scene: Splash", SIGTERM},
      {"headless play, Ctrl-C", {"--headless", "--scene", "MainMenu"}, "Scene: MainMenu", SIGINT},
      {"walkthrough",
       {"--headless", "--walkthrough", walkthrough.string()},
       "Scene: MainMenu",
       SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(data_.Path() / "prefs.json");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data_.Path().string()});
    EXPECT_EQ(StopOnceReady(args, c.ready, c.signal), 128 + c.signal) << output_;
    // The store was written on the way out.
    EXPECT_TRUE(fs::is_regular_file(data_.Path() / "prefs.json"));
  }
  EXPECT_EQ(StoredInt("Cash"), 1234) << "the walkthrough's preferences were committed";
}

// No frame runs while a large scene is read and built; the store is committed just before, so a
// signal then ends the process at once instead of after the load.
TEST_F(StopSignalTest, ASignalDuringALongSceneLoadEndsTheRunWithTheStoreCommitted) {
  const fs::path assets = scratch_.Path() / "assets";
  fs::create_directories(assets / "scenes");
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < 100000; ++i)
    objects.push_back({{"name", "Crate" + std::to_string(i)}, {"position", {i % 100, 0, i / 100}}});
  std::ofstream(assets / "scenes" / "GamePlay.json") << nlohmann::json{{"objects", objects}};

  // --level stores "CurrentLevel": the store on disk shows that the load has begun.
  const fs::path store = data_.Path() / "prefs.json";
  const int status = StopWhen(
      {"--headless", "--assets", assets.string(), "--level", "3", "--data-dir",
       data_.Path().string()},
      [&] { return fs::exists(store); }, SIGTERM);
  EXPECT_EQ(status, 128 + SIGTERM) << output_;
  EXPECT_EQ(output_.find("Scene: GamePlay"), std::string::npos) << "it ended before the scene";
  EXPECT_EQ(StoredInt("CurrentLevel"), 3);
}

}  // namespace
}  // namespace cp
