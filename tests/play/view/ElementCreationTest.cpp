// Element creation on a 440 × 570 screen (level scale 1, origin (220, 285)): bodies by their flags,
// pins, ropes, paths and switches, in document order.
#include "LevelViewFixture.h"

#include "core/physics/Box2DCircle.h"
#include "play/elements/FixedCuttablePin.h"
#include "play/elements/MotorCuttablePin.h"
#include "play/elements/TexturedCuttableComposedShape.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace level_test;

// A 20 × 20 square with its picture outline, as a body element's keys.
std::string square(int index, int x, int y, const std::string& flags) {
    // "p" is a list of outlines while "tp" holds one flat outline, hence the different nesting.
    // `flags` is raw JSON text, keys included, and is added with its comma only when not empty so
    // that the object stays valid.
    return "{\"t\": 0, \"ce\": [" + std::to_string(x) + ", " + std::to_string(y) +
           "], \"p\": [[-10, -10, -10, 10, 10, 10, 10, -10]], \"tp\": {\"p\": [-10, -10, -10, 10, 10, 10, 10, -10]}, "
           "\"v\": [0, 0], \"i\": " + std::to_string(index) + (flags.empty() ? "" : ", " + flags) + "}";
}

// Fixture whose theme gives the rope and pin colours values that differ from one another, so that
// a swapped or misrouted colour shows up in the comparisons.
class ElementCreation : public LevelView {
  protected:
    void SetUp() override {
        // The base fixture is set up first, and the colours are filled in before start() receives
        // the theme.
        LevelView::SetUp();
        theme = markedTheme();
        theme->cuttableRopeColor = Utils::ColorManagerColor{1, 0, 0, 1};
        theme->cuttableRopeShadeColor = Utils::ColorManagerColor{0, 1, 0, 1};
        theme->ropeColor = Utils::ColorManagerColor{0, 0, 1, 1};
        theme->ropeShadeColor = Utils::ColorManagerColor{1, 1, 0, 1};
        theme->pinColor = Utils::ColorManagerColor{0.5f, 0.25f, 1, 1};
        start(theme.get());
    }
    // Owned here because start() is handed a bare pointer; the theme has to last as long as the
    // test uses the view.
    std::unique_ptr<Theme> theme;
};

// `flags` are the extra JSON keys of one body and `check` looks at the body built from them. A
// std::function is needed because some of the checks capture the gravity helper or the fixture.
struct BodyCase {
    const char* flags;
    std::function<void(CuttableComposedShape&)> check;
};

