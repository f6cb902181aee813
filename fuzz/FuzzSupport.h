#pragma once
// What the fuzz targets share: the input as text, a quiet log, and a scratch folder of this
// process for the readers that only read files. Each target is one source file that includes
// this header once.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/storage/PrefStore.h"

namespace cp::fuzz {

/// The shipped assets the targets read beside their input (prefabs, materials, models, ...).
inline std::filesystem::path ShippedAssets() { return CHECKPOINT_SOURCE_ASSETS; }

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// A folder of this process under the system's temporary folder, removed when it exits.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("checkpoint-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return d;
  }();
  return dir;
}

/// Replaces `file` with exactly `text`.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// An assets root in the scratch folder whose folders are links to the shipped ones, except
/// `own`, a real folder for the input.
inline std::filesystem::path LinkedAssets(const std::string& own) {
  const std::filesystem::path root = Scratch() / "assets";
  if (!std::filesystem::exists(root)) {
    std::filesystem::create_directories(root);
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets()))
      if (entry.is_directory() && entry.path().filename() != own)
        std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
  }
  std::filesystem::create_directories(root / own);
  return root;
}

/// An engine over `assets` with every game type and asset kind registered; its log stays in
/// memory (the targets clear it after each input) instead of flooding the fuzzer's output.
inline std::unique_ptr<Engine> GameEngine(const std::filesystem::path& assets) {
  Debug::SetSink(nullptr);
  auto engine = std::make_unique<Engine>(Engine::Options{assets, nullptr, 1});
  RegisterGameTypes(engine->Registry());
  RegisterGameAssets(engine->Assets());
  return engine;
}

/// Stops the run with a report of the input when a reader broke its own contract (for example
/// it refused an input without saying why); libFuzzer keeps the input as a crash.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: broken contract: %s\n", what);
  std::abort();
}

}  // namespace cp::fuzz
