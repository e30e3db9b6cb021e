// Character elements: which character each flag set builds (by their precedence), the level state
// they set, their size and place from the first polygon, the guards, and ropes that hang on a
// character's head or torso.
#include "CharacterFixture.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/Sprite.h"
#include "play/elements/CuttableRope.h"

#include <string>

namespace {

using namespace character_test;

// A type-0 element 80 high centred on the level origin, with the given flags.
std::string character(const std::string& flags, int index = 7) {
    // The flags are spliced in as bare JSON members, so they need no leading or trailing comma.
    // The two points at y −40 and 40 make the height 80 and lie evenly about the centre.
    return R"({"t": 0, )" + flags + R"(, "ce": [0, 0], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": )" +
           std::to_string(index) + "}";
}
// Several elements go into one string joined by ", ". Without pins the array stays empty, so the
// level holds polygons alone.
std::string level(const std::string& poly, const std::string& pins = "") {
    return R"({"poly": [)" + poly + R"(], "pins": [)" + pins + "]}";
}

// Rows with two flags set them against each other, and the built figure tells which one wins: "by"
// over "kis", "kis" over "ki", "ki" over "vi", "vi" over "hs". "sc" is no rival but changes the
// figure: it adds a body to the throwing hero and disarms an enemy.
TEST_F(Characters, TheCharacterFlagsBuildByTheirPrecedence) {
    CharacterTheme armedSkin;
    enum class Hero { None, Sword, Throwing };
    struct Case {
        const char* flags;
        Hero hero;
        bool heroBody;
        int victims;
        bool hostage, armed, mirrored;
        CharacterTheme* skin;
        bool alternative;  // the theme has a second figure for armed enemies
    } cases[] = {
        {R"("by": true, "kis": true)", Hero::None, false, 0, false, false, false, nullptr, false},
        {R"("kis": true, "ki": true)", Hero::Throwing, false, 0, false, false, false, nullptr, false},
        {R"("kis": true, "sc": true)", Hero::Throwing, true, 1, true, false, false, &hero, false},
        {R"("ki": true, "vi": true)", Hero::Sword, false, 0, false, false, false, nullptr, false},
        {R"("vi": true)", Hero::None, false, 1, false, true, false, &enemy, false},
        {R"("vi": true, "rh": true)", Hero::None, false, 1, false, true, true, &enemy, false},
        {R"("vi": true)", Hero::None, false, 1, false, true, false, &armedSkin, true},
        {R"("vi": true, "sc": true)", Hero::None, false, 1, false, false, false, &enemy, true},
        {R"("vi": true, "hs": true)", Hero::None, false, 1, false, true, false, &enemy, false},
        {R"("hs": true)", Hero::None, false, 1, true, false, false, &hostage, false},
    };
    // Each row loads into the same view, so a row also shows that nothing stays from the one
    // before: the third row makes a hostage level, and the fourth must read false and 0 required
    // hostages again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // This must come before the load, which picks the skin while it builds. Setting it on each
        // row, null included, keeps one row's second figure out of the next.
        theme->alternativeCharacter = c.alternative ? &armedSkin : nullptr;
        load(level(character(c.flags)));
        GameView& v = *view;
        EXPECT_EQ(v.hero != nullptr, c.hero != Hero::None);
        if (v.hero) {
            // The two heroes are told apart by what they hold: the throwing one has a weapon and
            // no sword textures, the sword one has two textures and no weapon.
            EXPECT_EQ(v.hero->weapon != nullptr, c.hero == Hero::Throwing);
            EXPECT_EQ(v.hero->swordTextures.size(), c.hero == Hero::Sword ? 2u : 0u);
        }
        EXPECT_EQ(v.heroBody != nullptr, c.heroBody);
        // This stops the test before at(0) below could read an empty list.
        ASSERT_EQ(v.victims.size(), static_cast<size_t>(c.victims));
        EXPECT_EQ(v.hostageLevel, c.hostage);
        EXPECT_EQ(v.requiredHostages, c.hostage ? 1 : 0);
        // A hero alone leaves the level counted as fixed; a single ragdoll, the hero's own body
        // included, is enough to make it loose.
        EXPECT_EQ(v.allElementsFixed, c.victims == 0);
        if (c.victims == 0) continue;
        Victim* victim = v.victims.at(0);
        EXPECT_EQ(victim->characterTheme, c.skin);
        EXPECT_EQ(victim->hostage, c.hostage);
        // Armed and cuttable are opposites. A plain "vi" is armed, while "sc" or being a hostage
        // makes the character cuttable.
        EXPECT_EQ(victim->isCuttable, !c.armed);
        EXPECT_EQ(victim->mirrored, c.mirrored);
        // The hero's body is in the level from the start but stays hidden until it is killed,
        // unlike an enemy or a hostage.
        EXPECT_EQ(victim->hiddenUntilKilled, c.heroBody);
        EXPECT_EQ(victim->parts.size(), 12u);
        if (c.heroBody) {
            EXPECT_EQ(v.heroBody.get(), victim);
        } else {
            EXPECT_EQ(victim->elementIndex, 7);
            EXPECT_EQ(v.findVictimWithIndex(7), victim);
        }
    }
    // The last row's level still holds character 7, so these look through a filled list and must
    // come back with null: −1 is no character's index, and 8 is one past the one present.
    EXPECT_EQ(view->findVictimWithIndex(-1), nullptr);
    EXPECT_EQ(view->findVictimWithIndex(8), nullptr);
}

