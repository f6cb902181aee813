#pragma once
// The executable's options. Scripts and tests rely on them, so they are parsed strictly: an
// unknown option or a bad value is a start-up error (exit status 2) with one clear line.
#include <cstdint>
#include <optional>
#include <string>

namespace cp {

struct CommandLine {
  bool headless = false;
  bool validate = false;
  bool help = false;
  std::optional<double> seconds;  // stop after this much game time, exit 0
  std::optional<std::string> dataDir;
  std::optional<std::string> assetsDir;
  std::optional<std::string> scene;
  std::optional<int> level;  // 0-based; stored as "CurrentLevel", starts "GamePlay"
  std::optional<std::string> walkthrough;
  std::optional<std::string> shots;  // folder for a walkthrough's screenshot steps
  std::optional<std::string> screenshot;
  std::optional<double> after;
  std::optional<long long> stopAtFrame;  // stop the process (SIGSTOP) after this frame
  std::optional<uint64_t> soak;          // the soak bot's seed: random play across every scene
  std::optional<double> renderScale;     // the 3D world's size as a fraction of the window's

  /// Parses argv; on failure returns nullopt and sets `error` to one line.
  static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};

}  // namespace cp
