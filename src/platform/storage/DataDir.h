#pragma once
// Where the game keeps its saved files (preferences, the analytics log): one directory per user.
#include <filesystem>
#include <optional>
#include <string>

namespace cp::DataDir {

/// The directory for saved files: `overrideDir` if given, else $XDG_DATA_HOME/checkpoint, else
/// $HOME/.local/share/checkpoint.
std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir);
/// Creates `dir` (and parents) and proves it writable by creating and removing a probe file. On
/// failure returns false and sets `error` to one clear sentence naming the directory and the OS
/// reason.
bool EnsureWritable(const std::filesystem::path& dir, std::string& error);

}  // namespace cp::DataDir