TEST_F(ElementCreation, EachFlagSetsWhatItsTableSays) {
    // Reads Box2D's gravity scale: 1 is normal fall, -1 rises, and 0 switches the world's gravity
    // off for that body.
    auto gravity = [](CuttableComposedShape& b) { return b.body->GetGravityScale(); };
    const std::vector<BodyCase> cases = {
        {R"("f": true)",
         [](CuttableComposedShape& b) {
             // A fixed body is kinematic rather than static, and its collision group 1 differs
             // from the 2 that the movable heavy body gets below.
             EXPECT_EQ(b.body->GetType(), b2_kinematicBody);
             EXPECT_EQ(b.body->GetFixtureList()->GetFilterData().groupIndex, 1);
             EXPECT_FALSE(b.isWatchedForRest);
             EXPECT_TRUE(b.isFixed);
         }},
        {R"("hv": true)",
         [](CuttableComposedShape& b) {
             EXPECT_FLOAT_EQ(b.body->GetFixtureList()->GetDensity(), 6.3f);
             EXPECT_TRUE(b.isHeavy);
             EXPECT_EQ(b.body->GetType(), b2_dynamicBody);
             EXPECT_EQ(b.body->GetFixtureList()->GetFilterData().groupIndex, 2);
         }},
        {R"("ba": true)", [&](CuttableComposedShape& b) { EXPECT_EQ(gravity(b), -1.0f); EXPECT_TRUE(b.isBalloon); }},
        {R"("ig": true)", [&](CuttableComposedShape& b) { EXPECT_EQ(gravity(b), -1.0f); }},
        {R"("lg": true)",
         [&](CuttableComposedShape& b) {
             // Sideways gravity replaces the downward pull: the scale drops to 0 and the body
             // carries its own acceleration in sideGravity. When both directions are set, left
             // wins, as a later row shows.
             EXPECT_EQ(gravity(b), 0.0f);
             EXPECT_EQ(b.sideGravity, Vec2(-9.81f, 0));
         }},
        {R"("rg": true)",
         [&](CuttableComposedShape& b) {
             EXPECT_EQ(gravity(b), 0.0f);
             EXPECT_EQ(b.sideGravity, Vec2(9.81f, 0));
         }},
        {R"("lg": true, "rg": true)", [&](CuttableComposedShape& b) { EXPECT_EQ(b.sideGravity, Vec2(-9.81f, 0)); }},
        {R"("ig": true, "lg": true)",
         [&](CuttableComposedShape& b) {
             // Inverse gravity takes precedence over a side direction: the body rises with no
             // sideways pull, although both flags remain recorded on it.
             EXPECT_EQ(gravity(b), -1.0f);
             EXPECT_EQ(b.sideGravity, Vec2(0, 0));
             EXPECT_TRUE(b.hasLeftGravity);
             EXPECT_TRUE(b.hasInverseGravity);
         }},
        {R"("ba": true, "lg": true)",
         [&](CuttableComposedShape& b) {
             // A balloon behaves the other way round from "ig": here the side direction wins and
             // the upward scale of -1 is given up.
             EXPECT_EQ(gravity(b), 0.0f);
             EXPECT_EQ(b.sideGravity, Vec2(-9.81f, 0));
         }},
        {"",
         [](CuttableComposedShape& b) {
             // The row without flags fixes the defaults that the other rows depart from.
             EXPECT_EQ(b.body->GetType(), b2_dynamicBody);
             EXPECT_TRUE(b.isWatchedForRest);
             EXPECT_TRUE(b.isBlastable);
             EXPECT_FLOAT_EQ(b.body->GetAngularDamping(), 0.5f);
             EXPECT_FLOAT_EQ(b.body->GetLinearDamping(), 0.0f);
             // The square's area is 20 × 20 = 400, taken relative to 1600, which gives 0.25. The
             // value is signed by the winding of the outline, and the corner order used by
             // square() makes it positive.
             EXPECT_FLOAT_EQ(b.relativeArea, 400.0f / 1600.0f);
             EXPECT_FALSE(b.isCuttable) << "no \"sc\", \"be\" or \"po\"";
             EXPECT_TRUE(b.isCuttableByGoldenKatana);
             EXPECT_FALSE(b.stopsProjectiles);
         }},
        {R"("sc": true)", [](CuttableComposedShape& b) { EXPECT_TRUE(b.isCuttable); EXPECT_TRUE(b.stopsProjectiles); }},
        {R"("sc": true, "ba": true)",
         [](CuttableComposedShape& b) { EXPECT_TRUE(b.isCuttable); EXPECT_FALSE(b.stopsProjectiles); }},
        {R"("be": true)",
         [&](CuttableComposedShape& b) {
             // "be" makes a body cuttable without "sc", but unlike a plain "sc" body it lets
             // projectiles through. It is also drawn in the layer for special bodies, as is a "po"
             // body.
             EXPECT_TRUE(b.isCuttable);
             EXPECT_FALSE(b.stopsProjectiles);
             EXPECT_EQ(b.openGLView, view->specialBodyLayer);
         }},
        {R"("po": true)",
         [&](CuttableComposedShape& b) {
             EXPECT_TRUE(b.isCuttable);
             EXPECT_FALSE(b.stopsProjectiles);
             EXPECT_EQ(b.openGLView, view->specialBodyLayer);
         }},
        {R"("bo": true)",
         [](CuttableComposedShape& b) {
             // A bomb by itself ignores the ordinary blade and answers to the golden katana alone;
             // the next row adds "sc" to make it react to both.
             EXPECT_TRUE(b.isBomb);
             EXPECT_FALSE(b.isCuttable);
             EXPECT_FALSE(b.reactsToBlade);
             EXPECT_TRUE(b.reactsToGoldenKatana);
         }},
        {R"("bo": true, "sc": true)", [](CuttableComposedShape& b) { EXPECT_TRUE(b.reactsToBlade); }},
        {R"("br": true)",
         [](CuttableComposedShape& b) {
             // A breakable body reacts to the blade without needing "sc", which is where it
             // differs from a bomb.
             EXPECT_TRUE(b.isBreakable);
             EXPECT_TRUE(b.reactsToBlade);
             EXPECT_TRUE(b.reactsToGoldenKatana);
         }},
        {R"("ct": 1)", [](CuttableComposedShape& b) { EXPECT_FALSE(b.showsHitCount); }},
        {R"("ct": 3)",
         [](CuttableComposedShape& b) {
             // A count of 3 is displayed, whereas the row above shows that a count of 1 is not.
             EXPECT_TRUE(b.showsHitCount);
             EXPECT_EQ(b.remainingHits, 3);
         }},
    };
    // The rows share one level, with the row number as the element index, so that body(i) finds
    // the body of row i again.
    std::string poly;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!poly.empty()) poly += ", ";
        // Apart from each other: a column of 40 points a step.
        poly += square(static_cast<int>(i), -200 + 40 * static_cast<int>(i % 10), -200 + 40 * static_cast<int>(i / 10),
                       cases[i].flags);
    }
    load("{\"poly\": [" + poly + "]}");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].flags);
        CuttableComposedShape* b = body(static_cast<int>(i));
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->body);
        // The fixed row is the exception because a plain fixed body has no texture of its own.
        EXPECT_TRUE(dynamic_cast<TexturedCuttableComposedShape*>(b) || b->isFixed);
        cases[i].check(*b);
    }
    // A single movable body is enough to make this false, even with a fixed one among the rows.
    EXPECT_FALSE(view->allElementsFixed);
}

