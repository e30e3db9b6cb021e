/*
 * Checks how level JSON turns into elements and how an element's number lists turn into outlines.
 * Text goes through parse() and then either to read(), which takes one element and fails the test
 * on a fault, or to readLevel(), which takes a whole document and returns the elements that
 * survived. The outline tests skip the element and hand a list straight to the path builders of
 * CutElement. Points are compared by samePoints(), within a tolerance. Each test opens an
 * autorelease pool scope before it reads anything.
 */
#include "play/level/CutElement.h"
#include "play/level/LevelDocument.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Points = std::vector<eng::Vec2>;

// A syntax error is reported as a failure but does not stop the test, so the text is put in the
// message to show which input was at fault.
rapidjson::Document parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    EXPECT_FALSE(doc.HasParseError()) << json;
    return doc;
}

// The document is gone when this returns, so an element has to hold its own copies of what it
// read. The fault text is used only in the message of a failed read.
ForwardRefPtr<CutElement> read(const std::string& json, bool keepY = false) {
    rapidjson::Document doc = parse(json);
    ForwardRefPtr<CutElement> element = CutElement::create();
    std::string fault;
    EXPECT_TRUE(element->prepareWithDictionary(doc, keepY, &fault)) << json << ": " << fault;
    return element;
}

// Nothing is asserted here, because some tests pass in bad elements on purpose and look at what is
// left and at the log.
eng::RefVector<CutElement> readLevel(const std::string& json) {
    rapidjson::Document doc = parse(json);
    eng::RefVector<CutElement> elements;
    LevelDocument::readElements(doc, elements);
    return elements;
}

::testing::AssertionResult samePoints(const Points& actual, const Points& expected, float tolerance = 1e-5f) {
    // The counts are compared first, which keeps the indexes below within both lists.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        // Each axis is compared on its own, so the tolerance is a square around the expected point
        // and not a distance.
        if (std::fabs(actual[i].x - expected[i].x) > tolerance || std::fabs(actual[i].y - expected[i].y) > tolerance)
            return ::testing::AssertionFailure() << "point " << i << " (" << actual[i].x << ", " << actual[i].y
                                                 << "), expected (" << expected[i].x << ", " << expected[i].y << ")";
    }
    return ::testing::AssertionSuccess();
}

// One row of the table below: a title for the failure trace, the JSON of a single element, and the
// check to run on the element read from it.
struct ElementCase {
    const char* what;
    const char* json;
    std::function<void(const CutElement&)> check;
};

