#include "core/utils/ApplicationUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Value;
using Type = eng::Value::Type;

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

TEST(JsonUtils, JsonToValueTable) {
    struct Case {
        const char* json;
        Value expected;
    };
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

    for (const char* bad : {"", "not json", "{\"a\":", "[1,]"}) {
        rapidjson::Document document = ApplicationUtils::documentFromJsonString(bad);
        EXPECT_TRUE(document.HasParseError()) << bad;
        EXPECT_TRUE(document.IsNull()) << bad;
    }
}

TEST(JsonUtils, ValueIntoAnotherDocumentsAllocator) {
    rapidjson::Document target;
    target.SetObject();
    {
        const std::string transient = "copied text";
        rapidjson::Value text =
            ApplicationUtils::valueToRapidjsonValue(Value(transient), target.GetAllocator());
        target.AddMember("t", text, target.GetAllocator());
    }
    EXPECT_EQ(ApplicationUtils::rapidjsonValueToJsonString(target), R"({"t":"copied text"})");
}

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