TEST_F(ElementCreation, AFixedPlainBodyIsFlatSceneryWithoutAPictureOfItsOwn) {
    // Both bodies are fixed. The first adds "sc", which gives it no picture of its own; the second
    // adds "be", which does.
    load("{\"poly\": [" + square(0, -100, 0, R"("f": true, "sc": true)") + ", " +
         square(1, 100, 0, R"("f": true, "be": true)") + "]}");
    CuttableComposedShape* flat = body(0);
    ASSERT_TRUE(flat);
    EXPECT_FALSE(dynamic_cast<TexturedCuttableComposedShape*>(flat));
    // The flat body is painted as part of the shared scenery picture, so it must stay out of the
    // drawable shapes or it would be drawn as a shape of its own too.
    EXPECT_TRUE(flat->drawnByOwner);
    EXPECT_FALSE(view->drawableShapes.contains(flat));
    // Being fixed and plain overrides "sc", and unlike a movable plain body it resists the golden
    // katana as well.
    EXPECT_FALSE(flat->isCuttable);
    EXPECT_FALSE(flat->isCuttableByGoldenKatana);
    // A fixed body with a flag that gives it a picture of its own is textured.
    auto* own = dynamic_cast<TexturedCuttableComposedShape*>(body(1));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->texture);
    EXPECT_TRUE(view->drawableShapes.contains(own));
    EXPECT_TRUE(view->allElementsFixed);
    // The shared picture exists alongside the second body's own texture.
    EXPECT_TRUE(view->fixedElementsTexture);
}