TEST(CutElementReading, KeysReadAsTheLevelFormatSays) {
    eng::AutoreleasePool::Scope pool;
    // Every element here has a "v" list of at least two numbers, even where the case is about
    // another key, because the reader refuses an element without it.
    const ElementCase cases[] = {
        {"only true sets a flag", R"({"f": 1, "sc": "true", "b": true, "v": [0, 0]})",
         [](const CutElement& e) {
             // The number 1 and the string "true" leave a flag unset without being a fault.
             // Integer keys are stricter: there a wrong type rejects the element.
             EXPECT_FALSE(e.fixed);
             EXPECT_FALSE(e.cuttable);
             EXPECT_TRUE(e.round);
         }},
        {"no pia names element 0", R"({"v": [0, 0]})",
         [](const CutElement& e) {
             // A missing key reads as 0, which is a usable element index. An element attached to
             // nothing must therefore say -1 outright.
             EXPECT_EQ(e.indexA, 0);
             EXPECT_EQ(e.indexB, 0);
         }},
        {"pia -1 names none", R"({"pia": -1, "v": [0, 0]})", [](const CutElement& e) { EXPECT_EQ(e.indexA, -1); }},
        {"a point of one item is the origin", R"({"ce": [5], "v": [0, 0]})",
         [](const CutElement& e) { EXPECT_EQ(e.center, eng::Vec2(0, 0)); }},
        {"a point ignores its third item and flips y", R"({"ce": [3, 4, 9], "v": [0, 0]})",
         [](const CutElement& e) { EXPECT_EQ(e.center, eng::Vec2(3, -4)); }},
        {"v keeps its header and drops an odd number", R"({"v": [2, 0, 10, 20, 30]})",
         [](const CutElement& e) {
             // The first two numbers are the header, stored as declaredCount 2 and kind 0. Of the
             // remaining 10, 20 and 30 the first two make the point (10, -20), and the 30 has no
             // partner. The declared count is kept as written although one point was read.
             EXPECT_EQ(e.vertices->declaredCount, 2);
             EXPECT_EQ(e.vertices->kind, 0);
             EXPECT_TRUE(samePoints(e.vertices->vertices, {{10, -20}}));
         }},
        {"p is plain lists with y flipped", R"({"p": [[0, 0, 10, 0, 10, 10]], "v": [0, 0]})",
         [](const CutElement& e) {
             // These lists have no header: all six numbers are coordinates and give three points,
             // and declaredCount stays at 0.
             ASSERT_EQ(e.polygons.size(), 1u);
             EXPECT_TRUE(samePoints(e.polygons.at(0)->vertices, {{0, 0}, {10, 0}, {10, -10}}));
             EXPECT_EQ(e.polygons.at(0)->declaredCount, 0);
         }},
        {"an integer or a decimal where a number is expected", R"({"ms": 3, "mt": 2.5, "v": [0, 0]})",
         [](const CutElement& e) {
             EXPECT_EQ(e.motorSpeed, 3.0f);
             EXPECT_EQ(e.motorTorque, 2.5f);
         }},
        {"tp without p leaves no outline", R"({"tp": {"h": [[0, 0, 1, 1]]}, "v": [0, 0]})",
         [](const CutElement& e) {
             EXPECT_FALSE(e.textureOutline);
             ASSERT_EQ(e.textureHoles.size(), 1u);
             EXPECT_TRUE(samePoints(e.textureHoles.at(0)->vertices, {{0, 0}, {1, -1}}));
         }},
        {"switch indexes in order", R"({"swi": [4, 2, 4], "v": [0, 0]})",
         [](const CutElement& e) { EXPECT_EQ(e.switchIndexes, (std::vector<int32_t>{4, 2, 4})); }},
        {"holes are headed lists", R"({"h": [[4, 1, 0, 0, 5, 5]], "v": [0, 0]})",
         [](const CutElement& e) {
             // Unlike "p", a hole begins with two header numbers. Here 4 and 1 are the header and
             // four coordinates remain for two points.
             ASSERT_EQ(e.holes.size(), 1u);
             EXPECT_EQ(e.holes.at(0)->declaredCount, 4);
             EXPECT_EQ(e.holes.at(0)->kind, 1);
             EXPECT_TRUE(samePoints(e.holes.at(0)->vertices, {{0, 0}, {5, -5}}));
         }},
        {"kept keys nothing uses", R"({"co": true, "c": true, "fa": true, "id": 77, "v": [0, 0]})",
         [](const CutElement& e) {
             EXPECT_TRUE(e.coFlag && e.cFlag && e.faFlag);
             EXPECT_EQ(e.idNumber, 77);
         }},
        {"missing keys take their defaults", R"({"v": [0, 0]})",
         [](const CutElement& e) {
             EXPECT_EQ(e.type, 0);
             EXPECT_EQ(e.hitCount, 0);
             EXPECT_EQ(e.ropeExtraLength, 0.0f);
             EXPECT_TRUE(e.polygons.empty());
             EXPECT_TRUE(e.vertices->vertices.empty());
             // The flags are reached through a table of member pointers, so a flag added to that
             // table is covered here without a change to the test.
             for (int i = 0; i < CutElement::kFlagCount; ++i) EXPECT_FALSE(e.*CutElement::kFlagFields[i]);
         }},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The element returned by read() is a temporary that lives until the end of this
        // statement, long enough for the check to use it.
        c.check(*read(c.json));
    }
}

TEST(CutElementReading, EveryFlagKeySetsItsOwnField) {
    eng::AutoreleasePool::Scope pool;
    for (int i = 0; i < CutElement::kFlagCount; ++i) {
        SCOPED_TRACE(CutElement::kFlagKeys[i]);
        auto e = read(std::string("{\"") + CutElement::kFlagKeys[i] + "\": true, \"v\": [0, 0]}");
        // One key is set at a time and all fields are looked at. This finds a key tied to the
        // wrong field as well as two keys sharing one, which checking the matching field alone
        // would miss.
        for (int j = 0; j < CutElement::kFlagCount; ++j) EXPECT_EQ(e.get()->*CutElement::kFlagFields[j], i == j);
    }
}

