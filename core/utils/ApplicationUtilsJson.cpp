#include "core/utils/ApplicationUtils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

namespace {

// Texts and member names are copied up to their first zero byte.
rapidjson::Value copiedString(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value string;
    string.SetString(text.c_str(), static_cast<rapidjson::SizeType>(std::strlen(text.c_str())), allocator);
    return string;
}

}  // namespace

rapidjson::Document ApplicationUtils::documentFromJsonString(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document;
}

std::string ApplicationUtils::rapidjsonValueToJsonString(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

rapidjson::Value ApplicationUtils::valueToRapidjsonValue(const eng::Value& value,
                                                         rapidjson::Document::AllocatorType& allocator) {
    using Type = eng::Value::Type;
    rapidjson::Value json;
    switch (value.getType()) {
        case Type::NONE:
        case Type::INT_KEY_MAP:
            break;
        case Type::BYTE:
            json.SetUint(value.asByte());
            break;
        case Type::INTEGER:
            json.SetInt(value.asInt());
            break;
        case Type::UNSIGNED:
            json.SetUint(value.asUnsignedInt());
            break;
        case Type::FLOAT:
            json.SetDouble(static_cast<double>(value.asFloat()));
            break;
        case Type::DOUBLE:
            json.SetDouble(value.asDouble());
            break;
        case Type::BOOLEAN:
            json.SetBool(value.asBool());
            break;
        case Type::STRING:
            json = copiedString(value.asString(), allocator);
            break;
        case Type::VECTOR:
            json.SetArray();
            for (const eng::Value& element : value.asValueVector()) {
                json.PushBack(valueToRapidjsonValue(element, allocator), allocator);
            }
            break;
        case Type::MAP:
            json.SetObject();
            for (const auto& [name, member] : value.asValueMap()) {
                json.AddMember(copiedString(name, allocator), valueToRapidjsonValue(member, allocator),
                               allocator);
            }
            break;
    }
    return json;
}

rapidjson::Document ApplicationUtils::valueToRapidjsonDocument(const eng::Value& value) {
    rapidjson::Document document;
    rapidjson::Value& root = document;
    root = valueToRapidjsonValue(value, document.GetAllocator());
    return document;
}

std::string ApplicationUtils::valueToJsonString(const eng::Value& value) {
    return rapidjsonValueToJsonString(valueToRapidjsonDocument(value));
}

std::string ApplicationUtils::valueMapToJsonString(const eng::ValueMap& map) {
    return valueToJsonString(eng::Value(map));
}

eng::Value ApplicationUtils::rapidjsonValueToValue(const rapidjson::Value& json) {
    if (json.IsNull()) return eng::Value();
    if (json.IsBool()) return eng::Value(json.GetBool());
    if (json.IsObject()) {
        eng::ValueMap map;
        // A name that occurs twice keeps its last value.
        for (const auto& member : json.GetObject()) {
            map[std::string(member.name.GetString())] = rapidjsonValueToValue(member.value);
        }
        return eng::Value(std::move(map));
    }
    if (json.IsArray()) {
        eng::ValueVector vector;
        vector.reserve(json.Size());
        for (const auto& element : json.GetArray()) vector.push_back(rapidjsonValueToValue(element));
        return eng::Value(std::move(vector));
    }
    if (json.IsString()) return eng::Value(std::string(json.GetString()));
    if (json.IsDouble()) return eng::Value(json.GetDouble());
    // Integers keep their value: 32-bit signed, then 32-bit unsigned, anything wider as a double.
    if (json.IsInt()) return eng::Value(json.GetInt());
    if (json.IsUint()) return eng::Value(json.GetUint());
    if (json.IsInt64()) return eng::Value(static_cast<double>(json.GetInt64()));
    if (json.IsUint64()) return eng::Value(static_cast<double>(json.GetUint64()));
    return eng::Value();
}

eng::ValueMap ApplicationUtils::mergeValueMaps(eng::ValueMap first, eng::ValueMap second) {
    for (auto& [key, value] : second) first[key] = std::move(value);
    return first;
}