TEST_F(ElementCreation, RoundAndSwitchControlledBodiesAreNeverCut) {
    // Three bodies ask for "sc" and each has a reason to be refused: 1 and 2 are listed by the
    // switch, and 3 is round. Body 3's points are its centre and a point on its rim, 15 away.
    load(R"({"switches": [{"t": 6, "ce": [0, 200], "v": [2, 0, -10, 0, 10, 0], "swi": [1, 2], "i": 0}],
             "poly": [)" + square(1, -100, 0, R"("sc": true)") + ", " + square(2, 0, 0, R"("sc": true, "si": true)") +
         R"(, {"t": 0, "b": true, "sc": true, "ce": [100, 0], "p": [[0, 0, 15, 0]], "v": [0, 0], "i": 3}]})");
    ASSERT_EQ(view->switches.size(), 1u);
    Switch* button = view->switches.at(0);
    auto* vanishing = dynamic_cast<TexturedCuttableComposedShape*>(body(1));
    ASSERT_TRUE(vanishing);
    EXPECT_EQ(vanishing->controllingSwitch, button);
    // Without "si" the body starts in the world, so body(1) can find it, and it needs no second
    // look.
    EXPECT_FALSE(vanishing->entersWorldOnSwitch);
    EXPECT_FALSE(vanishing->isCuttable);
    EXPECT_FALSE(vanishing->isCuttableByGoldenKatana);
    EXPECT_FALSE(vanishing->switchedTexture);

    // "si": it waits out of the world, drawn with its switched look; its own picture comes after.
    EXPECT_FALSE(body(2)) << "not in the world";
    // Since body(2) finds nothing, the waiting body has to be searched for among the drawable
    // shapes by its element index.
    TexturedCuttableComposedShape* waiting = nullptr;
    for (Shapes::Shape* shape : view->drawableShapes) {
        auto* b = dynamic_cast<TexturedCuttableComposedShape*>(shape);
        if (b && b->elementIndex == 2) waiting = b;
    }
    ASSERT_TRUE(waiting);
    // It is drawn already but has no Box2D body, so nothing can collide with it yet.
    EXPECT_FALSE(waiting->body);
    EXPECT_TRUE(waiting->entersWorldOnSwitch);
    ASSERT_TRUE(waiting->texture && waiting->switchedTexture);
    // The two looks are separate textures placed at the same spot, so that changing from one to
    // the other does not shift the body.
    EXPECT_NE(waiting->texture.get(), waiting->switchedTexture.get());
    EXPECT_EQ(waiting->texture->polygon->position, waiting->switchedTexture->polygon->position);
    // The switch keeps its bodies in the order in which they were built, including the one that is
    // not in the world.
    EXPECT_EQ(button->controlledBodies, (std::vector<CuttableComposedShape*>{vanishing, waiting}));

    CuttableComposedShape* ball = body(3);
    ASSERT_TRUE(ball);
    // A round body consists of a single circle shape, not of polygon pieces.
    ASSERT_EQ(ball->children.size(), 1u);
    auto* circle = dynamic_cast<Box2DCircle*>(ball->children.front());
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle->radius, 15.0f);
    EXPECT_FALSE(ball->isCuttable);
    EXPECT_FALSE(ball->isCuttableByGoldenKatana);
}

