/*
 * Converts between JSON text, RapidJSON values and engine values, holding JSON nesting to
 * kJsonMaxDepth where text is parsed, copied, written or turned into engine values. Incoming text
 * passes through DepthLimitedStream into a document, and rapidjsonValueToValue turns that into
 * engine values. Outgoing engine values become a document first and then text. Values built for a
 * document take their memory from its allocator, so they must not outlive it.
 */
#include "core/utils/ApplicationUtils.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Texts and member names are copied up to their first zero byte.
rapidjson::Value copiedString(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value string;
    string.SetString(text.c_str(), static_cast<rapidjson::SizeType>(std::strlen(text.c_str())), allocator);
    return string;
}

// The text as RapidJSON reads it, ended at the first bracket that would open a level deeper than
// the bound: the reader then stops there with an error at that offset, never holding more than
// the bound's levels. Strings are followed so that brackets inside them are not counted.
class DepthLimitedStream {
  public:
    using Ch = char;

    DepthLimitedStream(const char* text, size_t size, int maxDepth)
        : text_(text), size_(size), maxDepth_(maxDepth) {}

    Ch Peek() const {
        if (position_ >= size_) return '\0';
        const char c = text_[position_];
        // With a bound of 2, the text "[[[1]]]" is cut at its third bracket, offset 2: both
        // permitted levels are already open.
        if (!inString_ && (c == '[' || c == '{') && depth_ >= maxDepth_) return '\0';
        return c;
    }
    Ch Take() {
        const Ch c = Peek();
        // At the end or at the cut the position stays put, so Tell and stoppedTooDeep still point
        // at the refused bracket after parsing. A zero byte really present in the text is consumed
        // like other characters.
        if (c == '\0' && (position_ >= size_ || text_[position_] != '\0')) return c;
        ++position_;
        if (inString_) {
            // The character after a backslash is consumed without being examined, so an escaped
            // quote does not close the string and an escaped backslash does not start another
            // escape.
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inString_ = false;
            }
        } else if (c == '"') {
            inString_ = true;
        } else if (c == '[' || c == '{') {
            ++depth_;
        } else if (c == ']' || c == '}') {
            --depth_;
        }
        return c;
    }
    size_t Tell() const { return position_; }
    // Where the text was ended for its depth (the reader stopped before its end).
    bool stoppedTooDeep() const { return position_ < size_ && Peek() == '\0' && text_[position_] != '\0'; }

    // Only read: RapidJSON asks for these names on every stream.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

  private:
    const char* text_;
    size_t size_;
    int maxDepth_;
    size_t position_ = 0;
    // Brackets opened and not yet closed among the characters taken so far, strings excluded.
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
};

}  // namespace

