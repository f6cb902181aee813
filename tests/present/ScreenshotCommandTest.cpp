// `checkpoint --screenshot FILE`: the executable renders one frame offscreen, with no display,
// and writes it to a PNG; a window it cannot open is one clear line suggesting --headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/present/Image2D.h"
#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process and judges it by its exit status, its captured output and
// the PNG files it leaves behind. A test calls Game, which adds the asset and data folders and a
// dummy audio driver, then RunGame forks, executes and waits, and the Outcome carries the result
// back. Runs within one test share a temporary directory, so they also share the data folder, and
// each run overwrites the captured output of the one before. Where the machine cannot render, a
// test recognises the message on stderr and skips.
struct Outcome {
  // The exit code, or 128 plus the signal number when a signal ended the process; 127 is also what
  // a failed execve gives.
  int status = -1;
  std::string out, err;
};

// Runs the game with `args` and an environment of exactly `env` (plus PATH and HOME).
Outcome RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const fs::path& scratch) {
  const fs::path outFile = scratch / "out.txt", errFile = scratch / "err.txt";
  const pid_t pid = ::fork();
  // The child must never leave this branch: execve replaces it, and if that fails, _exit ends it
  // without running the test program's exit handlers or flushing its copied buffers.
  if (pid == 0) {
    ::dup2(::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    // execve wants mutable pointers but does not change the strings, hence the casts. The pointers
    // borrow from `args`, which outlives the call, and the list must end in null.
    std::vector<char*> argv{const_cast<char*>(CHECKPOINT_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> vars = env;
    // The library path and sanitizer options also pass through when set. DISPLAY and
    // WAYLAND_DISPLAY do not, so the game sees no display even when the tests run on a desktop.
    for (const char* keep : {"PATH", "HOME", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = ::getenv(keep)) vars.push_back(std::string(keep) + "=" + v);
    // Filled only once `vars` is complete, because a later push_back could move the strings and
    // leave these pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    ::execve(CHECKPOINT_BINARY, argv.data(), envp.data());
    ::_exit(127);
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  // Called only after waitpid, when the child has ended and its output files are complete.
  auto read = [](const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
  };
  // An exit with 2 gives 2; a crash by SIGSEGV, signal 11, gives 139.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), read(outFile), read(errFile)};
}

class ScreenshotCommandTest : public ::testing::Test {
 protected:
  Outcome Game(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.end(), {"--assets", CHECKPOINT_SOURCE_ASSETS, "--data-dir",
                             (dir_.Path() / "data").string()});
    env.push_back("SDL_AUDIODRIVER=dummy");
    return RunGame(args, env, dir_.Path());
  }
  test::TempDir dir_;
};

TEST_F(ScreenshotCommandTest, WritesTheFrameAfterTheGivenTimeWithoutADisplay) {
  const fs::path menu = dir_.Path() / "menu.png", splash = dir_.Path() / "splash.png";
  const Outcome o = Game({"--screenshot", menu.string(), "--scene", "MainMenu", "--after", "0.5"});
  // Status 2 covers other problems too, so the message must match as well; otherwise the assertion
  // below fails the test.
  if (o.status == 2 && o.err.find("cannot render a screenshot") != std::string::npos)
    GTEST_SKIP() << "no offscreen rendering on this machine: " << o.err;
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Scene: MainMenu"), std::string::npos) << o.out;
  Image2D image;
  std::string error;
  ASSERT_TRUE(Image2D::LoadPng(menu, image, error)) << error;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);

  // The splash at its first frame is a different picture from the menu.
  ASSERT_EQ(Game({"--screenshot", splash.string()}).status, 0);
  Image2D first;
  ASSERT_TRUE(Image2D::LoadPng(splash, first, error)) << error;
  EXPECT_NE(first.rgba, image.rgba);
}

TEST_F(ScreenshotCommandTest, AWalkthroughWritesItsScreenshotStepsIntoTheShotsFolder) {
  const fs::path script = dir_.Path() / "walk.json", shots = dir_.Path() / "shots";
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the game reads it.
  std::ofstream(script) << R"({"prefs": {"tutorialhelp": 1}, "steps": [
    {"screenshot": "splash"}, {"expectScene": "MainMenu", "within": 5}, {"wait": 0.5},
    {"screenshot": "menu"}]})";
  const Outcome o =
      Game({"--headless", "--walkthrough", script.string(), "--shots", shots.string()});
  if (o.status == 2 && o.err.find("cannot render screenshots") != std::string::npos)
    GTEST_SKIP() << "no offscreen rendering on this machine: " << o.err;
  ASSERT_EQ(o.status, 0) << o.out << o.err;
  Image2D splash, menu;
  std::string error;
  ASSERT_TRUE(Image2D::LoadPng(shots / "splash.png", splash, error)) << error;
  ASSERT_TRUE(Image2D::LoadPng(shots / "menu.png", menu, error)) << error;
  EXPECT_EQ(menu.width, 1280);
  EXPECT_NE(splash.rgba, menu.rgba) << "each shot shows its own moment";

  // Without --shots the same steps pass and write nothing; --shots needs a walkthrough.
  fs::remove_all(shots);
  EXPECT_EQ(Game({"--headless", "--walkthrough", script.string()}).status, 0);
  // The folder was removed above, so its absence shows that this run did not create it.
  EXPECT_FALSE(fs::exists(shots));
  const Outcome alone = Game({"--headless", "--shots", shots.string()});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--shots only applies to --walkthrough"), std::string::npos);
}