TEST_F(ElementCreation, PinsHoldTheirBodiesWhereTheirAnchorsSay) {
    // Bodies 1 at (−100, 0) and 2 at (100, 0); P is each pin's centre.
    load("{\"poly\": [" + square(1, -100, 0, "") + ", " + square(2, 100, 0, "") + "], \"pins\": ["
         R"({"t": 2, "ce": [-100, 0], "pia": 1, "pib": -1, "la": [5, 0], "v": [1, 0, 0, 0], "i": 10},
            {"t": 2, "ce": [100, 0], "pia": -1, "pib": 2, "la": [9, 9], "lb": [0, 5], "v": [1, 0, 0, 0], "i": 11},
            {"t": 2, "ce": [0, 0], "pia": 1, "pib": 2, "la": [-95, 0], "lb": [95, 0], "v": [1, 0, 0, 0], "i": 12},
            {"t": 2, "m": true, "f": true, "ce": [0, 0], "pia": 1, "pib": 2, "v": [1, 0, 0, 0], "i": 13},
            {"t": 2, "m": true, "mcw": true, "ms": 2, "mt": 50, "ce": [0, 0], "pia": 1, "pib": 2, "v": [1, 0, 0, 0], "i": 14},
            {"t": 2, "inv": true, "ce": [0, 0], "pia": 1, "pib": 2, "v": [1, 0, 0, 0], "i": 15},
            {"t": 2, "ce": [0, 0], "pia": 7, "pib": 8, "v": [1, 0, 0, 0], "i": 16},
            {"t": 2, "ce": [0, 0], "pia": 1, "pib": 2, "v": [0, 0], "i": 17}]})");
    CuttableComposedShape* a = body(1);
    CuttableComposedShape* b = body(2);
    ASSERT_TRUE(a && b);
    // Eight pins are listed. Element 16 names bodies 7 and 8, which do not exist, and element 17
    // has a point count of 0. The others keep their order, so pins 0 to 5 are elements 10 to 15.
    ASSERT_EQ(view->pins.size(), 6u) << "no pin without a body or without a point";
    // The pins are synchronised with the world before their anchors are compared with view
    // positions.
    for (CuttablePin* pin : view->pins) view->world->synchronizeJoin(pin);
    Shapes::Shape* screen = view->screenRect.get();
    // A pin holding one body always has the screen as shape A and the body as shape B, even when
    // the document names the body as "pia". Offsets have y down: the second pin, at (100, 0) with
    // "lb" (0, 5), holds the point (100, -5). Its "la" (9, 9) is ignored because it has no body A.
    struct Case {
        const char* what;
        Shapes::Shape *shapeA, *shapeB;
        Vec2 anchor;  // level points
        bool toScreen;
    } cases[] = {{"only A: A fixed to the screen at P + la", screen, a, {-95, 0}, true},
                 {"only B: B fixed to the screen at P + lb", screen, b, {100, -5}, true},
                 {"both: B at P + lb against A at P + la", a, b, {95, 0}, false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        CuttablePin* pin = view->pins.at(i);
        EXPECT_EQ(pin->shapeA, cases[i].shapeA);
        EXPECT_EQ(pin->shapeB, cases[i].shapeB);
        EXPECT_EQ(pin->isAnchoredToScreen, cases[i].toScreen);
        const Vec2 anchor = view->levelOrigin + cases[i].anchor;
        EXPECT_NEAR(pin->anchorB.x, anchor.x, 0.01f);
        EXPECT_NEAR(pin->anchorB.y, anchor.y, 0.01f);
        // When two bodies are joined, the anchors belong to different points, here (-95, 0) and
        // (95, 0), so the A side is left to the local anchors checked after the loop.
        if (cases[i].toScreen) {
            EXPECT_NEAR(pin->anchorA.x, anchor.x, 0.01f) << "the screen side at the held point";
            EXPECT_NEAR(pin->anchorA.y, anchor.y, 0.01f);
        }
        // The exact type is compared because a cast to the base class would also accept the fixed
        // and motor pins.
        EXPECT_EQ(typeid(*pin), typeid(CuttablePin));
        EXPECT_FALSE(pin->isRagdollJoint);
        EXPECT_EQ(pin->openGLView, view->jointLayer);
        EXPECT_FALSE(pin->collideConnected);
        EXPECT_FALSE(pin->enableLimit);
        ASSERT_TRUE(pin->pinImage);
        // The pin shows the view's one pin picture; the colour comes from the theme through the
        // polygon.
        EXPECT_EQ(pin->pinImage.get(), view->pinTexture->renderTarget.get());
        EXPECT_TRUE(sameColour(pin->pinPolygon->color, theme->pinColor));
        ASSERT_EQ(pin->pinPolygon->vertices, view->pinShape->vertices) << "the template box's four vertices";
    }
    // Local anchors are measured from the body's own centre: -95 is 5 to the right of body 1 at
    // -100, and 95 is 5 to the left of body 2 at 100.
    EXPECT_EQ(view->pins.at(2)->localAnchorA, Vec2(5, 0));
    EXPECT_EQ(view->pins.at(2)->localAnchorB, Vec2(-5, 0));

    CuttablePin* fixedPin = view->pins.at(3);
    EXPECT_EQ(typeid(*fixedPin), typeid(FixedCuttablePin)) << "\"m\" with \"f\": a fixed pin, no motor";
    EXPECT_FALSE(fixedPin->enableMotor);
    // A fixed pin is told apart on screen by the cross picture.
    EXPECT_EQ(fixedPin->pinImage.get(), view->pinCrossTexture->renderTarget.get());

    auto* motor = dynamic_cast<MotorCuttablePin*>(view->pins.at(4));
    ASSERT_TRUE(motor);
    EXPECT_TRUE(motor->enableMotor);
    // "ms" gives the size of the speed and "mcw" its sign, so 2 becomes -2. The picture is
    // mirrored through scaleX to go with it.
    EXPECT_EQ(motor->motorSpeed, -2.0f);
    EXPECT_EQ(motor->maxMotorTorque, 50.0f);
    EXPECT_EQ(motor->pinPolygon->scaleX, -1.0f);
    EXPECT_EQ(motor->pinPolygon->vertices, view->motorPinShape->vertices);
    // Plain bodies are watched for rest by default, but these two are held by a motor pin and are
    // off the watch.
    EXPECT_FALSE(a->isWatchedForRest);
    EXPECT_FALSE(b->isWatchedForRest);
    // The settings on the pin object are not enough; the joint inside Box2D must have received
    // them too. The cast is unchecked and relies on the pin being a revolute joint.
    auto* revolute = static_cast<b2RevoluteJoint*>(motor->box2dJoint);
    ASSERT_TRUE(revolute);
    EXPECT_TRUE(revolute->IsMotorEnabled());
    EXPECT_EQ(revolute->GetMotorSpeed(), -2.0f);

    // The pin itself is still created and counted; it just has nothing to show.
    EXPECT_FALSE(view->pins.at(5)->pinImage) << "\"inv\": no picture";
}

