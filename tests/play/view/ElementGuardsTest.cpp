// Bad level elements: each is left out with one log line naming its index and why, and the rest of
// the level builds. Box2D never meets a piece it cannot take.
#include "LevelViewFixture.h"

#include <string>
#include <vector>

namespace {

using namespace level_test;

// Owns the theme for the whole test and gives the view a plain pointer to it, so the theme is made
// before start() is called. Each test then loads levels of its own into the started view.
class ElementGuards : public LevelView {
  protected:
    void SetUp() override {
        LevelView::SetUp();
        theme = markedTheme();
        start(theme.get());
    }
    std::unique_ptr<Theme> theme;
};

// A good body to build beside each bad element.
const char kGood[] =
    R"({"t": 0, "ce": [100, 0], "p": [[-10, -10, -10, 10, 10, 10, 10, -10]], "tp": {"p": [-10, -10, -10, 10, 10, 10, 10, -10]}, "v": [0, 0], "i": 1})";

// Writes `count` points, evenly placed around a circle, as one flat JSON list of x, y pairs.
// Despite its name, `spacing` is the circle's radius: points(21, 10) starts at (10, 0) and puts
// neighbours about 2.98 apart, so the points are too many but not too close.
std::string points(int count, float spacing) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        // The comma goes before every pair except the first, because JSON allows none after the
        // last.
        if (!list.empty()) list += ", ";
        list += std::to_string(spacing * std::cos(a)) + ", " + std::to_string(spacing * std::sin(a));
    }
    return "[" + list + "]";
}

// Loads each bad element, as index 0, together with the good body, as index 1, and reads the log
// of that load. Several cases sit just past one rule while meeting the others: the 0.05 square has
// four points, enough by count, yet they are too close together to remain three.
TEST_F(ElementGuards, EachBadElementLogsOnceAndIsLeftOutWhileTheRestBuilds) {
    // A texture outline for cases that are meant to fail on their polygon. Without it, a textured
    // body would be refused for the missing outline, as the case of that name shows, and the
    // expected reason would not appear.
    const std::string tp = R"("tp": {"p": [-10, -10, -10, 10, 10, 10]})";
    struct Case {
        const char* what;
        std::string element;
        const char* reason;
    } cases[] = {
        {"a round body without a polygon", R"({"t": 0, "b": true, "v": [0, 0], "i": 0})", "a round body needs"},
        {"a round body of one point", R"({"t": 0, "b": true, "p": [[0, 0]], "v": [0, 0], "i": 0})",
         "a round body needs"},
        {"a round body of two equal points", R"({"t": 0, "b": true, "p": [[3, 3, 3, 3]], "v": [0, 0], "i": 0})",
         "two points apart"},
        {"a background placement without a polygon", R"({"t": 0, "by": true, "v": [0, 0], "i": 0})",
         "background placement"},
        {"a switch of one point", R"({"t": 6, "v": [1, 0, 5, 5], "i": 0})", "two points"},
        {"a switch whose points coincide", R"({"t": 6, "v": [2, 0, 5, 5, 5, 5], "i": 0})", "two points apart"},
        {"a textured body without a picture outline",
         R"({"t": 0, "sc": true, "p": [[-10, -10, -10, 10, 10, 10]], "v": [0, 0], "i": 0})", "texture outline"},
        {"a body without a polygon", R"({"t": 0, "sc": true, "v": [0, 0], )" + tp + R"(, "i": 0})",
         "without a polygon"},
        {"a fixed plain body without a polygon", R"({"t": 0, "f": true, "v": [0, 0], "i": 0})", "without a polygon"},
        {"a piece of two points", R"({"t": 0, "p": [[0, 0, 10, 10]], "v": [0, 0], )" + tp + R"(, "i": 0})",
         "2 points, not 3 to 20"},
        {"a piece of 21 points", R"({"t": 0, "p": [)" + points(21, 10) + R"(], "v": [0, 0], )" + tp + R"(, "i": 0})",
         "21 points, not 3 to 20"},
        {"a piece whose points weld together",
         R"({"t": 0, "f": true, "p": [[0, 0, 0.05, 0, 0.05, 0.05, 0, 0.05]], "v": [0, 0], "i": 0})",
         "fewer than three points apart"},
        {"a pin of one body on both sides",
         R"({"t": 2, "pia": 1, "pib": 1, "v": [1, 0, 0, 0], "i": 0})", "two different bodies"},
        {"a rope of one body at both ends",
         R"({"t": 3, "pia": 1, "pib": 1, "v": [1, 0, 0, 0], "i": 0})", "two different bodies"},
        {"a piece on one line", R"({"t": 0, "f": true, "p": [[0, 0, 10, 10, 20, 20]], "v": [0, 0], "i": 0})",
         "on one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts below are exact, so lines from the previous case must be gone.
        logs().clear();
        // The good body first, so that joints find it.
        load("{\"switches\": [], \"poly\": [" + std::string(kGood) + ", " + c.element + "]}");
        // This counts lines about elements of whatever index, the next one those about index 0.
        // Both being one means that the good body drew no complaint.
        EXPECT_EQ(logs().count("GameView: element"), 1u);
        EXPECT_EQ(logs().count("GameView: element 0: "), 1u);
        EXPECT_EQ(logs().count(c.reason), 1u);
        EXPECT_EQ(logs().count("left out"), 1u);
        EXPECT_EQ(logs().count("Box2DWorld"), 0u) << "Box2D never sees it";
        EXPECT_FALSE(body(0));
        // Some cases are switches, pins and ropes, which body(0) would not find, so their lists
        // are checked as well.
        EXPECT_TRUE(view->switches.empty());
        EXPECT_TRUE(view->pins.empty());
        EXPECT_TRUE(view->ropes.empty());
        EXPECT_TRUE(body(1)) << "the rest of the level builds";
    }
}

// One body with a good square as piece 0 and a piece of two points as piece 1. The body must
// survive with the square as its one child.
TEST_F(ElementGuards, ABadPieceIsLeftOutOfABodyThatKeepsItsOthers) {
    logs().clear();
    load(R"({"poly": [{"t": 0, "sc": true, "p": [[-10, -10, -10, 10, 10, 10, 10, -10], [20, 0, 30, 0]],
             "tp": {"p": [-10, -10, -10, 10, 10, 10, 10, -10]}, "v": [0, 0], "i": 0}]})");
    // Pieces are numbered from 0 in the log, in the order of the "p" list, and the line ends by
    // saying that the piece, not the element, is left out.
    EXPECT_EQ(logs().count("GameView: element 0: piece 1: 2 points, not 3 to 20; that piece left out"), 1u);
    EXPECT_EQ(logs().count("GameView: element"), 1u);
    ASSERT_TRUE(body(0));
    EXPECT_EQ(body(0)->children.size(), 1u);
}

}  // namespace
