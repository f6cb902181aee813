#pragma once
// Runs the real game binary as a child process, the way scripts and players start it, and
// captures its exit status and what it prints.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cp::test {

namespace fs = std::filesystem;

/// How a run of the game ended.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

/// The whole content of the file at `path` (empty when there is none).
inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Starts the game binary with `args`; stdout and stderr go to files in `scratch`.
inline pid_t StartGame(const std::vector<std::string>& args, const fs::path& scratch) {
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
  return pid;
}

/// Runs the game binary with `args` and waits for it; stdout and stderr are captured in files.
inline Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch) {
  const fs::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  const pid_t pid = StartGame(args, scratch);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  o.out = ReadAll(outFile);
  o.err = ReadAll(errFile);
  return o;
}

/// Runs the game binary with `args` until frame `frame` has ended and kills it there with
/// SIGKILL, as a crash would: no teardown, no last save. False if the game ended by itself
/// before reaching that frame.
inline bool RunAndKillAfterFrame(std::vector<std::string> args, long long frame,
                                 const fs::path& scratch) {
  args.insert(args.end(), {"--stop-at-frame", std::to_string(frame)});
  const pid_t pid = StartGame(args, scratch);
  int raw = 0;
  ::waitpid(pid, &raw, WUNTRACED);
  if (!WIFSTOPPED(raw)) return false;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &raw, 0);
  return WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
}

}  // namespace cp::test