TEST_F(ElementCreation, RopesMeasureTheirEndsAndTakeTheirColourPairAndEnds) {
    // The first rope's ends are at (-100, 0) and (100, 0). The second hangs from the screen at
    // (100, -100) in document coordinates and ends 100 below, at body 2. The third names no
    // existing body and the fourth has a point count of 0.
    load("{\"poly\": [" + square(1, -100, 0, "") + ", " + square(2, 100, 0, "") + "], \"pins\": ["
         R"({"t": 3, "sc": true, "ce": [0, 0], "pia": 1, "pib": 2, "la": [-100, 0], "lb": [100, 0], "rl": 20, "v": [1, 0, 0, 0], "i": 10},
            {"t": 3, "ce": [100, -100], "pia": -1, "pib": 2, "la": [0, 0], "lb": [0, 100], "v": [1, 0, 0, 0], "i": 11},
            {"t": 3, "ce": [0, 0], "pia": -1, "pib": 7, "v": [1, 0, 0, 0], "i": 12},
            {"t": 3, "ce": [0, 0], "pia": 1, "pib": 2, "v": [0, 0], "i": 13}]})");
    ASSERT_EQ(view->ropes.size(), 2u) << "none without a body at either end, none without a point";
    CuttableRope* cuttable = view->ropes.at(0);
    EXPECT_EQ(cuttable->shapeA, body(1));
    EXPECT_EQ(cuttable->shapeB, body(2));
    EXPECT_TRUE(cuttable->isCuttable);
    // Bodies tied by a rope still collide with each other, whereas those joined by a pin do not.
    EXPECT_TRUE(cuttable->collideConnected);
    EXPECT_FLOAT_EQ(cuttable->maxLength, 200.0f + 20.0f) << "the ends' distance + \"rl\"";
    CuttableRope* fixedRope = view->ropes.at(1);
    // As with pins, the screen takes the place of the missing body A.
    EXPECT_EQ(fixedRope->shapeA, view->screenRect.get());
    EXPECT_FALSE(fixedRope->isCuttable);
    // This rope has no "rl", so its length is the distance between its ends and nothing more.
    EXPECT_FLOAT_EQ(fixedRope->maxLength, 100.0f);
    struct Pair {
        CuttableRope* rope;
        Utils::ColorManagerColor first, second;
    } pairs[] = {{cuttable, theme->cuttableRopeColor, theme->cuttableRopeShadeColor},
                 {fixedRope, theme->ropeColor, theme->ropeShadeColor}};
    for (const Pair& p : pairs) {
        CuttableRopeRepresentation* chain = p.rope->representation.get();
        ASSERT_TRUE(chain);
        // Two links are needed to see both colours of the pair.
        ASSERT_GE(chain->lines.size(), 2u);
        EXPECT_TRUE(sameColour(chain->lines[0]->rectangle->color, p.first));
        EXPECT_TRUE(sameColour(chain->lines[1]->rectangle->color, p.second));
        // The rope's end pieces take the pin colour, not either of the rope's own colours.
        for (Shapes::Polygon* end : {chain->endShapeA.get(), chain->endShapeB.get()}) {
            EXPECT_EQ(end->vertices, view->ropeEndShape->vertices) << "the template box's four vertices";
            EXPECT_EQ(end->vertices.size(), 4u);
            EXPECT_TRUE(sameColour(end->color, theme->pinColor));
        }
        EXPECT_EQ(chain->endPicture.get(), view->ropeEndTexture->renderTarget.get());
    }
}

