#pragma once
// The preference store of the running engine, in the voice of scene scripts. Writes are visible
// at once; the engine commits them durably at the end of the frame (written off the frame).
#include <string>

namespace cp {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Commits at once instead of at the end of the frame (app pause and quit), once the frames'
  /// background writes are on disk; commits the store holds back wait for their release.
  static void Save();
};

}  // namespace cp
