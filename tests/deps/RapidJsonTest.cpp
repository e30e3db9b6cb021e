/*
 * Parses a small nested document, reads values out of it, writes it back, and checks that
 * truncated input is reported as an error.
 */
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

#include <string>

TEST(RapidJson, ParsesALevelPackShapeAndWritesItBack) {
    const char* text = R"({"cs":[{"j":{"poly":[[0,0],[1.5,0],[1,2]]},"tr":3}]})";
    rapidjson::Document doc;
    doc.Parse(text);
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc["cs"].IsArray());
    const auto& entry = doc["cs"][0];
    EXPECT_EQ(entry["tr"].GetInt(), 3);
    EXPECT_DOUBLE_EQ(entry["j"]["poly"][1][0].GetDouble(), 1.5);

    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    // Exact equality holds because Writer adds no whitespace, members keep their order, and
    // integers such as 0 stay integers.
    EXPECT_EQ(std::string(out.GetString()), text);

    rapidjson::Document bad;
    bad.Parse("{\"cs\": [");
    EXPECT_TRUE(bad.HasParseError());
}