TEST(CutElementReading, KeepYModeSkipsOutlinesAndKeepsY) {
    eng::AutoreleasePool::Scope pool;
    auto e = read(R"({"ce": [1, 2], "v": [0, 0, 3, 4], "h": [[0, 0, 5, 6]], "p": [[0, 0, 1, 1, 2, 2]],
                     "tp": {"p": [0, 0, 1, 1, 2, 2]}})",
                  true);
    // Without the third argument of read() this would be (1, -2). The mode also leaves out "p" and
    // the outline inside "tp", while "v" and "h" are still read, with y as written.
    EXPECT_EQ(e->center, eng::Vec2(1, 2));
    EXPECT_TRUE(samePoints(e->vertices->vertices, {{3, 4}}));
    EXPECT_TRUE(samePoints(e->holes.at(0)->vertices, {{5, 6}}));
    EXPECT_TRUE(e->polygons.empty());
    EXPECT_FALSE(e->textureOutline);
}

TEST(LevelDocumentReading, ArraysReadInTheirOrderWhateverTheDocumentOrder) {
    eng::AutoreleasePool::Scope pool;
    auto elements = readLevel(R"({"pins": [{"i": 4, "v": [0, 0]}], "poly": [{"i": 2, "v": [0, 0]},
        {"i": 3, "v": [0, 0]}], "switches": [{"i": 1, "v": [0, 0]}], "gems": []})");
    // The document lists pins before poly and switches, yet the expected order is switches, poly,
    // pins. The order matters because elements refer to each other by index.
    std::vector<int> order;
    for (CutElement* e : elements) order.push_back(e->index);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));

    auto withoutSwitches = readLevel(R"({"poly": [{"i": 7, "v": [0, 0]}], "pins": {"i": 8}})");
    ASSERT_EQ(withoutSwitches.size(), 1u);  // "pins" as an object adds nothing
    EXPECT_EQ(withoutSwitches.at(0)->index, 7);
}

TEST(LevelDocumentReading, TheRunningExampleReadsAsItsFourElements) {
    eng::AutoreleasePool::Scope pool;
    auto elements = readLevel(R"({"switches": [], "poly": [
        {"t": 0, "f": true, "ce": [0, 250], "p": [[-220, -20, -220, 20, 220, 20, 220, -20]], "v": [0, 0], "i": 0},
        {"t": 0, "sc": true, "p": [[-50, -50, -50, 50, 50, 50, 50, -50]],
         "tp": {"p": [-50, -50, -50, 50, 50, 50, 50, -50]}, "v": [0, 0], "i": 1},
        {"t": 0, "vi": true, "sc": true, "ce": [0, 190], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 2}],
        "gems": [], "pins": [{"t": 3, "sc": true, "ce": [0, -150], "pia": -1, "pib": 1, "la": [0, 0],
        "lb": [0, 100], "v": [1, 0, 0, 0], "i": 3}]})");
    // Stops the test if an element is missing, since at(3) is used below.
    ASSERT_EQ(elements.size(), 4u);
    // The y of each point changes sign while the order of the points stays, so (-220, -20) in the
    // file becomes (-220, 20).
    EXPECT_TRUE(samePoints(elements.at(0)->polygons.at(0)->vertices, {{-220, 20}, {-220, -20}, {220, -20}, {220, 20}}));
    const CutElement& rope = *elements.at(3);
    EXPECT_EQ(rope.type, 3);
    // The list [1, 0, 0, 0] splits into a header, one point of kind 0, and the single point (0,
    // 0).
    EXPECT_EQ(rope.vertices->declaredCount, 1);
    EXPECT_EQ(rope.vertices->kind, 0);
    EXPECT_TRUE(samePoints(rope.vertices->vertices, {{0, 0}}));
    EXPECT_EQ(rope.anchorB, eng::Vec2(0, -100));
    EXPECT_EQ(rope.indexA, -1);
    EXPECT_EQ(rope.indexB, 1);
}