TEST_F(Characters, TheBackgroundFlagOnlyPlacesTheBackgroundAndASwordHeroSetsTheRequestedHeight) {
    load(level(
        R"({"t": 0, "by": true, "kis": true, "ce": [0, 100], "p": [[0, 30, 0, 90]], "v": [0, 0], "i": 1})"));
    ASSERT_TRUE(view->backgroundSprite);
    // P.y + q0.y + H ÷ 2 with y negated: 285 − 100 − 30 + 285.
    EXPECT_EQ(view->backgroundSprite->position(), Vec2(220, 440));
    // The element has "kis" set too, yet the background flag ends its building there, so neither a
    // hero nor a ragdoll comes of it.
    EXPECT_FALSE(view->hero);
    EXPECT_TRUE(view->victims.empty());

    // The height is the distance between the two points, 61.5 + 61.5 = 123, which floats hold
    // exactly, so the checks need no tolerance.
    load(level(R"({"t": 0, "ki": true, "ce": [0, 0], "p": [[0, -61.5, 0, 61.5]], "v": [0, 0], "i": 1})"));
    EXPECT_EQ(view->requestedHeroHeight, 123.0f);
    EXPECT_EQ(view->heroHeight, 123.0f) << "the dash picture is drawn for it";
}

using CharactersTall = CharactersOf<320, 568>;

TEST_F(CharactersTall, ACharacterStandsOnItsTwoPointsAtTheLevelScale) {
    // y negated: the points (5, 30) and (5, −50) from the element's centre (10, −20).
    load(level(R"({"t": 0, "hs": true, "ce": [10, 20], "p": [[5, -30, 5, 50]], "v": [0, 0], "i": 3})"));
    const float fs = GameView::finalScale;
    // The narrow view sets the scale: 320 / 440 ≈ 0.727, while the height alone would allow 568 /
    // 570.
    ASSERT_NEAR(fs, 320.0f / 440.0f, 1e-6);
    ASSERT_EQ(view->victims.size(), 1u);
    Victim* v = view->victims.at(0);
    // The scale is 0.45 of the height in view points: 0.45 × 80 × 0.727 ≈ 26.2. The area below
    // divides the level scale out again, giving 36 / 40 = 0.9 whatever the view's size.
    EXPECT_FLOAT_EQ(v->characterScale, 0.45f * 80.0f * fs);
    EXPECT_FLOAT_EQ(v->relativeArea, v->characterScale / (40.0f * fs));
    EXPECT_FLOAT_EQ(v->limitBottom, -160.0f * fs);
    // The head's top at the higher point, the soles at the lower one.
    const Vec2 centre(15, -30);
    KillablePart* head = v->parts[kHead];
    // The position is converted to level points, but the box is still measured in view points, so
    // half its height must be divided by the scale before the two are added. The expected top is
    // −30 + 40 = 10.
    const float top = levelPoint(head->position).y + 0.5f * head->containingBox().size.height / fs;
    EXPECT_NEAR(top, centre.y + 40.0f, 1e-3);
    EXPECT_NEAR(levelPoint(head->position).x, centre.x, 1e-3);
    KillablePart* foot = v->parts[kLeftBottomLeg];
    // The soles are the lower edge of the lower leg's box, expected at −30 − 40 = −70, which is
    // the lower point (5, −50) moved by the centre's −20.
    const float soles = levelPoint(foot->position).y - 0.5f * foot->containingBox().size.height / fs;
    EXPECT_NEAR(soles, centre.y - 40.0f, 1e-3);
}

