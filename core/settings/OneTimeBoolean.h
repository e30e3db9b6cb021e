#pragma once

#include <string>

namespace eng {
class SettingsStore;
}

// Once-only flags in the key-value store ("TUTORIAL_TYPE_%i", "SHURIKEN_POPUP", ...): a tutorial or
// announcement is shown once per installation. A missing key reads as false; nothing clears them.
class OneTimeBoolean {
  public:
    // True the first time it is asked for a key, false ever after (the key is set to true).
    static bool neverDoneBeforeForKey(const std::string& key);
    static bool neverDoneBeforeForKey(const std::string& key, eng::SettingsStore& store);
    // The flag, without changing it.
    static bool boolForKey(const std::string& key);
    static bool boolForKey(const std::string& key, const eng::SettingsStore& store);
};
