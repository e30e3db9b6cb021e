#pragma once

#include <rapidjson/document.h>

#include <string>

class EventJsonFaults;

// An event's title and description in one language. Read from one JSON object: "t" the title and
// "l" the language code (both required), "d" the description (empty when absent). Owned by its
// event.
class LocalizationDescriptor {
  public:
    // A value without "t" or "l" as texts leaves them empty (events skip such entries, see
    // `hasRequiredKeys`). What was wrong goes to `faults`, or with none given to one log line.
    explicit LocalizationDescriptor(const rapidjson::Value& json, EventJsonFaults* faults = nullptr);
    LocalizationDescriptor(std::string title, std::string description, std::string languageCode);

    // An object holding "t" and "l" as texts.
    static bool hasRequiredKeys(const rapidjson::Value& json);

    // Compared exactly with the game's language code ("en", "zh-CN").
    std::string languageCode;
    std::string title;
    std::string description;
};