// The three elements fail in different ways: no polygon at all, a polygon of one point, and two
// points at the same y, which are 30 apart sideways but give a height of 0.
TEST_F(Characters, ACharacterWithoutTwoPointsOrHeightIsLeftOutWithOneLine) {
    struct Case {
        const char* element;
        const char* says;
    } cases[] = {
        {R"({"t": 0, "vi": true, "ce": [0, 0], "v": [0, 0], "i": 4})",
         "GameView: element 4: a character needs a first polygon of two points; left out"},
        {R"({"t": 0, "kis": true, "ce": [0, 0], "p": [[0, 40]], "v": [0, 0], "i": 4})",
         "GameView: element 4: a character needs a first polygon of two points; left out"},
        {R"({"t": 0, "hs": true, "ce": [0, 0], "p": [[0, 40, 30, 40]], "v": [0, 0], "i": 4})",
         "GameView: element 4: a character too small for Box2D's boxes; left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The log is emptied before each load, so the count of one below belongs to this element
        // alone.
        logs().clear();
        // A sound character with index 5 follows the bad one, to show that leaving one out does
        // not stop the elements after it.
        load(level(std::string(c.element) + ", " + character(R"("vi": true, "sc": true)", 5)));
        EXPECT_EQ(logs().count("GameView: element 4"), 1u);
        EXPECT_TRUE(logs().contains(c.says));
        EXPECT_FALSE(view->hero);
        ASSERT_EQ(view->victims.size(), 1u) << "the rest of the level builds";
        EXPECT_EQ(view->victims.at(0)->elementIndex, 5);
        // The third element carries "hs"; since it is left out, it must not turn the level into a
        // hostage level either.
        EXPECT_EQ(view->hostageLevel, false);
    }
}

// Only a "bpt" of 1 picks the head. An absent value, 0 and 2 all fall to the torso.
TEST_F(Characters, ARopeEndOnACharacterHangsOnTheCentreOfItsHeadOrTorso) {
    struct Case {
        const char* bodyPart;  // the rope's "bpt", or none
        Part part;
    } cases[] = {{R"(, "bpt": 1)", kHead}, {"", kBody}, {R"(, "bpt": 0)", kBody}, {R"(, "bpt": 2)", kBody}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyPart);
        // The rope holds the enemy (element 1) at end B, from the screen 150 above the level centre;
        // "lb" would put that end elsewhere, but a character's end takes its part's centre.
        load(level(
            character(R"("vi": true, "sc": true)", 1),
            std::string(R"({"t": 3, "ce": [0, -150], "pia": -1, "pib": 1, "la": [0, 0], "lb": [30, -20])") +
                c.bodyPart + R"(, "rl": 5, "v": [1, 0, 0, 0], "i": 2})"));
        ASSERT_EQ(view->ropes.size(), 1u);
        CuttableRope* rope = view->ropes.at(0);
        ASSERT_EQ(view->victims.size(), 1u);
        KillablePart* part = view->victims.at(0)->parts[c.part];
        EXPECT_EQ(rope->shapeB, part);
        // An index of −1 names no element; that end is tied to the screen's own shape.
        EXPECT_EQ(rope->shapeA, view->screenRect.get());
        EXPECT_EQ(rope->localAnchorB, Vec2(0, 0));
        const Vec2 end = levelPoint(part->position);
        // The rope's length is the straight distance between its ends plus the slack "rl" of 5. It
        // is measured to the part's centre, so an "lb" that was still in use would show up here as
        // well.
        EXPECT_NEAR(rope->maxLength, Utils::distanceBetweenPoints(Vec2(0, 150), end) + 5.0f, 1e-3);
    }

    // Two characters on one rope: each end on its own character's part.
    load(level(
        character(R"("vi": true, "sc": true)", 1) + ", " +
            R"({"t": 0, "hs": true, "ce": [100, 0], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 2})",
        R"({"t": 3, "ce": [50, 0], "pia": 1, "pib": 2, "bpt": 1, "la": [0, 0], "lb": [0, 0], "v": [1, 0, 0, 0], "i": 3})"));
    ASSERT_EQ(view->ropes.size(), 1u);
    ASSERT_EQ(view->victims.size(), 2u);
    // The one "bpt" serves both ends: each rope end takes the head of its own character.
    EXPECT_EQ(view->ropes.at(0)->shapeA, view->victims.at(0)->parts[kHead]);
    EXPECT_EQ(view->ropes.at(0)->shapeB, view->victims.at(1)->parts[kHead]);

    // Pins never hold characters: a pin naming one finds no body there.
    logs().clear();
    load(level(
        character(R"("vi": true, "sc": true)", 1),
        R"({"t": 2, "ce": [0, -150], "pia": -1, "pib": 1, "la": [0, 0], "lb": [0, 0], "v": [1, 0, 0, 0], "i": 2})"));
    // Twelve parts are held together by eleven joints, so a twelfth pin would be the level's own.
    EXPECT_EQ(view->pins.size(), 11u) << "only the ragdoll's own pins";
    for (CuttablePin* pin : view->pins) EXPECT_TRUE(pin->isRagdollJoint);
}

}  // namespace