// The render scale comes from --render-scale, else from settings/display.json (here through the
// walkthrough's settings); the picture of the first level stays the window's size, the world in
// it drawn smaller.
TEST_F(ScreenshotCommandTest, TheRenderScaleComesFromTheCommandLineOrTheDisplaySettings) {
  // Splices `settings` in as raw JSON and gives each run its own script and folder under `name`,
  // so no run can pick up another's picture. Returns the picture with the stderr text.
  auto shoot = [&](const std::string& name, const std::string& settings,
                   std::vector<std::string> extra) {
    const fs::path script = dir_.Path() / (name + ".json"), shots = dir_.Path() / name;
    std::ofstream(script) << R"({"level": 0, "settings": )" << settings
                          << R"(, "steps": [{"wait": 1}, {"screenshot": "level"},
      {"screenshot": "again"}]})";
    std::vector<std::string> args = {"--headless", "--walkthrough", script.string(), "--shots",
                                     shots.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome o = Game(args);
    Image2D image;
    std::string error;
    const bool unrendered = o.err.find("cannot render screenshots") != std::string::npos;
    // LoadPng runs only after status 0 and fills `image` as part of the condition. ADD_FAILURE is
    // used because ASSERT macros cannot return from a lambda that yields a value. Without
    // rendering, the image stays empty and the caller decides to skip.
    if (!unrendered && (o.status != 0 || !Image2D::LoadPng(shots / "level.png", image, error)))
      ADD_FAILURE() << name << ": " << o.out << o.err << error;
    return std::make_pair(image, o.err);
  };
  const auto [full, fullLog] = shoot("full", "{}", {});
  if (fullLog.find("cannot render screenshots") != std::string::npos)
    GTEST_SKIP() << "no offscreen rendering on this machine: " << fullLog;
  const auto [byOption, optionLog] = shoot("option", "{}", {"--render-scale", "0.5"});
  const auto [bySettings, settingsLog] =
      shoot("settings", R"({"display": {"renderScale": 0.5}})", {});
  // The option wins over the file.
  const auto [both, bothLog] =
      shoot("both", R"({"display": {"renderScale": 1}})", {"--render-scale", "0.5"});
  for (const Image2D* image : {&full, &byOption, &bySettings, &both}) {
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
  }
  EXPECT_NE(byOption.rgba, full.rgba) << "the world is drawn at half size";
  // Byte equality relies on separate runs drawing the same frame after the same wait.
  EXPECT_EQ(bySettings.rgba, byOption.rgba);
  EXPECT_EQ(both.rgba, byOption.rgba);

  // A value the file cannot mean is said, and the world drawn at full size.
  const auto [bad, badLog] = shoot("bad", R"({"display": {"renderScale": "small"}})", {});
  EXPECT_NE(badLog.find("renderScale"), std::string::npos) << badLog;
  // First and last match coincide when there is exactly one, but also when there is none, so the
  // check above is needed too.
  EXPECT_EQ(badLog.find("renderScale"), badLog.rfind("renderScale")) << "said once: " << badLog;
  EXPECT_EQ(bad.rgba, full.rgba);
  // A valid run must not mention the setting, so the message above comes from the bad value.
  EXPECT_EQ(fullLog.find("renderScale"), std::string::npos) << fullLog;
}

TEST_F(ScreenshotCommandTest, ProblemsAreOneClearLineAndStatusTwo) {
  const Outcome unwritable = Game({"--screenshot", (dir_.Path() / "no/such/dir/x.png").string()});
  if (unwritable.err.find("cannot render a screenshot") != std::string::npos)
    GTEST_SKIP() << "no offscreen rendering on this machine: " << unwritable.err;
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;

  // Playing in a window on a machine with no display: no window, and the way out.
  const Outcome windowless = Game({"--seconds", "1"});
  EXPECT_EQ(windowless.status, 2);
  EXPECT_NE(windowless.err.find("cannot open a window"), std::string::npos) << windowless.err;
  EXPECT_NE(windowless.err.find("--headless"), std::string::npos) << windowless.err;
}

}  // namespace
}  // namespace cp
