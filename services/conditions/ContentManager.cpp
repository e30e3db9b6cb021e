/*
 * Keeps condition lists by placement name and lets a remote JSON document overwrite them and the
 * registered configurations. An update picks one group of the document, walks its placement
 * entries, then its key-value entries, and hands each accepted entry to the list or configuration
 * concerned, which reads the fields itself. The text of the chosen group's entries goes to the
 * store only when at least one of them was applied. The small JSON helpers turn missing or wrongly
 * typed members into empty values, so the update loops need few checks of their own.
 */
#include "services/conditions/ContentManager.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"

namespace {

const char kFirstAppVersionKey[] = "CONTENTMANAGER_FIRST_APP_VERSION_KEY";
const char kCurrentCohortKey[] = "CONTENTMANAGER_CURRENT_COHORT_KEY";
const char kIsInCohortKey[] = "CONTENTMANAGER_IS_IN_COHORT_KEY";
const char kCurrentConditionsKey[] = "CONTENTMANAGER_CURRENT_CONDITIONS_KEY";
const char kCurrentConfigurationKey[] = "CONTENTMANAGER_CURRENT_CONFIGURATION_KEY";
const char kCurrentContentVersionKey[] = "CONTENTMANAGER_CURRENT_CONTENT_VERSION_KEY";
const char kCurrentAppVersionKey[] = "CONTENTMANAGER_CURRENT_APP_VERSION_KEY";

// Tests for an object first because RapidJSON's FindMember requires one; callers can therefore
// pass any array element unchecked.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool isTrue(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsTrue();
}

// Only a whole number within 32 bits counts: 3.5 or the text "3" gives 0, like a missing member.
int intOf(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsInt() ? value->GetInt() : 0;
}

std::string textOf(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    // The length is passed along so that a text containing a zero character is not cut short
    // there.
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                      : std::string();
}

// The array member, or an empty array when it is missing or not an array.
const rapidjson::Value& arrayOf(const rapidjson::Value& object, const char* name) {
    // Static because a reference to it is returned and must stay valid after the call.
    static const rapidjson::Value empty(rapidjson::kArrayType);
    const rapidjson::Value* value = member(object, name);
    return value && value->IsArray() ? *value : empty;
}

}  // namespace

ContentManager* ContentManager::sharedInstance() {
    static auto* instance = new ContentManager(eng::SettingsStore::shared());
    return instance;
}

ContentManager::ContentManager(eng::SettingsStore& store) : store_(store) {
    // Written only while the store has no version, so later application updates leave the first
    // one in place.
    if (firstAppVersionFromUD().empty()) forceFirstAppVersionIntoUD(applicationVersion());
    firstAppVersion = firstAppVersionFromUD();
    currentCohortName = store_.getString(kCurrentCohortKey);
}

std::string ContentManager::applicationVersion() {
    return GAME_VERSION;
}

std::shared_ptr<ContentManagerConditionList> ContentManager::conditionListForPlacement(
    const std::string& placement) {
    // For an unknown name the map inserts a null pointer, and the reference lets the new list be
    // written straight into that slot. Later calls return the same shared list, so its progress is
    // kept.
    auto& list = placements[placement];
    if (!list) {
        list = std::make_shared<ContentManagerConditionList>();
        list->placementName = placement;
    }
    return list;
}

void ContentManager::addDefaultConfiguration(std::shared_ptr<ContentManagerConfiguration> configuration) {
    defaultConfigurations.push_back(std::move(configuration));
}

std::shared_ptr<ContentManagerConfiguration> ContentManager::configurationForKey(
    const std::string& key) const {
    for (const auto& configuration : defaultConfigurations) {
        // Null pointers can be in the vector, as adding does not check for them.
        if (configuration && configuration->key == key) return configuration;
    }
    return nullptr;
}

void ContentManager::resetIfExpired() {
    for (auto& [name, list] : placements) list->resetIfExpired();
}

void ContentManager::markAsInCohort() {
    store_.setBool(kIsInCohortKey, true);
}

// Clears the name in memory and in the store together, since the constructor reads the stored one
// back at the next start. The flag is set here just as for a named cohort.
void ContentManager::markAsInDefaultCohort() {
    currentCohortName.clear();
    store_.deleteKey(kCurrentCohortKey);
    store_.setBool(kIsInCohortKey, true);
}

bool ContentManager::isInCohort(const std::string& name) const {
    return !currentCohortName.empty() && currentCohortName == name;
}

