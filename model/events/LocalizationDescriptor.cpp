/*
 * Fills an event's texts from one JSON object, or from ready strings, and lets a caller test
 * beforehand whether an entry has the texts it needs.
 */
#include "model/events/LocalizationDescriptor.h"

#include "model/events/EventJson.h"

#include <utility>

LocalizationDescriptor::LocalizationDescriptor(const rapidjson::Value& json, EventJsonFaults* faults) {
    EventJsonFaults own;
    // With a list given, `own` stays empty and the faults are the caller's to report.
    EventJsonFaults& found = faults ? *faults : own;
    if (!json.IsObject()) {
        found.add("not an object");
    } else {
        // Only the two required keys are reported when absent. "d" is left out of this loop
        // because an entry may lack a description.
        for (const char* key : {"t", "l"}) {
            if (!EventJson::member(json, key)) found.add("no \"" + std::string(key) + "\"");
        }
        EventJson::readText(json, "t", title, found);
        EventJson::readText(json, "l", languageCode, found);
        EventJson::readText(json, "d", description, found);
    }
    own.logAndClear("LocalizationDescriptor JSON, read as absent");
}

LocalizationDescriptor::LocalizationDescriptor(std::string title, std::string description, std::string languageCode)
    : languageCode(std::move(languageCode)), title(std::move(title)), description(std::move(description)) {}

bool LocalizationDescriptor::hasRequiredKeys(const rapidjson::Value& json) {
    const rapidjson::Value* title = EventJson::member(json, "t");
    const rapidjson::Value* language = EventJson::member(json, "l");
    return title && title->IsString() && language && language->IsString();
}
