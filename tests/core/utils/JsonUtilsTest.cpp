/*
 * Checks the conversions between eng::Value, rapidjson values and JSON text, in both directions.
 * Most tests walk a table of inputs with expected results and name the failing row. A second group
 * builds nesting around the limit of 512 levels, once as text for the parser and once in memory
 * for copying, writing and conversion. Refused input is expected to end as a null document, an
 * empty text or a null value instead of a partial result.
 */
#include "core/utils/ApplicationUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Value;
using Type = eng::Value::Type;

// The rows pin down the lossy cases: text stops at its first zero byte, so the five bytes of
// "ab\0cd" give "ab", and an int-keyed map is written as null. Inside a vector that null still
// fills its slot, so later elements keep their index.
TEST(JsonUtils, ValueToJsonTable) {
    struct Case {
        const char* name;
        Value value;
        std::string json;
    };
    const Case cases[] = {
        {"none", Value(), "null"},
        {"byte", Value(static_cast<unsigned char>(255)), "255"},
        {"int", Value(-7), "-7"},
        {"unsigned", Value(4294967295u), "4294967295"},
        {"float widened", Value(0.5f), "0.5"},
        {"double", Value(2.25), "2.25"},
        {"bool", Value(true), "true"},
        {"text with quote", Value("a\"b"), "\"a\\\"b\""},
        {"text cut at zero", Value(std::string("ab\0cd", 5)), "\"ab\""},
        {"map and vector",
         Value(eng::ValueMap{{"a", Value(5)}, {"b", Value(eng::ValueVector{Value(true), Value("x")})}}),
         R"({"a":5,"b":[true,"x"]})"},
        {"int-keyed map", Value(eng::ValueMapIntKey{{1, Value(2)}}), "null"},
        {"int-keyed map inside", Value(eng::ValueVector{Value(eng::ValueMapIntKey{{1, Value(2)}}), Value(1)}),
         "[null,1]"},
        {"empty containers", Value(eng::ValueVector{Value(eng::ValueMap{}), Value(eng::ValueVector{})}),
         "[{},[]]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationUtils::valueToJsonString(c.value), c.json) << c.name;
    }
    EXPECT_EQ(ApplicationUtils::valueMapToJsonString({{"k", Value("v")}}), R"({"k":"v"})");
}

// Whole numbers take the narrowest kind that holds them: 2147483647 is expected as int, 2147483648
// as unsigned, and 4294967296, one past the unsigned range, as double. A decimal point or exponent
// gives a double even for a whole number, as with 3.0 and 1e2. When a key occurs twice the later
// value wins, so "a" ends as 2.
TEST(JsonUtils, JsonToValueTable) {
    struct Case {
        const char* json;
        Value expected;
    };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus sign is applied.
    const Case cases[] = {
        {"3", Value(3)},
        {"3.0", Value(3.0)},
        {"1e2", Value(100.0)},
        {"-2147483648", Value(static_cast<int>(-2147483647 - 1))},
        {"2147483647", Value(2147483647)},
        // Wider integers keep their value instead of wrapping or vanishing.
        {"2147483648", Value(2147483648u)},
        {"4294967295", Value(4294967295u)},
        {"4294967296", Value(4294967296.0)},
        {"1099511627776", Value(1099511627776.0)},
        {"-1099511627776", Value(-1099511627776.0)},
        {"null", Value()},
        {"false", Value(false)},
        {"\"a\\u0000b\"", Value("a")},
        {"[1, \"x\", [true]]",
         Value(eng::ValueVector{Value(1), Value("x"), Value(eng::ValueVector{Value(true)})})},
        {R"({"a": 1, "b": {"c": null}, "a": 2})",
         Value(eng::ValueMap{{"a", Value(2)}, {"b", Value(eng::ValueMap{{"c", Value()}})}})},
    };
    for (const Case& c : cases) {
        rapidjson::Document document = ApplicationUtils::documentFromJsonString(c.json);
        ASSERT_FALSE(document.HasParseError()) << c.json;
        EXPECT_EQ(ApplicationUtils::rapidjsonValueToValue(document), c.expected) << c.json;
    }
}

// The value 3000000000 lies above the int range and 0.25 is exact in binary, so a changed kind or
// a rounding step on the way out or back would show in the comparison.
TEST(JsonUtils, RoundTripKeepsKinds) {
    const Value original(eng::ValueMap{{"count", Value(3)},
                                       {"ratio", Value(0.25)},
                                       {"big", Value(3000000000u)},
                                       {"names", Value(eng::ValueVector{Value("a"), Value("b")})},
                                       {"on", Value(false)}});
    const rapidjson::Document document = ApplicationUtils::valueToRapidjsonDocument(original);
    EXPECT_EQ(ApplicationUtils::rapidjsonValueToValue(document), original);
}

TEST(JsonUtils, DocumentParsing) {
    rapidjson::Document good = ApplicationUtils::documentFromJsonString(R"({ "a" : [1, 2] })");
    ASSERT_FALSE(good.HasParseError());
    EXPECT_EQ(ApplicationUtils::rapidjsonValueToJsonString(good), R"({"a":[1,2]})");

    // An empty text, a bare word, an object cut off after its colon and a trailing comma are all
    // parse errors.
    for (const char* bad : {"", "not json", "{\"a\":", "[1,]"}) {
        rapidjson::Document document = ApplicationUtils::documentFromJsonString(bad);
        EXPECT_TRUE(document.HasParseError()) << bad;
        // The array "[1,]" fails after one good element, yet nothing of it may remain in the
        // document.
        EXPECT_TRUE(document.IsNull()) << bad;
    }
}

// Wraps the inner text in matching brackets: depth 2 around "7" gives "[[7]]", and depth 0 gives
// the text alone.
std::string nestedArrays(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The parser has to refuse at the bracket that opens level 513, long before the end of the input.
// With 100000 levels, a parser that recursed for each one could exhaust the stack.
TEST(JsonUtils, NestingIsBoundedAtParse) {
    struct Case {
        const char* name;
        std::string json;
        bool parses;
        size_t errorOffset;  // where a refused document stops
    };
    // One opening piece, {"a":, is five bytes long, so the brace that opens level 513 sits at
    // offset 512 * 5 = 2560.
    const std::string deepObjects = repeated("{\"a\":", 100000) + "1" + std::string(100000, '}');
    // Offsets count from zero, so the 513th bracket in a row is at 512. In the flat array, the
    // outer bracket and 10000 pieces of two bytes take 20001 bytes. That outer bracket already
    // uses one level, so the 512th inner bracket, at 20001 + 511, is the one refused.
    const Case cases[] = {
        {"AtTheBound", nestedArrays(512, "1"), true, 0},
        {"OneTooDeep", nestedArrays(513, "1"), false, 512},
        {"HundredThousandArrays", nestedArrays(100000), false, 512},
        {"HundredThousandObjects", deepObjects, false, 512 * 5},
        {"DeepInsideALongFlatArray", "[" + repeated("1,", 10000) + nestedArrays(600) + "]", false, 20001 + 511},
        // Brackets inside texts, escaped quotes included, are not nesting.
        {"BracketsInTexts", "[\"" + std::string(1000, '[') + "\\\"{{{\"]", true, 0},
        {"UnclosedBeyondTheBound", std::string(100000, '['), false, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault;
        rapidjson::Document document = ApplicationUtils::documentFromJsonString(c.json, &fault);
        EXPECT_EQ(document.HasParseError(), !c.parses);
        if (c.parses) {
            EXPECT_TRUE(fault.empty()) << fault;
            // Accepted rows end here, since the offset and the fault text have a meaning just for
            // refused documents.
            continue;
        }
        EXPECT_TRUE(document.IsNull());
        EXPECT_EQ(document.GetErrorOffset(), c.errorOffset);
        EXPECT_NE(fault.find("nested deeper than 512 arrays or objects"), std::string::npos) << fault;
        EXPECT_NE(fault.find("offset " + std::to_string(c.errorOffset)), std::string::npos) << fault;
    }
}

TEST(JsonUtils, OtherParseFaultsAreDescribedInWords) {
    std::string fault;
    rapidjson::Document document = ApplicationUtils::documentFromJsonString("[1,]", &fault);
    ASSERT_TRUE(document.HasParseError());
    // In "[1,]" the closing bracket at offset 3 stands where a value is expected.
    EXPECT_EQ(fault, "Invalid value. (offset 3)");
    EXPECT_FALSE(ApplicationUtils::documentFromJsonString(std::string("\"a\\u0000b\"")).HasParseError());
}

// A value built in memory (not parsed) that nests `depth` arrays around 7, built without recursion.
rapidjson::Value builtNested(int depth, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value value(7);
    for (int i = 0; i < depth; ++i) {
        rapidjson::Value outer(rapidjson::kArrayType);
        outer.PushBack(value, allocator);
        // Assignment and PushBack move in rapidjson, so a level costs the same however deep the
        // value already is, and nothing is deep-copied.
        value = outer;
    }
    return value;
}

// Values built in memory never pass the parser's check, so copying, writing and converting each
// need to keep the bound themselves.
TEST(JsonUtils, CopiesWritingAndConversionStopAtTheBound) {
    // Owns the memory of the nested arrays, and therefore has to outlive the values built in the
    // loop.
    rapidjson::Document pool;
    // Depth 0 is the bare number 7, while 512 and 513 stand on either side of the bound.
    for (int depth : {0, 1, 512, 513, 100000}) {
        SCOPED_TRACE(depth);
        rapidjson::Value nested = builtNested(depth, pool.GetAllocator());
        EXPECT_EQ(ApplicationUtils::jsonDepth(nested), depth);
        const bool within = depth <= ApplicationUtils::kJsonMaxDepth;

        rapidjson::Document copy;
        // Starting as an object makes the later null check meaningful: a new document is null
        // already, so a refused copy must have reset it.
        copy.SetObject();
        EXPECT_EQ(ApplicationUtils::copyJsonValue(copy, nested, copy.GetAllocator()), within);
        EXPECT_EQ(copy.IsNull(), !within);
        if (within) {
            EXPECT_EQ(ApplicationUtils::jsonDepth(copy), depth);
        }

        const std::string text = ApplicationUtils::rapidjsonValueToJsonString(nested);
        // Depth 1 is written as "[7]", while depth 513 gives an empty text and not a truncated
        // one.
        EXPECT_EQ(text, within ? nestedArrays(depth, "7") : std::string());
        EXPECT_EQ(ApplicationUtils::rapidjsonValueToValue(nested).isNull(), !within);
    }
    // Objects count like arrays.
    EXPECT_EQ(ApplicationUtils::jsonDepth(ApplicationUtils::documentFromJsonString(R"({"a":[{"b":{}}],"c":1})")), 4);
}

TEST(JsonUtils, ValueIntoAnotherDocumentsAllocator) {
    rapidjson::Document target;
    target.SetObject();
    {
        // This string dies before the target is written. The text must have been copied into the
        // target's allocator, or the member would point at freed memory.
        const std::string transient = "copied text";
        rapidjson::Value text =
            ApplicationUtils::valueToRapidjsonValue(Value(transient), target.GetAllocator());
        target.AddMember("t", text, target.GetAllocator());
    }
    EXPECT_EQ(ApplicationUtils::rapidjsonValueToJsonString(target), R"({"t":"copied text"})");
}

// On a shared key the second map wins, so "b" becomes 3. The inputs are checked afterwards because
// the merge must not change them.
TEST(JsonUtils, MergeValueMaps) {
    const eng::ValueMap first = {{"a", Value(1)}, {"b", Value(2)}};
    const eng::ValueMap second = {{"b", Value(3)}, {"c", Value("x")}};
    const eng::ValueMap merged = ApplicationUtils::mergeValueMaps(first, second);
    EXPECT_EQ(merged, (eng::ValueMap{{"a", Value(1)}, {"b", Value(3)}, {"c", Value("x")}}));
    EXPECT_EQ(first.at("b"), Value(2));
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(ApplicationUtils::mergeValueMaps({}, second), second);
}

}  // namespace