// Bad data: one log line naming the array, the item and the key; that element is skipped and
// the rest of the level loads.
TEST(LevelDocumentReading, MalformedElementsAreSkippedWithOneLineEach) {
    eng::AutoreleasePool::Scope pool;
    // item is the faulty entry as raw JSON, and line is the complete log line expected for it, so
    // a change of wording in the reader has to be repeated here.
    struct Case {
        const char* item;
        const char* line;
    } cases[] = {
        {R"(7)", R"(Level document: "poly" item 1 is not an object; skipped)"},
        {R"({"t": 1.5, "v": [0, 0]})", R"(Level document: "poly" item 1: "t" is not a 32-bit integer; skipped)"},
        {R"({"pia": 3000000000, "v": [0, 0]})",
         R"(Level document: "poly" item 1: "pia" is not a 32-bit integer; skipped)"},
        {R"({"ct": "2", "v": [0, 0]})", R"(Level document: "poly" item 1: "ct" is not a 32-bit integer; skipped)"},
        {R"({"swi": [1, 2.5], "v": [0, 0]})",
         R"(Level document: "poly" item 1: "swi" item 1 is not a 32-bit integer; skipped)"},
        {R"({"ms": "fast", "v": [0, 0]})", R"(Level document: "poly" item 1: "ms" is not a number; skipped)"},
        {R"({"p": [[0, 0, "x", 1]], "v": [0, 0]})",
         R"(Level document: "poly" item 1: "p" item 0 holds an item that is not a number; skipped)"},
        {R"({"tp": [0, 0], "v": [0, 0]})", R"(Level document: "poly" item 1: "tp" is not an object; skipped)"},
        {R"({"ce": {"x": 1}, "v": [0, 0]})", R"(Level document: "poly" item 1: "ce" is not an array; skipped)"},
        {R"({"la": [0, null], "v": [0, 0]})",
         R"(Level document: "poly" item 1: "la" holds an item that is not a number; skipped)"},
        {R"({"t": 0})", R"(Level document: "poly" item 1: "v" is missing; skipped)"},
        {R"({"v": [3]})", R"(Level document: "poly" item 1: "v" has fewer than its two header numbers; skipped)"},
        {R"({"v": [0.5, 0]})",
         R"(Level document: "poly" item 1: "v" has a header that is not two 32-bit integers; skipped)"},
        {R"({"v": [0, 0], "h": [[1]]})",
         R"(Level document: "poly" item 1: "h" item 0 has fewer than its two header numbers; skipped)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A new capture for each case keeps the lines of earlier cases out of the comparison.
        eng::LogCapture log;
        // The bad entry stands between two good ones, and a second array follows. Finding 1, 3 and
        // 4 shows that neither the rest of the array nor the next array is lost. Items count from
        // 0 in the log, so the bad one is item 1.
        auto elements = readLevel(std::string(R"({"poly": [{"i": 1, "v": [0, 0]}, )") + c.item +
                                  R"(, {"i": 3, "v": [0, 0]}], "pins": [{"i": 4, "v": [0, 0]}]})");
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
        std::vector<int> kept;
        for (CutElement* e : elements) kept.push_back(e->index);
        EXPECT_EQ(kept, (std::vector<int>{1, 3, 4}));
    }
}

TEST(LevelDocumentReading, ARootThatIsNoObjectGivesAnEmptyLevel) {
    eng::AutoreleasePool::Scope pool;
    // All four texts are valid JSON, so parse() accepts them and only the type of the root is
    // wrong.
    for (const char* json : {"[]", "3", "\"level\"", "null"}) {
        SCOPED_TRACE(json);
        eng::LogCapture log;
        EXPECT_TRUE(readLevel(json).empty());
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Level document: the root is not an object; the level is empty"}));
    }
}

TEST(CutElementOperations, CentreRoundingAndSwitchIndexes) {
    eng::AutoreleasePool::Scope pool;
    auto e = read(R"({"v": [0, 0], "swi": [3, 7]})");
    // The centre is rounded to steps of one half: 1.26 is nearer to 1.5 than to 1.0, and -3.75,
    // midway between -3.5 and -4.0, goes to -4.0. It is set directly, so no sign change for y is
    // involved.
    e->center = eng::Vec2(1.26f, -3.75f);
    e->roundCenter();
    EXPECT_EQ(e->center, eng::Vec2(1.5f, -4.0f));
    // An index already in the list is not added again, and the order stays as it was.
    e->addSwitchIndex(7);
    EXPECT_EQ(e->switchIndexes, (std::vector<int32_t>{3, 7}));
    e->addSwitchIndex(9);
    EXPECT_TRUE(e->switchIndexesContains(9));
    // The duplicate is assigned directly because addSwitchIndex() would refuse it. Removal then
    // takes out the first 3 and leaves the later one.
    e->switchIndexes = {3, 5, 3};
    e->removeSwitchIndex(3);
    EXPECT_EQ(e->switchIndexes, (std::vector<int32_t>{5, 3}));
    // Removing an index that is not in the list changes nothing.
    e->removeSwitchIndex(8);
    EXPECT_EQ(e->switchIndexes, (std::vector<int32_t>{5, 3}));
}

// Builds the outline of one headed list. With these arguments the header is read and y keeps its
// sign, so the expected points look like the input. Scaling comes before the shift: (2, 1) with
// origin (10, 20) and scale 2 becomes (10 + 4, 20 + 2) = (14, 22).
Points pathPoints(const char* headedList, eng::Vec2 origin = {0, 0}, float scale = 1.0f, bool close = true) {
    rapidjson::Document doc = parse(headedList);
    ForwardRefPtr<VertexArray> list = CutElement::arrayWithFloatArray(doc, true, false);
    return CutElement::pathWithVertices(list.get(), origin, close, scale)->points();
}

// The first header number sets how many points kind 1 places around its circle, so 4 gives quarter
// turns. Kinds 0 and 2 take their shape from the points and work with a 0 there.
TEST(CutElementPaths, GeneratedOutlines) {
    eng::AutoreleasePool::Scope pool;
    // Kind 1, a circle: turning clockwise about p0 from p1, closed (the first point again).
    EXPECT_TRUE(samePoints(pathPoints("[4, 1, 0, 0, 1, 0]"), {{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}}));
    // A circle of no points must give an empty path, not a lone closing point, although closing is
    // asked for.
    EXPECT_TRUE(pathPoints("[0, 1, 0, 0, 1, 0]").empty());
    // Kind 2, a rectangle from two corners.
    EXPECT_TRUE(samePoints(pathPoints("[0, 2, 0, 0, 2, 1]"), {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}));
    // Origin and scale.
    EXPECT_TRUE(samePoints(pathPoints("[0, 2, 0, 0, 2, 1]", {10, 20}, 2.0f),
                           {{10, 20}, {14, 20}, {14, 22}, {10, 22}, {10, 20}}));
    // Kind 0 follows the points; closed only when asked.
    EXPECT_TRUE(samePoints(pathPoints("[0, 0, 0, 0, 3, 0, 3, 3]", {0, 0}, 1.0f, false), {{0, 0}, {3, 0}, {3, 3}}));
    // Kind 3 and unknown kinds draw nothing and leave the path open.
    EXPECT_TRUE(pathPoints("[4, 3, 0, 0, 1, 0]").empty());
    EXPECT_TRUE(pathPoints("[4, 9, 0, 0, 1, 0]").empty());
}

TEST(CutElementPaths, ACogOfFourTeeth) {
    eng::AutoreleasePool::Scope pool;
    // Centre (0, 0), outer radius 10 along +x, inner radius 5: a = π/2, r = 0.5.
    rapidjson::Document doc = parse("[4, 4, 0, 0, 10, 0, 5, 0]");
    ForwardRefPtr<VertexArray> list = CutElement::arrayWithFloatArray(doc, true, false);
    ForwardRefPtr<VertexArray> out = VertexArray::create();
    // The points are collected in the vertex list here, without a closing point: four for each of
    // the four teeth, sixteen in all.
    CutElement::fillObjectWithPolygonWithVertices(list.get(), {0, 0}, nullptr, out.get(), 1.0f);
    // The share of the full turn that belongs to one tooth, 2π / 4.
    const float a = static_cast<float>(M_PI) / 2.0f;
    auto polar = [](float radius, float angle) { return eng::Vec2(radius * std::cos(angle), radius * std::sin(angle)); };
    Points expected;
    // In degrees a is 90, so the first tooth has A at -11.25 and C at 11.25 on the outer radius,
    // then B at 31.95 and D at 58.05 on the inner one. The next tooth's A follows at 78.75. The
    // points must be listed in this order, as the comparison goes by position.
    for (int tooth = 0; tooth < 4; ++tooth) {
        const float base = tooth * a;
        expected.push_back(polar(10, base - a / 8));                   // A
        expected.push_back(polar(10, base + a / 8));                   // C = A turned by a/4
        expected.push_back(polar(5, base - a / 8 + 0.48f * a));        // B
        expected.push_back(polar(5, base - a / 8 + 0.77f * a));        // D = B turned by 0.29 a
    }
    // The tolerance is ten times the default, because the coordinates reach 10 and come from float
    // sines and cosines.
    EXPECT_TRUE(samePoints(out->vertices, expected, 1e-4f));
    ForwardRefPtr<eng::PointArray> path = CutElement::pathWithVertices(list.get(), {0, 0}, false, 1.0f);
    // Sixteen points plus the first one again make 17, although closing was not asked for in the
    // call.
    ASSERT_EQ(path->count(), 17u);  // closed even without the flag
    EXPECT_EQ(path->pointAt(16), path->pointAt(0));
}

}  // namespace
