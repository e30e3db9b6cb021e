/*
 * Turns members of parsed JSON into typed fields and gathers what was wrong with them. Each reader
 * looks its key up through member, leaves the caller's field alone when the key is absent, and
 * otherwise either stores the value or adds a fault, depending on the value's type. The faults
 * build up in the EventJsonFaults the caller passes in, can be merged into another list under a
 * prefix, and end as a single log line that empties the list.
 */
#include "model/events/EventJson.h"

#include "engine/base/Log.h"

#include <limits>

void EventJsonFaults::add(const std::string& fault) {
    if (listed_.size() < kListed) listed_.push_back(fault);
    ++count_;
}

void EventJsonFaults::addAll(const std::string& where, const EventJsonFaults& other) {
    // add already counts each fault that is in words, so only the rest is summed below: with 10
    // faults in other, 8 are counted here and 2 there.
    for (const std::string& fault : other.listed_) add(where + fault);
    // The ones `other` did not keep in words still count.
    count_ += other.count_ - other.listed_.size();
}

void EventJsonFaults::logAndClear(const std::string& who) {
    if (count_ == 0) return;
    std::string line = who + ": ";
    for (size_t i = 0; i < listed_.size(); ++i) {
        if (i > 0) line += "; ";
        line += listed_[i];
    }
    // With 11 faults added, 8 are spelled out and the line ends in "; and 3 more".
    if (count_ > listed_.size()) line += "; and " + std::to_string(count_ - listed_.size()) + " more";
    eng::log("%s", line.c_str());
    listed_.clear();
    count_ = 0;
}

namespace EventJson {

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    // FindMember answers the first member of that name.
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::string text(const rapidjson::Value& string) {
    // RapidJSON's GetString requires a string value, so callers check IsString first.
    return std::string(string.GetString(), string.GetStringLength());
}

void readInt(const rapidjson::Value& object, const char* key, int32_t& field, EventJsonFaults& faults) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return;
    // IsInt is false for 1.0 and for 3000000000, so both become faults instead of being rounded or
    // wrapped.
    if (value->IsInt()) {
        field = value->GetInt();
    } else {
        faults.add("\"" + std::string(key) + "\" is not a 32-bit integer");
    }
}

void readText(const rapidjson::Value& object, const char* key, std::string& field, EventJsonFaults& faults) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return;
    if (value->IsString()) {
        field = text(*value);
    } else {
        faults.add("\"" + std::string(key) + "\" is not a text");
    }
}

void readNumberAsFloat(const rapidjson::Value& object, const char* key, float& field, EventJsonFaults& faults) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return;
    if (value->IsNumber()) {
        // Any JSON number, through double (GetDouble converts the integer kinds). Beyond the float
        // range it becomes an infinity (a plain cast is undefined there).
        const double number = value->GetDouble();
        const double largest = std::numeric_limits<float>::max();
        if (number > largest) {
            field = std::numeric_limits<float>::infinity();
        } else if (number < -largest) {
            field = -std::numeric_limits<float>::infinity();
        } else {
            field = static_cast<float>(number);
        }
    } else {
        faults.add("\"" + std::string(key) + "\" is not a number");
    }
}

}  // namespace EventJson
