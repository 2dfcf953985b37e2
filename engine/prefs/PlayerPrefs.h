#pragma once
#include <string>

namespace engine {

/// The game's view of the preference store of the current world. Each read names the value to
/// return when the key is absent or holds a value of another type.
class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Every write is already on disk when it returns; kept for callers that ask for it.
    static void Save() {}
};

} // namespace engine