TEST_F(ElementCreation, APathOfThreePointsGoesThereAndBackOrJumpsBack) {
    // The three paths' shape is the same where it matters: right by 30, then 40 along y, which is
    // upward in the view. "at" 0 returns along the way it came and "at" 1 does not.
    load("{\"poly\": [" + square(1, -100, 0, "") + ", " + square(2, 100, 0, "") + ", " + square(3, 0, 100, "") +
         "], \"pins\": ["
         R"({"t": 5, "pia": 1, "pib": 3, "at": 0, "as": 60, "v": [3, 0, 0, 0, 30, 0, 30, -40], "i": 10},
            {"t": 5, "pia": 2, "pib": -1, "at": 1, "as": 30, "v": [3, 0, 0, 0, 30, 0, 30, -40], "i": 11},
            {"t": 5, "pia": -1, "pib": 9, "v": [2, 0, 0, 0, 1, 0], "i": 12},
            {"t": 5, "pia": 3, "pib": -1, "v": [1, 0, 0, 0], "i": 13}]})");
    // Bodies 1 and 3 move by the first path and body 2 by the second; the third path names no body
    // of this level.
    ASSERT_EQ(view->kinematicAnimations.size(), 3u);
    CuttableComposedShape* there = body(1);
    CuttableComposedShape* jumping = body(2);
    ASSERT_TRUE(there && jumping && body(3));
    ASSERT_TRUE(there->kinematicAnimation && jumping->kinematicAnimation);
    // Waypoints are steps from the previous point, not positions: (30, 0) then (0, 40), followed
    // by the same steps negated in reverse order. They add up to zero, so the body ends where it
    // began.
    EXPECT_EQ(there->kinematicAnimation->waypoints,
              (std::vector<Vec2>{{0, 0}, {30, 0}, {0, 40}, {0, -40}, {-30, 0}}));
    // Without the return steps the sum is (30, 40), and the body has to jump back to start again.
    EXPECT_EQ(jumping->kinematicAnimation->waypoints, (std::vector<Vec2>{{0, 0}, {30, 0}, {0, 40}}));
    // Body 3 is also named by the last path, which has a single point, yet it keeps the five
    // waypoints of the first.
    EXPECT_EQ(body(3)->kinematicAnimation->waypoints.size(), 5u) << "both sides of a link move";
    for (CuttableComposedShape* b : {there, jumping, body(3)}) {
        EXPECT_EQ(b->body->GetType(), b2_kinematicBody) << "a moved body is kinematic";
        EXPECT_FALSE(b->isWatchedForRest);
    }
    // "as" level points a second: 60 → 1 point a frame once started.
    EXPECT_FLOAT_EQ(there->kinematicAnimation->speed, 60.0f / view->world->ratio);
    const Vec2 start = there->position;
    // The first of the 21 frames does not move the body, and the other 20 move it one point each.
    // That is still inside the first leg of 30, so y has not changed.
    step(21);
    EXPECT_NEAR(there->position.x - start.x, 20.0f, 0.01f);
    EXPECT_NEAR(there->position.y - start.y, 0.0f, 0.01f);
}