bool ContentManager::isInCohortContaining(const std::string& text) const {
    // An empty `text` is found at position 0 of any string, so without the first test it would
    // match a player who has no cohort.
    return !currentCohortName.empty() && currentCohortName.find(text) != std::string::npos;
}

void ContentManager::updateConditionLists(const rapidjson::Value& root, const std::string& cohortName,
                                          bool force) {
    std::string cohort = cohortName;
    const rapidjson::Value* defaultGroup = nullptr;
    const rapidjson::Value* cohortGroup = nullptr;
    for (const auto& group : arrayOf(root, "gps").GetArray()) {
        if (!group.IsObject()) continue;
        if (isTrue(group, "d")) {
            defaultGroup = &group;
            // A default group is never compared by name, so a cohort that only a default group
            // names counts as not found. When several groups qualify, the last one is taken.
            continue;
        }
        const rapidjson::Value* name = member(group, "n");
        if (!cohort.empty() && name && name->IsString() && cohort == textOf(group, "n")) cohortGroup = &group;
    }
    if (!cohort.empty() && !cohortGroup) {
        store_.setString(kCurrentAppVersionKey, "");
        markAsInDefaultCohort();
        cohort.clear();
        // Forced, so that the default group's entries replace the lists even where their versions
        // are not above those the lists already hold.
        force = true;
    }
    // With neither group found, this empty object makes both loops run zero times, and no
    // conditions or configurations are changed or stored.
    static const rapidjson::Value emptyGroup(rapidjson::kObjectType);
    const rapidjson::Value& chosen = cohortGroup ? *cohortGroup : defaultGroup ? *defaultGroup : emptyGroup;

    rapidjson::Document entries;
    entries.SetObject();
    bool conditionsChanged = false;
    for (const auto& entry : arrayOf(chosen, "cs").GetArray()) {
        const rapidjson::Value* placement = member(entry, "p");
        if (!placement || !placement->IsString()) continue;
        // RapidJSON values belong to an allocator, so name and entry are deep-copied into the new
        // document's. Adding them moves them out and leaves both locals null, which is why the
        // code below reads from `entry` again.
        rapidjson::Value name(*placement, entries.GetAllocator());
        rapidjson::Value copy(entry, entries.GetAllocator());
        // Entries that are not newer are collected as well, so the stored text describes the whole
        // group and not just the changes.
        entries.AddMember(name, copy, entries.GetAllocator());
        auto list = conditionListForPlacement(textOf(entry, "p"));
        // A list at version 3 takes an entry with "v" 4 but not one with 3; a missing "v" counts
        // as 0.
        if (force || list->version < intOf(entry, "v")) {
            list->updateWithDictionary(entry);
            conditionsChanged = true;
        }
    }
    if (conditionsChanged) {
        store_.setString(kCurrentConditionsKey, ApplicationUtils::rapidjsonValueToJsonString(entries));
    }

    rapidjson::Document configurations;
    configurations.SetArray();
    bool configurationChanged = false;
    for (const auto& entry : arrayOf(chosen, "kv").GetArray()) {
        if (!entry.IsObject()) continue;
        configurations.PushBack(rapidjson::Value(entry, configurations.GetAllocator()),
                                configurations.GetAllocator());
        // Unlike placements, unknown keys create nothing: such an entry is merely part of the
        // stored text, if another entry causes it to be written.
        auto configuration = configurationForKey(textOf(entry, "k"));
        if (configuration && (force || configuration->version < intOf(entry, "v"))) {
            configuration->updateWithDictionary(entry);
            configurationChanged = true;
        }
    }
    if (configurationChanged) {
        store_.setString(kCurrentConfigurationKey,
                         ApplicationUtils::rapidjsonValueToJsonString(configurations));
    }
}

void ContentManager::updateCurrentAppVersion(const std::string& version) {
    store_.setString(kCurrentAppVersionKey, version);
}

void ContentManager::updateCurrentContentVersion(int version) {
    store_.setInt(kCurrentContentVersionKey, version);
}

std::string ContentManager::firstAppVersionFromUD() const {
    return store_.getString(kFirstAppVersionKey);
}

void ContentManager::forceFirstAppVersionIntoUD(const std::string& version) {
    store_.setString(kFirstAppVersionKey, version);
}

void ContentManager::update(const std::string&, const std::string&, const std::function<void(bool, bool)>&) {}
