/*
 * Pins down how a variant value converts between kinds, compares, copies and holds nested
 * containers. A table gives one value per row with the answer expected from each conversion, and
 * the later tests take up byte and float limits, deep copies and map order. Two rules run through
 * them: integers keep their low bits where floating values are held to the target's range, and a
 * container accessor on a non-const value of another kind changes that value's kind.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Value;
using Type = eng::Value::Type;

// One value with the answers expected from its conversions, also for kinds where a conversion has
// no natural meaning.
struct KindCase {
    const char* name;
    Value value;
    Type type;
    int asInt;
    unsigned asUnsigned;
    double asDouble;
    bool asBool;
    std::string asString;
};

// Integers keep their 32 bits when the sign changes: -7 becomes 4294967296 - 7 = 4294967289, and
// 3000000000 becomes 3000000000 - 4294967296 = -1294967296. Floating values are cut toward zero
// and held to the range, so -1.5 is -1 as int but 0 as unsigned. Text is read by its leading
// number: "42abc" is 42, and "-3.5" gives -3, whose bits are 4294967293. As a bool, "yes" is true
// although its number is 0, while "0" and "false" are false.
TEST(Value, KindAndConversionTable) {
    eng::ValueMap map{{"b", Value(2)}, {"a", Value(1)}};
    eng::ValueMapIntKey intMap{{7, Value("seven")}};
    const std::vector<KindCase> cases = {
        {"none", Value(), Type::NONE, 0, 0u, 0.0, false, ""},
        {"byte", Value(static_cast<unsigned char>(200)), Type::BYTE, 200, 200u, 200.0, true, "200"},
        {"int", Value(-7), Type::INTEGER, -7, 4294967289u, -7.0, true, "-7"},
        {"int zero", Value(0), Type::INTEGER, 0, 0u, 0.0, false, "0"},
        {"unsigned above int range", Value(3000000000u), Type::UNSIGNED, -1294967296, 3000000000u, 3e9, true,
         "3000000000"},
        {"float", Value(2.75f), Type::FLOAT, 2, 2u, 2.75, true, "2.75"},
        {"float 0.1 prints short", Value(0.1f), Type::FLOAT, 0, 0u, static_cast<double>(0.1f), true, "0.1"},
        {"double", Value(-1.5), Type::DOUBLE, -1, 0u, -1.5, true, "-1.5"},
        {"double saturates", Value(1e20), Type::DOUBLE, std::numeric_limits<int>::max(), 4294967295u, 1e20,
         true, "1e+20"},
        {"double 0.1 prints short", Value(0.1), Type::DOUBLE, 0, 0u, 0.1, true, "0.1"},
        {"bool", Value(true), Type::BOOLEAN, 1, 1u, 1.0, true, "true"},
        {"text number", Value("42abc"), Type::STRING, 42, 42u, 42.0, true, "42abc"},
        {"text negative", Value(std::string("-3.5")), Type::STRING, -3, 4294967293u, -3.5, true, "-3.5"},
        {"text false", Value("false"), Type::STRING, 0, 0u, 0.0, false, "false"},
        {"text zero", Value("0"), Type::STRING, 0, 0u, 0.0, false, "0"},
        {"text word", Value("yes"), Type::STRING, 0, 0u, 0.0, true, "yes"},
        {"vector", Value(eng::ValueVector{Value(1)}), Type::VECTOR, 0, 0u, 0.0, false, ""},
        {"map", Value(map), Type::MAP, 0, 0u, 0.0, false, ""},
        {"int-key map", Value(intMap), Type::INT_KEY_MAP, 0, 0u, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(c.value.isNull(), c.type == Type::NONE);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
        // A float answers its widened value, about 0.1000000015 for 0.1f, so that row expects the
        // cast float and not 0.1.
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, ByteAndFloatConversionsKeepLowBitsOrSaturate) {
    // Integers keep the low 8 bits: 300 - 256 = 44, and -1 gives 255. Floating values stop at the
    // ends of 0 to 255 instead.
    EXPECT_EQ(Value(300).asByte(), 44);
    EXPECT_EQ(Value(-1).asByte(), 255);
    EXPECT_EQ(Value(300.0).asByte(), 255);
    EXPECT_EQ(Value(-5.0).asByte(), 0);
    EXPECT_EQ(Value(-5.0).asUnsignedInt(), 0u);
    // NaN has no nearest integer, and a plain cast of it would be undefined in C++, so a fixed 0
    // is expected.
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).asInt(), 0);
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Value(7).asFloat(), 7.0f);
}

TEST(Value, ContainersHoldKindsAndCopyDeeply) {
    eng::ValueMap inner{{"n", Value(3000000000u)}, {"d", Value(0.25)}};
    eng::ValueMapIntKey byLevel{{2, Value("two")}, {-1, Value(false)}};
    Value original(eng::ValueMap{{"inner", Value(inner)}, {"levels", Value(byLevel)}});

    Value copy = original;
    ASSERT_EQ(copy, original);
    // Writes two levels down in the copy. If the nested maps were shared, the original would
    // change too and the checks below would fail.
    copy.asValueMap()["inner"].asValueMap()["n"] = Value(1);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("n").getType(), Type::UNSIGNED);
    EXPECT_EQ(original.asValueMap().at("levels").asIntKeyMap().at(2).asString(), "two");

    Value moved = std::move(copy);
    EXPECT_EQ(moved.asValueMap().at("inner").asValueMap().at("n").asInt(), 1);
    EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from value is none, and safe to use
    EXPECT_TRUE(copy.asValueMap().empty());
}

TEST(Value, ContainerAccessorsOnOtherKinds) {
    // Through a const value the accessors cannot change the kind, so they answer an empty
    // container.
    const Value text("abc");
    EXPECT_TRUE(text.asValueVector().empty());
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_TRUE(text.asIntKeyMap().empty());

    Value built(5);
    // On a non-const value the accessor drops the 5 and makes it a map; asValueVector() below
    // drops that map in turn, so the vector starts empty and ends with one element.
    built.asValueMap()["k"] = 1;
    EXPECT_EQ(built.getType(), Type::MAP);
    EXPECT_EQ(built.asValueMap().at("k"), Value(1));
    built.asValueVector().push_back(Value(2.0f));
    EXPECT_EQ(built.getType(), Type::VECTOR);
    EXPECT_EQ(built.asValueVector().size(), 1u);
}

TEST(Value, EqualityNeedsTheSameKind) {
    // The kind counts as well as the content, so equal numbers of different kinds are unequal.
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(eng::ValueVector{Value(1), Value("x")}), Value(eng::ValueVector{Value(1), Value("x")}));
    EXPECT_NE(Value(eng::ValueVector{Value(1)}), Value(eng::ValueVector{Value(1), Value(1)}));
}

TEST(Value, MapsIterateInSortedKeyOrderWhateverTheInsertionOrder) {
    eng::ValueMap map;
    // Keys sort by character code: capitals, then the underscore, then small letters, so Alpha
    // (65), _x (95), alpha (97). A key that begins a longer one comes first, as b before beta.
    for (const char* key : {"zeta", "Alpha", "beta", "alpha", "_x", "b"}) map[key] = Value(key);
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "_x", "alpha", "b", "beta", "zeta"}));

    eng::ValueMapIntKey intMap;
    for (int key : {5, -3, 12, 0}) intMap[key] = Value(key);
    std::vector<int> intKeys;
    for (const auto& entry : intMap) intKeys.push_back(entry.first);
    EXPECT_EQ(intKeys, (std::vector<int>{-3, 0, 5, 12}));
}

}  // namespace