rapidjson::Document ApplicationUtils::documentFromJsonString(const std::string& text, std::string* fault) {
    rapidjson::Document document;
    DepthLimitedStream stream(text.data(), text.size(), kJsonMaxDepth);
    // The iterative flag makes the reader keep its state on its own stack instead of recursing for
    // nested containers. The stream is taken by reference, so its final position can be examined
    // below.
    document.ParseStream<rapidjson::kParseIterativeFlag, rapidjson::UTF8<>>(stream);
    // The fault text is written only on failure and left untouched otherwise. The returned
    // document also carries the parse error, so a caller may pass null here and ask the document.
    if (document.HasParseError() && fault) {
        if (stream.stoppedTooDeep()) {
            *fault = "nested deeper than " + std::to_string(kJsonMaxDepth) + " arrays or objects (offset " +
                     std::to_string(stream.Tell()) + ")";
        } else {
            *fault = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (offset " +
                     std::to_string(document.GetErrorOffset()) + ")";
        }
    }
    return document;
}

// Walks the tree with an explicit stack, so measuring a very deep value does not use up the call
// stack. A scalar has depth 0, an empty array 1, and {"a":[1]} has 2: the object is pushed with 1,
// then its array with 2.
int ApplicationUtils::jsonDepth(const rapidjson::Value& value) {
    int deepest = 0;
    std::vector<std::pair<const rapidjson::Value*, int>> open;
    auto visit = [&](const rapidjson::Value& element, int depth) {
        if (element.IsArray() || element.IsObject()) open.emplace_back(&element, depth + 1);
    };
    visit(value, 0);
    while (!open.empty()) {
        // The pair is copied out before the pop, because visit may push over its slot or
        // reallocate the vector.
        auto [container, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        if (container->IsArray()) {
            for (const auto& element : container->GetArray()) visit(element, depth);
        } else {
            for (const auto& member : container->GetObject()) visit(member.value, depth);
        }
    }
    return deepest;
}

bool ApplicationUtils::copyJsonValue(rapidjson::Value& target, const rapidjson::Value& source,
                                     rapidjson::Document::AllocatorType& allocator) {
    // CopyFrom recurses into nested containers, so the depth has to be known first. A refused copy
    // leaves the target null, not partly filled.
    if (jsonDepth(source) > kJsonMaxDepth) {
        target.SetNull();
        return false;
    }
    target.CopyFrom(source, allocator);
    return true;
}

std::string ApplicationUtils::rapidjsonValueToJsonString(const rapidjson::Value& value) {
    // An empty string is not valid JSON, so a refused value cannot be mistaken for a written one.
    // The check comes first because Accept recurses.
    if (jsonDepth(value) > kJsonMaxDepth) return std::string();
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
        // An integer-keyed map is not converted; like an empty value it stays the JSON null that
        // json starts as.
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
            // Widening keeps the float's exact value, so 0.1f is written as 0.10000000149011612.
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
                // Children use the same allocator as their parent, since PushBack and AddMember
                // move them in without copying their contents.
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
    // Assigning through the base type replaces only the root value. The document keeps the
    // allocator that owns the new contents, and both leave together on return.
    rapidjson::Value& root = document;
    root = valueToRapidjsonValue(value, document.GetAllocator());
    return document;
}

std::string ApplicationUtils::valueToJsonString(const eng::Value& value) {
    // The temporary document lives until the end of this expression, long enough for the text to
    // be written.
    return rapidjsonValueToJsonString(valueToRapidjsonDocument(value));
}

std::string ApplicationUtils::valueMapToJsonString(const eng::ValueMap& map) {
    return valueToJsonString(eng::Value(map));
}

namespace {

// The conversion itself; its depth was bounded by the caller.
eng::Value convertedValue(const rapidjson::Value& json) {
    if (json.IsNull()) return eng::Value();
    if (json.IsBool()) return eng::Value(json.GetBool());
    if (json.IsObject()) {
        eng::ValueMap map;
        // A name that occurs twice keeps its last value.
        for (const auto& member : json.GetObject()) {
            map[std::string(member.name.GetString())] = convertedValue(member.value);
        }
        return eng::Value(std::move(map));
    }
    if (json.IsArray()) {
        eng::ValueVector vector;
        vector.reserve(json.Size());
        for (const auto& element : json.GetArray()) vector.push_back(convertedValue(element));
        return eng::Value(std::move(vector));
    }
    if (json.IsString()) return eng::Value(std::string(json.GetString()));
    // True only for numbers held as doubles: 1.0 stays a double, while 1 goes on to the integer
    // tests.
    if (json.IsDouble()) return eng::Value(json.GetDouble());
    // Integers keep their value: 32-bit signed, then 32-bit unsigned, anything wider as a double.
    if (json.IsInt()) return eng::Value(json.GetInt());
    // Reached only above the signed range: 5 has already returned as a signed integer, 3000000000
    // becomes unsigned here, and 5000000000 falls through to a double.
    if (json.IsUint()) return eng::Value(json.GetUint());
    if (json.IsInt64()) return eng::Value(static_cast<double>(json.GetInt64()));
    if (json.IsUint64()) return eng::Value(static_cast<double>(json.GetUint64()));
    return eng::Value();
}

}  // namespace

eng::Value ApplicationUtils::rapidjsonValueToValue(const rapidjson::Value& json) {
    // Too deep a value gives the same empty result as a JSON null.
    if (jsonDepth(json) > kJsonMaxDepth) return eng::Value();
    return convertedValue(json);
}

eng::ValueMap ApplicationUtils::mergeValueMaps(eng::ValueMap first, eng::ValueMap second) {
    // The second map wins on equal keys: {a:1, b:2} with {b:3} gives {a:1, b:3}. Nested maps are
    // replaced whole, not merged.
    for (auto& [key, value] : second) first[key] = std::move(value);
    return first;
}
