// The bounds on what a level may hold: a pack entry one over a bound is a level that cannot be
// loaded, with one line naming the pack and the entry; one right at every bound loads.
#include "LevelOfSize.h"
#include "PackFolder.h"
#include "TestWorld.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

using level_size::kOverBounds;
using level_size::levelOfSize;

class LevelSizeBounds : public PackFolder {};

TEST_F(LevelSizeBounds, AnEntryOneOverABoundIsUnavailableWithOneLineNamingIt) {
    for (const auto& c : kOverBounds) {
        SCOPED_TRACE(c.label);
        TestWorld w(0, 420, 20);
        writePack("world0-0", R"({"cs": [{"tr": 1, "j": {}}, {"tr": 2, "j": )" +
                                  levelOfSize(c.elements, c.polygons, c.vertices) + "}]}");
        eng::LogCapture log;
        EXPECT_FALSE(w.at(1).load());
        EXPECT_TRUE(w.at(1).levelDocument.IsNull());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("Level pack Levels/world0-0.json, entry 1: ") + c.says +
                                      "; the level is unavailable");
        // The pack's other entries are not refused with it.
        EXPECT_TRUE(w.at(0).load());
    }
}

TEST_F(LevelSizeBounds, ALevelRightAtEveryBoundLoads) {
    struct Case {
        const char* label;
        unsigned elements, polygons, vertices;
    } cases[] = {
        {"elements", LevelSizeBound::kMaxElements, 1, 4},
        {"polygons and vertices", 1, LevelSizeBound::kMaxPolygons, LevelSizeBound::kMaxPolygonVertices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld w(0, 420, 20);
        writePack("world0-0",
                  R"({"cs": [{"tr": 1, "j": )" + levelOfSize(c.elements, c.polygons, c.vertices) + "}]}");
        eng::LogCapture log;
        EXPECT_TRUE(w.at(0).load());
        EXPECT_TRUE(log.lines().empty());
    }
}

// Elements count over all four arrays together, and a polygon's vertices are its pairs of numbers.
TEST(LevelSizeBound, ElementsOfEveryArrayCountTogether) {
    const std::string element = R"({"t": 0, "v": [0, 0]})";
    auto arrayOf = [&element](unsigned count) {
        std::string text = "[";
        for (unsigned k = 0; k < count; ++k) text += (k ? "," : "") + element;
        return text + "]";
    };
    rapidjson::Document level;
    level.Parse((R"({"switches": )" + arrayOf(500) + R"(, "poly": )" + arrayOf(500) + R"(, "gems": )" +
                 arrayOf(500) + R"(, "pins": )" + arrayOf(501) + "}")
                    .c_str());
    ASSERT_FALSE(level.HasParseError());
    EXPECT_EQ(LevelSizeBound::fault(level), "too large: 2001 elements, more than 2000");
    level["pins"].PopBack();
    EXPECT_EQ(LevelSizeBound::fault(level), "");

    // 41 numbers hold 20 whole pairs.
    std::string polygon = "[";
    for (int k = 0; k < 41; ++k) polygon += (k ? "," : "") + std::to_string(k);
    rapidjson::Document odd;
    odd.Parse((R"({"gems": [{"p": [)" + polygon + "]]}]}").c_str());
    ASSERT_FALSE(odd.HasParseError());
    EXPECT_EQ(LevelSizeBound::fault(odd), "");
}

}  // namespace
