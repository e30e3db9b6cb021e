/*
 * Overwrites the fields from one JSON object, testing a member's type before a typed getter runs,
 * since rapidjson asserts on a mismatch. A member absent from a later entry clears what an earlier
 * one set.
 */
#include "services/conditions/ContentManagerConfiguration.h"

#include "core/utils/ApplicationUtils.h"

void ContentManagerConfiguration::updateWithDictionary(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return;
    auto member = entry.FindMember("v");
    version = member != entry.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
    member = entry.FindMember("d");
    flag = member != entry.MemberEnd() && member->value.IsTrue();
    member = entry.FindMember("k");
    key = member != entry.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
    member = entry.FindMember("vl");
    value =
        member != entry.MemberEnd() ? ApplicationUtils::rapidjsonValueToValue(member->value) : eng::Value();
}
