#pragma once
// The preference store: typed key/value entries kept in memory and committed to one JSON file.
// Reads and writes go to the in-memory copy, so every reader sees a write at once; the disk only
// changes in Commit, which replaces the whole file atomically so that a killed process leaves
// either the previous or the new store on disk, never a mix of the two. Writes that belong
// together can hold the commits back until the last of them is made.
//
// The frame's commit (CommitInBackground) takes the store's text on the calling thread and hands
// it to a writer thread, so the frame does not wait for the disk: the writer writes the newest
// text it has been given, the same way Commit does, and a text that a newer one replaced before
// its turn is never written. Flush waits until the newest text is on disk. A build without
// threads (the web page) commits at once instead.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/PrefFormat.h"

namespace cp {

class PrefStore {
 public:
  using LogFn = std::function<void(const std::string&)>;
  /// The largest store file that is read; a larger one is set aside as damaged.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  /// An in-memory store that never touches the disk (tests, --validate).
  PrefStore();
  /// Opens the store kept in `file` (a missing file is an empty store). Unreadable or corrupt
  /// content, and anything at `file` that is not a regular file of at most kMaxFileBytes (a
  /// link, a pipe, a device, a directory), is moved aside under a new name, reported in one log
  /// line through `log`, and the store starts empty. Temporary files that a killed process left
  /// beside `file` are removed.
  PrefStore(std::filesystem::path file, LogFn log);
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  PrefStore(PrefStore&&) noexcept;
  PrefStore& operator=(PrefStore&&) noexcept;
  /// Waits for the writer thread's last write (see Flush) and ends it.
  ~PrefStore();

  /// The int stored under `key`, or `defaultValue` if the key is missing or holds another type.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// The float stored under `key`, or `defaultValue` if the key is missing or holds another type.
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  /// The string stored under `key`, or `defaultValue` if the key is missing or holds another type.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Stores an int under `key`, replacing any value of any type; visible to readers at once.
  void SetInt(const std::string& key, int value);
  /// Stores a float under `key`, replacing any value of any type; visible to readers at once.
  void SetFloat(const std::string& key, float value);
  /// Stores a string under `key`, replacing any value of any type; visible to readers at once.
  void SetString(const std::string& key, const std::string& value);
  /// True if `key` holds a value of any type.
  bool HasKey(const std::string& key) const;
  /// Removes `key` and its value, if present.
  void DeleteKey(const std::string& key);
  /// Removes every key.
  void DeleteAll();
  /// True if the store changed since it was last committed or handed to the writer thread (a
  /// failed background write, once reported, makes it dirty again).
  bool Dirty() const;
  /// Waits for the writer thread (see Flush), then writes the whole store durably and atomically
  /// if it is dirty; true once the store is on disk. False on failure, after which the store
  /// stays dirty so that the next commit retries (one log line per streak of failures). While
  /// commits are held, a dirty store is not written and Commit returns false, silently.
  bool Commit();
  /// The frame's commit: if the store is dirty and commits are not held, its whole text is taken
  /// now and the writer thread writes it as Commit would, replacing any older text still waiting
  /// for its turn. Returns at once; a failed write is logged (once per streak) at a later call,
  /// and the store is dirty again so that the next call retries. Without threads, Commit.
  void CommitInBackground();
  /// Waits until the writer thread has written (or failed to write) the newest text it was given
  /// and reports a failure as CommitInBackground does; true if the last write succeeded.
  bool Flush();
  /// Holds every commit back until as many ReleaseCommits have followed: the writes made in
  /// between reach the disk together, at the first commit after the last release, or not at all.
  void HoldCommits();
  /// Ends one HoldCommits (extra releases are ignored).
  void ReleaseCommits();
  /// True while a HoldCommits is in force.
  bool CommitsHeld() const;
  /// The file the store is kept in (empty for an in-memory store).
  const std::filesystem::path& File() const;
  /// Where a corrupt or unreadable store was moved when it was opened, if it was.
  std::optional<std::filesystem::path> SetAsidePath() const;

 private:
  using Value = PrefFormat::Value;

  void Load();
  void Set(const std::string& key, Value value);
  void Log(const std::string& line) const;
  void Report(bool ok, const std::string& error);
  void CollectWriterReport();

  struct Writer;  // the writer thread and what it shares with the store, under its lock

  std::filesystem::path file_{};
  LogFn log_{};
  PrefFormat::Entries entries_{};
  bool dirty_ = false;
  int holds_ = 0;  // HoldCommits not yet released
  // The last commit failed and said so in the log; the next failure stays quiet.
  bool failing_ = false;
  std::optional<std::filesystem::path> setAside_{};
  std::unique_ptr<Writer> writer_{};  // started by the first CommitInBackground
};

}  // namespace cp
