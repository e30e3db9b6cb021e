/*
 * Feeds small JSON documents to a configuration object and checks the four fields that
 * updateWithDictionary fills. Each row works on a newly created object, so a value from an earlier
 * row cannot hide a field that was not written. The last test passes an array instead of an object
 * and expects the fields to stay as they were.
 */
#include "services/conditions/ContentManagerConfiguration.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

namespace {

TEST(Configuration, RemoteEntryTable) {
    struct Case {
        const char* json;
        int32_t version;
        bool flag;
        const char* key;
        eng::Value value;
    };
    // A member of the wrong JSON type gives the default: "d": 1 is a number, so flag is false, and
    // "v": "2" is text, so version is 0.
    const Case cases[] = {
        {R"({"v": 3, "d": true, "k": "ad_complete_start", "vl": 4})", 3, true, "ad_complete_start",
         eng::Value(4)},
        {R"({"v": 1, "d": 1, "k": "names", "vl": ["a", 2.5]})", 1, false, "names",
         eng::Value(eng::ValueVector{eng::Value("a"), eng::Value(2.5)})},
        {R"({"vl": {"x": false}})", 0, false, "", eng::Value(eng::ValueMap{{"x", eng::Value(false)}})},
        {R"({"v": "2", "k": 7})", 0, false, "", eng::Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto configuration = ContentManagerConfiguration::create();
        // The starting version is -1, so a 0 after the update proves that the update wrote it.
        EXPECT_EQ(configuration->version, -1);
        rapidjson::Document document;
        document.Parse(c.json);
        configuration->updateWithDictionary(document);
        EXPECT_EQ(configuration->version, c.version);
        EXPECT_EQ(configuration->flag, c.flag);
        EXPECT_EQ(configuration->key, c.key);
        EXPECT_EQ(configuration->value, c.value);
    }
}

TEST(Configuration, NonObjectIsIgnored) {
    auto configuration = ContentManagerConfiguration::create();
    configuration->key = "kept";
    rapidjson::Document document;
    document.Parse("[1]");
    configuration->updateWithDictionary(document);
    EXPECT_EQ(configuration->key, "kept");
    EXPECT_EQ(configuration->version, -1);
}

}  // namespace
