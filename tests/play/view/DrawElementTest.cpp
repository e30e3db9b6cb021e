// Painting one element: the painter its flags choose, where its outline lands in its texture, and
// which fixed elements the fixed-scenery picture holds, each clipped to its body's pieces.
#include "LevelViewFixture.h"

#include "play/elements/TexturedCuttableComposedShape.h"
#include "themes/manager/ThemeManager.h"
#include "themes/switches/SwitchTheme.h"

#include <functional>
#include <string>

namespace {

using namespace level_test;

// Builds an element straight from JSON text, without a level around it. A refused dictionary is
// recorded as a failure with the parser's fault text, but the element is returned all the same, so
// a caller goes on with whatever was read.
ForwardRefPtr<CutElement> element(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ForwardRefPtr<CutElement> e = CutElement::create();
    std::string fault;
    EXPECT_TRUE(e->prepareWithDictionary(doc, false, &fault)) << json << ": " << fault;
    return e;
}

class DrawElement : public LevelView {};

TEST_F(DrawElement, TheFirstRuleThatHoldsChoosesThePainter) {
    Theme* theme = ThemeManager::sharedInstance()->themeForType(0);
    // The switch below has "swci" 1 and the test reads the theme at index 1, so two switch themes
    // are the minimum.
    ASSERT_GE(theme->switchThemes.size(), 2u);
    start(theme);
    // A switch of colour 1 lists element 5; element 6 is listed by none.
    load(R"({"switches": [{"t": 6, "ce": [0, 0], "v": [2, 0, -10, 0, 10, 0], "swi": [5], "swci": 1, "i": 9}]})");
    SwitchTheme* controller = theme->switchThemeForIndex(1);
    // One row gives the flags, the arguments and the painter expected. `listed` picks index 5,
    // which the switch lists, or 6; the two switch booleans go to painterForElement unchanged.
    // Several rows set flags that compete, to pin down the precedence: "be" beats "po", "po" beats
    // "bo", "bo" beats "br", and "f" beats "hv". A crate keeps the theme's own painter even when
    // it is listed and switch coloured.
    struct Case {
        const char* flags;
        bool listed, switchBody, switchColoured;
        BodyTheme* painter;
    } cases[] = {
        {"", true, true, false, controller->dottedBodyTheme.get()},
        {R"("be": true)", true, true, true, controller->dottedBodyTheme.get()},
        {"", false, true, false, theme->physicsBodyTheme.get()},  // no switch lists it: the next rule
        {R"("be": true, "po": true)", false, false, false, theme->bulletExclusiveBodyTheme.get()},
        {R"("ba": true)", false, false, false, theme->balloonBodyTheme.get()},
        {R"("ba": true, "sc": true)", false, false, false, theme->cuttableBalloonBodyTheme.get()},
        {R"("po": true, "bo": true)", false, false, false, theme->poisonBodyTheme.get()},
        {R"("bo": true)", true, false, true, controller->bombBodyTheme.get()},
        {R"("bo": true)", false, false, true, theme->bombBodyTheme.get()},
        {R"("bo": true, "br": true)", false, false, false, theme->bombBodyTheme.get()},
        {R"("bo": true, "sc": true)", false, false, false, theme->cuttableBombBodyTheme.get()},
        {R"("br": true)", true, false, true, theme->crateBodyTheme.get()},
        {R"("f": true)", true, false, true, controller->plimoBodyTheme.get()},
        {R"("f": true, "hv": true)", false, false, false, theme->groundBodyTheme.get()},
        {R"("hv": true)", false, false, false, theme->heavyPhysicsBodyTheme.get()},
        {R"("hv": true, "sc": true)", false, false, false, theme->heavyCuttablePhysicsBodyTheme.get()},
        {"", false, false, false, theme->physicsBodyTheme.get()},
        {R"("sc": true)", false, false, false, theme->cuttablePhysicsBodyTheme.get()},
        {R"("sc": true, "b": true)", false, false, false, theme->cuttablePhysicsBodyTheme.get()},
    };
    for (const Case& c : cases) {
        // The comma is added only when there are flags, since a trailing comma before the closing
        // brace would not parse.
        const std::string json = std::string("{\"t\": 0, \"v\": [0, 0], \"i\": ") + (c.listed ? "5" : "6") +
                                 (*c.flags ? std::string(", ") + c.flags : std::string()) + "}";
        SCOPED_TRACE(json + (c.switchBody ? " switch body" : "") + (c.switchColoured ? " switch coloured" : ""));
        // Without this check a theme lacking the painter would compare null with null and the row
        // would pass.
        ASSERT_TRUE(c.painter);
        // The pointers are compared, so a second painter of the same class would not satisfy the
        // row.
        EXPECT_EQ(view->painterForElement(element(json).get(), c.switchBody, c.switchColoured), c.painter);
    }
}

TEST_F(DrawElement, TheOutlinesFarCornerGoesOnTheTexturesFarCorner) {
    std::unique_ptr<Theme> theme = markedTheme();
    start(theme.get());
    load(R"({"poly": []})");
    MarkedPainter* painter = marked(theme->physicsBodyTheme.get());
    ForwardRefPtr<Utils::UCGContext> context = Utils::UCGContext::createWithParent(scene());
    ForwardRefPtr<CutElement> e = element(R"({"t": 0, "ce": [10, -20], "v": [0, 0], "i": 1})");
    ForwardRefPtr<VertexArray> outline = VertexArray::create();
    // The corners span (-30, -10) to (30, 20), so the far corner is (30, 20) and the outline is
    // smaller than the 80 × 70 bounds. Aligning the far corners then gives a different origin from
    // centring or from aligning the near ones.
    for (Vec2 p : {Vec2(-30, -10), Vec2(30, -10), Vec2(30, 20), Vec2(-30, 20)}) outline->addVertex(p);
    const VertexHoles none;
    const eng::Rect bounds(0, 0, 80, 70);

    view->drawElement(e.get(), outline.get(), none, bounds, context, false, false, false);
    // The element's origin goes where vertex (30, 20) falls on the corner (80, 70), which is (50,
    // 50). The element's "ce" plays no part here.
    EXPECT_EQ(painter->lastOrigin, Vec2(80 - 30, 70 - 20));
    EXPECT_EQ(painter->lastBounds, bounds);
    EXPECT_EQ(painter->lastScale, 1.0f);
    // In the level: the element's place in the view.
    view->drawElement(e.get(), outline.get(), none, bounds, context, true, false, false);
    // Document y points down and view y up, so "ce" (10, -20) becomes (10, 20) from the level's
    // origin.
    EXPECT_EQ(painter->lastOrigin, view->levelOrigin + Vec2(10, 20));
    // No outline at all: the element's place too.
    view->drawElement(e.get(), nullptr, none, bounds, context, false, false, false);
    EXPECT_EQ(painter->lastOrigin, view->levelOrigin + Vec2(10, 20));
    // An outline without vertices lands outside its texture.
    ForwardRefPtr<VertexArray> empty = VertexArray::create();
    view->drawElement(e.get(), empty.get(), none, bounds, context, false, false, false);
    // With no vertex to raise it, the far corner stays at (-100000, -100000), and subtracting that
    // from (80, 70) gives this origin.
    EXPECT_EQ(painter->lastOrigin, Vec2(80 + 100000, 70 + 100000));
    // The painter counts across calls: the four drawings so far each painted an envelope and none
    // a ball.
    EXPECT_EQ(painter->envelopes, 4);
    EXPECT_EQ(painter->balls, 0);

    // A round element is a ball whatever its other flags: at the middle of its texture, or at
    // its first point in the level; radius the distance to its second point.
    ForwardRefPtr<CutElement> ball = element(
        R"({"t": 0, "b": true, "be": true, "hv": true, "ce": [10, -20], "p": [[4, 0, 7, -4]], "v": [0, 0], "i": 2})");
    MarkedPainter* bulletExclusive = marked(theme->bulletExclusiveBodyTheme.get());
    // The middle of the 80 × 70 texture is (40, 35). In the level the ball's first point, (4, 0),
    // is added to the element's place.
    struct Case {
        bool placeInLevel;
        Vec2 centre;
    } cases[] = {{false, Vec2(40, 35)}, {true, view->levelOrigin + Vec2(10, 20) + Vec2(4, 0)}};
    int balls = 0;
    for (const Case& c : cases) {
        // The square outline is still passed in, yet the centre and radius expected below owe
        // nothing to it.
        view->drawElement(ball.get(), outline.get(), none, bounds, context, c.placeInLevel, false, false);
        EXPECT_EQ(bulletExclusive->balls, ++balls);
        EXPECT_EQ(bulletExclusive->envelopes, 0);
        EXPECT_EQ(bulletExclusive->lastOrigin, c.centre);
        // From (4, 0) to (7, -4) is 3 across and 4 along, hence 5.
        EXPECT_FLOAT_EQ(bulletExclusive->lastRadius, 5.0f);
    }
    // The context was created under the scene, so it is taken out again at the end.
    context->removeFromParent();
}

TEST_F(DrawElement, TheFixedSceneryHoldsOnlyFixedPlainElementsEachClippedToItsBody) {
    // The marker reaches 20 points past the right of each element's square.
    std::unique_ptr<Theme> theme = markedTheme(eng::Rect(10, -5, 30, 10));
    start(theme.get());
    const std::string square = R"("p": [[-20, -20, -20, 20, 20, 20, 20, -20]], "tp": {"p": [-20, -20, -20, 20, 20, 20, 20, -20]}, "v": [0, 0])";
    // The squares stand 60 apart and are 40 wide, which leaves a gap of 20 between neighbours
    // where an unclipped marker would show. Elements 2 to 5 each carry one flag that rules them
    // out; element 6 is plain but listed by the switch.
    load(R"({"switches": [{"t": 6, "ce": [0, 250], "v": [2, 0, -10, 0, 10, 0], "swi": [6], "i": 0}],
             "poly": [{"t": 0, "f": true, "ce": [-150, 0], )" + square + R"(, "i": 1},
                      {"t": 0, "f": true, "be": true, "ce": [-90, 0], )" + square + R"(, "i": 2},
                      {"t": 0, "f": true, "po": true, "ce": [-30, 0], )" + square + R"(, "i": 3},
                      {"t": 0, "f": true, "bo": true, "ce": [30, 0], )" + square + R"(, "i": 4},
                      {"t": 0, "f": true, "br": true, "ce": [90, 0], )" + square + R"(, "i": 5},
                      {"t": 0, "f": true, "ce": [150, 0], )" + square + R"(, "i": 6}]})");
    // Each of the others has a picture of its own; hide them to see the scenery picture alone.
    step();
    // Not every drawable shape is a textured body, so the cast filters them. Hiding the texture
    // leaves the body itself in place.
    for (Shapes::Shape* shape : view->drawableShapes) {
        if (auto* b = dynamic_cast<TexturedCuttableComposedShape*>(shape)) b->texture->setVisible(false);
    }
    step();
    dumpFrame("draw_element_fixed_scenery");
    EXPECT_TRUE(levelPixel(Vec2(-150, 0), kYellowPx)) << "the fixed plain element";
    // The marker covers x from 10 to 40 right of the element's place and the square ends at 20. So
    // -135, 15 to the right, is inside both, while -125, 25 to the right, is inside the marker
    // alone and has to stay black.
    EXPECT_TRUE(levelPixel(Vec2(-135, 0), kBluePx)) << "its marker inside its body";
    EXPECT_TRUE(levelPixel(Vec2(-125, 0), kBlackPx)) << "its marker clipped to its body";
    for (float x : {-90.0f, -30.0f, 30.0f, 90.0f, 150.0f}) {
        EXPECT_TRUE(levelPixel(Vec2(x, 0), kBlackPx)) << "left out of the scenery: the element at " << x;
    }
    // Once the level is up, the list of bodies for the scenery picture has been emptied.
    EXPECT_TRUE(view->fixedSceneryBodies.empty());
}

}  // namespace