TEST_F(ElementCreation, ASwitchIsAButtonFourTenthsOfItsLengthThickRoundedUp) {
    load(R"({"switches": [{"t": 6, "ce": [0, 0], "v": [2, 0, -5, 0, 5, 0], "i": 0, "swci": 0},
                          {"t": 6, "ce": [0, 100], "v": [2, 0, 0, 0, 11, 0], "i": 1, "swci": 0}]})");
    ASSERT_EQ(view->switches.size(), 2u);
    Switch* ten = view->switches.at(0);
    Switch* eleven = view->switches.at(1);
    // Four tenths of 10 is exactly 4, so nothing is rounded; the length of 11 gives 4.4 and shows
    // the rounding.
    EXPECT_EQ(ten->normalTexture->size, eng::Size(10, 4));
    EXPECT_EQ(eleven->normalTexture->size, eng::Size(11, 5)) << "ceil(4.4)";
    EXPECT_EQ(eleven->flippedTexture->size, eng::Size(11, 5));
    // The document's line is the bottom edge, and the thickness is added above it.
    EXPECT_EQ(ten->vertices, (std::vector<Vec2>{{-5, 0}, {5, 0}, {5, 4}, {-5, 4}}));
    // Both looks share one polygon, so flipping changes the picture and not the place.
    EXPECT_EQ(ten->normalTexture->polygon, ten->flippedTexture->polygon);
    // The polygon sits at the middle of the button, half its thickness above the line: 4 / 2 = 2.
    // For the other, the line's middle is 5.5 across, and its height is -100 + 5 / 2 = -97.5.
    EXPECT_EQ(ten->normalTexture->polygon->position, view->levelOrigin + Vec2(0, 2));
    EXPECT_EQ(eleven->normalTexture->polygon->position, view->levelOrigin + Vec2(5.5f, -97.5f));
    EXPECT_TRUE(ten->drawnByOwner);
    EXPECT_EQ(ten->element.get(), view->elements.at(0));
    EXPECT_EQ(ten->body->GetType(), b2_staticBody);
    // A sensor reports contacts without pushing back, so bodies pass through the button while
    // touching it.
    EXPECT_TRUE(ten->body->GetFixtureList()->IsSensor());
    EXPECT_EQ(ten->body->GetFixtureList()->GetFilterData().groupIndex, 6);
    // The level contains no movable body, so the switches alone are enough to make this false.
    EXPECT_FALSE(view->allElementsFixed);
    EXPECT_FALSE(view->drawableShapes.contains(ten)) << "drawn by the frame loop with the switches";
    // Flipping goes one way: the state is set, not toggled, so repeated contacts cannot undo it.
    ten->flipSwitch();
    EXPECT_TRUE(ten->isFlipped);
    ten->flipSwitch();
    EXPECT_TRUE(ten->isFlipped) << "a second flip changes nothing";
}

TEST_F(ElementCreation, AnElementSeesOnlyTheBodiesBuiltBeforeIt) {
    // The same rope first among the switches, before the body, and again among the pins.
    const std::string rope = R"({"t": 3, "ce": [0, 0], "pia": -1, "pib": 1, "lb": [0, 0], "v": [1, 0, 0, 0], "i": 5})";
    // When the rope is read, body 1 does not exist yet, and the rope is dropped instead of being
    // tried again later.
    load("{\"switches\": [" + rope + "], \"poly\": [" + square(1, 0, 0, "") + "]}");
    EXPECT_TRUE(view->ropes.empty());
    // The same rope text now follows the body, so the difference in outcome comes from the order
    // alone.
    load("{\"poly\": [" + square(1, 0, 0, "") + "], \"pins\": [" + rope + "]}");
    EXPECT_EQ(view->ropes.size(), 1u);
}

}  // namespace
