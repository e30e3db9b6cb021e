#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Event JSON (the texts of operations and offers, stored in the progress database and written by
// a server) is outside data: no value is read before its type is checked. A key present with
// another type than its record's table gives counts as absent (the field keeps its default), and
// what was wrong is gathered here and logged as one line for the event, or for a record read on
// its own. Nesting is bounded by the parser (`ApplicationUtils::documentFromJsonString`); nothing
// here recurses.
class EventJsonFaults {
  public:
    static constexpr size_t kListed = 8;

    void add(const std::string& fault);
    // Each of `other`'s faults, prefixed with `where` ("\"achs\"[2]: ").
    void addAll(const std::string& where, const EventJsonFaults& other);
    bool empty() const { return count_ == 0; }
    // How many were added (only the first kListed are kept in words).
    size_t count() const { return count_; }
    const std::vector<std::string>& listed() const { return listed_; }
    // "<who>: <fault>; <fault>" (the first kListed, then "and N more"); nothing when empty. Then
    // empty again.
    void logAndClear(const std::string& who);

  private:
    std::vector<std::string> listed_;
    size_t count_ = 0;
};

namespace EventJson {

// The value of the first member of that name; null when absent or when `object` is no object.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key);
// The whole text of a string value, zero bytes included.
std::string text(const rapidjson::Value& string);

// Store the member's value in `field` when it is present with the table's type: a 32-bit signed
// integer, a text, any number (as a 32-bit float). Present with another type: noted, field kept.
void readInt(const rapidjson::Value& object, const char* key, int32_t& field, EventJsonFaults& faults);
void readText(const rapidjson::Value& object, const char* key, std::string& field, EventJsonFaults& faults);
void readNumberAsFloat(const rapidjson::Value& object, const char* key, float& field, EventJsonFaults& faults);

}  // namespace EventJson
