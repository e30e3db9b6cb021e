/*
 * Checks the standing and attacking poses a character theme draws, both as sprite trees and as
 * rendered pixels. The standing pose is one flat list of sprites in paint order, so its tests
 * index that list, compare each sprite's image rectangle and then sample a frame. The attacking
 * pose is a tree of jointed parts inside its own context; a helper draws it, sorts the sprites
 * into named parts and records the paint order for the tests to compare. Standing mirrors by
 * swapping limb columns, attacking by flipping the whole context.
 */
#include "DrawingFixture.h"

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

#include <map>

namespace {

using drawing_fixture::CharacterDrawing;
using drawing_fixture::grown;
using drawing_fixture::sameRect;

// Tests compare the returned pointer with a sprite's texture, so they rely on the cache answering
// the same texture for a repeated name.
eng::Texture* pictureTexture(const std::string& name) {
    return eng::Director::instance()->textureCache()->addImage(name);
}

TEST_F(CharacterDrawing, StandingPartsInTheirRectanglesAndOrder) {
    struct Case {
        bool mirrored;
        float frontArmX, backArmX, frontLegX, backLegX;
    };
    // Transparent margin around each part's content. A sprite covers content plus margin, so every
    // expected rectangle is the content rectangle grown by this amount.
    const float m = 10.0f;
    // The figure is a column 54 wide, so a 10.8 wide limb at x mirrors to 43.2 − x: the front arm
    // goes from 0 to 43.2 and the front leg from 13.5 to 29.7. The body, 43.2 wide at 5.4, is
    // centred and stays put.
    for (const Case& c : {Case{false, 0.0f, 43.2f, 13.5f, 29.7f}, Case{true, 43.2f, 0.0f, 29.7f, 13.5f}}) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "not mirrored");
        Utils::UCGContext* context = makeContext();
        theme_.drawStandingInContext(context, eng::Vec2(0, 0), c.mirrored, true, "");
        const auto drawn = sprites(context);
        // Asserted rather than expected, because the fixed indices up to 10 below would run past a
        // shorter list.
        ASSERT_EQ(drawn.size(), 11u);
        // Paint order with y down: back forearm and back arm, back lower leg and back leg, front
        // lower leg and front leg, then the body. The lower piece of each limb comes first so that
        // the upper one covers the joint. Head, weapon, front forearm and front arm follow at 7 to
        // 10.
        const std::vector<eng::Rect> expected = {
            grown({c.backArmX, 57.2436f, 10.8f, 24}, m), grown({c.backArmX, 33.2436f, 10.8f, 24}, m),
            grown({c.backLegX, 99, 10.8f, 21}, m),       grown({c.backLegX, 78, 10.8f, 21}, m),
            grown({c.frontLegX, 99, 10.8f, 21}, m),      grown({c.frontLegX, 78, 10.8f, 21}, m),
            grown({5.4f, 30.888f, 43.2f, 47.112f}, m),
        };
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(sameRect(imageRect(context, drawn[i]), expected[i])) << "part " << i;
        }
        EXPECT_EQ(drawn[7]->texture(), pictureTexture(theme_.headPicture));
        EXPECT_TRUE(sameRect(imageRect(context, drawn[9]), grown({c.frontArmX, 57.2436f, 10.8f, 24}, m)));
        EXPECT_TRUE(sameRect(imageRect(context, drawn[10]), grown({c.frontArmX, 33.2436f, 10.8f, 24}, m)));
        // Back limbs from the shaded texture, front limbs and body from the plain one.
        EXPECT_EQ(drawn[0]->texture(), theme_.shadedBodyTexture->texture());
        EXPECT_EQ(drawn[3]->texture(), theme_.shadedBodyTexture->texture());
        EXPECT_EQ(drawn[5]->texture(), theme_.bodyTexture->texture());
        EXPECT_EQ(drawn[10]->texture(), theme_.bodyTexture->texture());

        // The weapon hangs from the front forearm, half an arm width above its lower end (y up).
        eng::Sprite* weapon = drawn[8];
        EXPECT_EQ(weapon->texture(), pictureTexture(theme_.weaponPicture));
        EXPECT_EQ(weapon->contentSize(), eng::Size(38, 114));
        EXPECT_FLOAT_EQ(weapon->rotation(), c.mirrored ? -90.0f : 90.0f);
        EXPECT_FLOAT_EQ(weapon->scaleX(), c.mirrored ? -1.0f : 1.0f);
        // The grip point lies 19 up the 114 long picture, which is half its width of 38.
        EXPECT_FLOAT_EQ(weapon->anchorPoint().y, 19.0f / 114.0f);
        EXPECT_NEAR(weapon->position().x, c.frontArmX + 5.4f, 1e-4f);
        // Sprite positions count y upwards in a context 240 high while the rectangles count
        // downwards: the forearm ends at 81.2436, so the hand is at 240 − 81.2436 + 5.4 =
        // 164.1564.
        EXPECT_NEAR(weapon->position().y, 240.0f - (57.2436f + 24.0f) + 5.4f, 1e-3f);
        EXPECT_EQ(weapon->parent(), context->getDrawable());
        scene()->removeAllChildren();
    }
}

// A name passed by the caller wins over the theme's weapon, and an empty name falls back to it.
// There is no weapon sprite when both names are empty, or when weapons are switched off even
// though a name is given.
TEST_F(CharacterDrawing, StandingWeaponChoice) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("other_weapon.png"), 10, 30, {0, 0, 0, 255}));
    struct Case {
        bool withWeapon;
        const char* weapon;
        const char* themeWeapon;
        const char* shown;  // null: no weapon sprite
    };
    for (const Case& c :
         {Case{true, "", "fixture_weapon.png", "fixture_weapon.png"},
          Case{true, "other_weapon.png", "fixture_weapon.png", "other_weapon.png"},
          Case{false, "other_weapon.png", "fixture_weapon.png", nullptr}, Case{true, "", "", nullptr}}) {
        SCOPED_TRACE(std::string(c.weapon) + " / " + c.themeWeapon);
        theme_.weaponPicture = c.themeWeapon;
        Utils::UCGContext* context = makeContext();
        theme_.drawStandingInContext(context, eng::Vec2(0, 0), false, c.withWeapon, c.weapon);
        const auto drawn = sprites(context);
        // The weapon is the one optional sprite: ten parts without it, eleven with it, inserted at
        // index 8 between the head and the front arm.
        ASSERT_EQ(drawn.size(), c.shown ? 11u : 10u);
        if (c.shown) {
            EXPECT_EQ(drawn[8]->texture(), pictureTexture(c.shown));
        }
        scene()->removeAllChildren();
    }
}

// With the flag off, the front leg pair moves from before the body to after the head. The body
// therefore slides from index 6 to 4 and the head from 7 to 5, while the back limbs keep 0 to 3.
TEST_F(CharacterDrawing, FrontLegsOverTheBodyWhenTheBodyIsNotOverThem) {
    theme_.bodyOverFrontLeg = false;
    Utils::UCGContext* context = makeContext();
    theme_.drawStandingInContext(context, eng::Vec2(0, 0), false, false, "");
    const auto drawn = sprites(context);
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(drawn[4]->textureRect().origin, theme_.bodyOrigin);
    EXPECT_EQ(drawn[5]->texture(), pictureTexture(theme_.headPicture));
    EXPECT_EQ(drawn[6]->textureRect().origin, theme_.frontBottomLegOrigin);
    EXPECT_EQ(drawn[7]->textureRect().origin, theme_.frontLegOrigin);
}

TEST_F(CharacterDrawing, StandingFiguresRendered) {
    Utils::UCGContext* context = makeContext();
    theme_.drawStandingInContext(context, eng::Vec2(40, 60), false, true, "");
    theme_.drawStandingInContext(context, eng::Vec2(180, 60), true, true, "");
    step();
    dumpFrame("character_standing");
    // Hands at image y 60 + 57.2436 + 24 − 5.4; unmirrored the blade points right from the left
    // hand and the grip sticks out to its left; mirrored the other way round.
    const float handY = 60.0f + 57.2436f + 24.0f - 5.4f;
    // The unmirrored hand is at x 40 + 5.4 = 45.4, so the weapon runs from 26.4 (19 behind the
    // hand) to 140.4 (95 ahead). The mirrored hand is at 180 + 43.2 + 5.4 = 228.6 and its weapon
    // spans 133.6 to 247.6. The blades overlap between 133.6 and 140.4, so 125 and 145 are chosen
    // outside that stretch to test one weapon each.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(125, handY), drawing_fixture::kWeapon));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(33, handY), drawing_fixture::kWeaponGrip));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(145, handY), drawing_fixture::kWeapon));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(240, handY), drawing_fixture::kWeaponGrip));
    // The weapon lies over the body; the front arm over the weapon's end.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(75, handY), drawing_fixture::kWeapon));
    // The front forearm covers x 40 to 50.8 and image y 117.2 to 141.2, so this point is inside
    // it.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(45, handY - 8), region("front forearm").color));
    // Legs reach the column's foot: front lower leg left, back lower leg right (unmirrored).
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(40 + 19, 60 + 115), region("front lower leg").color));
    // The right leg column covers 29.7 to 40.5 from the figure's left edge, and the lower legs
    // cover 99 to 120 from its top.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(40 + 35, 60 + 115), region("back lower leg").color));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(180 + 19, 60 + 115), region("back lower leg").color));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(180 + 35, 60 + 115), region("front lower leg").color));
    // The feet end at 120, so two points lower only the black background may show.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(40 + 27, 60 + 122), {0, 0, 0, 255}));
}

// The attacking figure's sprites by what they show: their texture rectangle's origin, or the
// picture for the head.
struct Figure {
    // Stays null when the drawing added no child context; the parts are then empty too.
    Utils::UCGContext* context = nullptr;
    // Keyed by the names used in build. Weapons are kept out, so a complete figure has ten entries
    // however many weapons it holds.
    std::map<std::string, eng::Sprite*> parts;
    std::vector<eng::Sprite*> weapons;
};

class AttackingPose : public CharacterDrawing {
  protected:
    // Draws into a fresh parent context, finds the figure's own context among the children and
    // walks it in draw order. Every sprite is appended to order_, but only recognised ones get a
    // name.
    Figure build(bool mirrored, const std::vector<std::string>& weapons, eng::Vec2 at = eng::Vec2(160, 120)) {
        Figure figure;
        Utils::UCGContext* parent = makeContext();
        figure.weapons = theme_.drawAttackingInContext(parent, at, mirrored, weapons);
        for (eng::Node* child : parent->children()) {
            if (auto* context = dynamic_cast<Utils::UCGContext*>(child)) figure.context = context;
        }
        if (!figure.context) return figure;
        const std::map<std::string, eng::Vec2> origins = {
            {"body", theme_.bodyOrigin},
            {"front arm", theme_.frontArmOrigin},
            {"front forearm", theme_.frontForeArmOrigin},
            {"front leg", theme_.frontLegOrigin},
            {"front lower leg", theme_.frontBottomLegOrigin},
            {"back arm", theme_.backArmOrigin},
            {"back forearm", theme_.backForeArmOrigin},
            {"back leg", theme_.backLegOrigin},
            {"back lower leg", theme_.backBottomLegOrigin},
        };
        eng::Node::forEachInDrawOrder(figure.context, [&](eng::Node* node) {
            auto* sprite = dynamic_cast<eng::Sprite*>(node);
            if (!sprite) return;
            order_.push_back(sprite);
            // The attacking pose takes its back limbs from the plain texture as well. A limb cut
            // from the shaded one would not be named here, and the tests that expect ten parts
            // would fail.
            if (sprite->texture() == theme_.bodyTexture->texture()) {
                for (const auto& entry : origins) {
                    // The template origins must differ from one another, since the origin alone
                    // tells the parts apart.
                    if (sprite->textureRect().origin == entry.second) figure.parts[entry.first] = sprite;
                }
            } else if (sprite->texture() == pictureTexture(theme_.headPicture)) {
                figure.parts["head"] = sprite;
            }
        });
        return figure;
    }

    // Sprites in paint order, weapons included. Each build appends to it, so a test that builds
    // twice must clear it in between.
    std::vector<eng::Sprite*> order_;
};

TEST_F(AttackingPose, FigureIsCentredInASquareTwiceItsHeight) {
    const Figure figure = build(false, {"", "other.png"});
    ASSERT_NE(figure.context, nullptr);
    EXPECT_EQ(figure.context->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(figure.context->position(), eng::Vec2(160, 120));
    // The figure is 120 high, and twice that leaves room around the centre for limbs and weapons
    // turned outwards.
    EXPECT_EQ(figure.context->contentSize(), eng::Size(240, 240));
    EXPECT_FLOAT_EQ(figure.context->scaleX(), 1.0f);
    ASSERT_EQ(figure.parts.size(), 10u);
    const eng::Sprite* body = figure.parts.at("body");
    EXPECT_EQ(body->parent(), figure.context->getDrawable());
    EXPECT_EQ(body->position(), eng::Vec2(120, 120));
    EXPECT_FLOAT_EQ(body->rotation(), 10.0f);
}

// Positions are in the parent sprite's own space, y up, with the margin included. Rotations are
// relative to the parent and add up: the front forearm ends at 10 − 25 − 25 = −40 degrees.
TEST_F(AttackingPose, LimbsHangFromTheirJoints) {
    const Figure figure = build(false, {""});
    ASSERT_EQ(figure.parts.size(), 10u);
    // Body region 63.2 × 67.112 (centre 31.6, 33.556); arm region 30.8 × 44; leg region 30.8 × 41.
    struct Joint {
        const char* part;
        const char* parent;
        int z;
        float rotation;
        eng::Vec2 at;
    };
    const float cx = 31.6f, cy = 33.556f;
    // The joint {15.4, 10} is the middle of a 30.8 wide limb, at the lower end of its content just
    // above the margin. The front arm hangs at 31.6 − 21.6 = 10, the left edge of the body's
    // content, and the head at 33.556 + 23.556 = 57.112, its top edge.
    const std::vector<Joint> joints = {
        {"front arm", "body", 1, -25, {cx - 21.6f, cy + 0.45f * 47.112f}},
        {"front forearm", "front arm", -1, -25, {15.4f, 10}},
        {"front leg", "body", -1, -20, {cx - 5.4f - 2.7f, cy - 0.48f * 47.112f}},
        {"front lower leg", "front leg", 0, 30, {15.4f, 10}},
        {"back arm", "body", 0, -10, {cx + 0.45f * 43.2f, cy + 0.45f * 47.112f}},
        {"back forearm", "back arm", 0, 70, {15.4f, 10}},
        {"back leg", "body", -1, -50, {cx + 5.4f + 2.7f, cy - 0.45f * 47.112f}},
        {"back lower leg", "back leg", 0, 90, {15.4f, 10}},
        {"head", "body", 0, 0, {cx, cy + 23.556f}},
    };
    for (const Joint& j : joints) {
        SCOPED_TRACE(j.part);
        const eng::Sprite* part = figure.parts.at(j.part);
        EXPECT_EQ(part->parent(), figure.parts.at(j.parent));
        EXPECT_EQ(part->localZOrder(), j.z);
        EXPECT_FLOAT_EQ(part->rotation(), j.rotation);
        EXPECT_NEAR(part->position().x, j.at.x, 1e-4f);
        EXPECT_NEAR(part->position().y, j.at.y, 1e-4f);
    }
    // Limbs are hung by the top end of their content, the head by the bottom of its picture.
    EXPECT_FLOAT_EQ(figure.parts.at("front forearm")->anchorPoint().y, 34.0f / 44.0f);
    EXPECT_FLOAT_EQ(figure.parts.at("back lower leg")->anchorPoint().y, 31.0f / 41.0f);
    EXPECT_EQ(figure.parts.at("back lower leg")->contentSize(), eng::Size(30.8f, 41.0f));
    EXPECT_EQ(figure.parts.at("head")->contentSize(), eng::Size(48.08f, 50.888f));
    EXPECT_FLOAT_EQ(figure.parts.at("head")->anchorPoint().y, 10.0f / 50.888f);
}

TEST_F(AttackingPose, WeaponsInTheFrontHandInNameOrder) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("other.png"), 10, 30, {0, 0, 0, 255}));
    // The returned sprites follow the order of the names, and an empty name stands for the theme's
    // weapon.
    const Figure figure = build(false, {"other.png", ""});
    ASSERT_EQ(figure.weapons.size(), 2u);
    EXPECT_EQ(figure.weapons[0]->texture(), pictureTexture("other.png"));
    EXPECT_EQ(figure.weapons[1]->texture(), pictureTexture(theme_.weaponPicture));
    for (eng::Sprite* weapon : figure.weapons) {
        EXPECT_EQ(weapon->parent(), figure.parts.at("front forearm"));
        EXPECT_EQ(weapon->localZOrder(), -1);
        EXPECT_FLOAT_EQ(weapon->rotation(), 90.0f);
        // The second picture is only 10 by 30, so this also shows that every weapon is stretched
        // to the same size.
        EXPECT_EQ(weapon->contentSize(), eng::Size(38, 114));
        EXPECT_NEAR(weapon->position().x, 15.4f, 1e-4f);
        // Margin 10 plus half the arm width, 5.4, above the forearm sprite's lower edge, the same
        // grip height as in the standing pose.
        EXPECT_NEAR(weapon->position().y, 15.4f, 1e-4f);
    }
}

// Children with a negative z are painted before their parent, the others after it. Both legs at −1
// thus precede the body, and the front arm at 1 comes last. Within that arm the forearm is at −1
// and the weapons at −1 below it, so the order reverses to weapons, forearm, arm.
TEST_F(AttackingPose, PaintingOrder) {
    const Figure figure = build(false, {"", ""});
    ASSERT_EQ(figure.weapons.size(), 2u);
    const auto& p = figure.parts;
    const std::vector<eng::Sprite*> expected = {
        p.at("front leg"), p.at("front lower leg"), p.at("back leg"),      p.at("back lower leg"),
        p.at("body"),      p.at("back arm"),        p.at("back forearm"),  p.at("head"),
        figure.weapons[0], figure.weapons[1],       p.at("front forearm"), p.at("front arm")};
    EXPECT_EQ(order_, expected);
}

TEST_F(AttackingPose, MirroringTurnsOnlyTheFiguresContext) {
    const Figure plain = build(false, {""});
    std::vector<eng::Sprite*> plainOrder = order_;
    // Without this the second build would append to the first figure's eleven sprites and the
    // sizes would differ.
    order_.clear();
    const Figure mirrored = build(true, {""});
    ASSERT_NE(mirrored.context, nullptr);
    EXPECT_FLOAT_EQ(mirrored.context->scaleX(), -1.0f);
    EXPECT_FLOAT_EQ(mirrored.context->scaleY(), 1.0f);
    ASSERT_EQ(order_.size(), plainOrder.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        EXPECT_FLOAT_EQ(order_[i]->rotation(), plainOrder[i]->rotation()) << i;
        EXPECT_EQ(order_[i]->position(), plainOrder[i]->position()) << i;
        EXPECT_FLOAT_EQ(order_[i]->scaleX(), 1.0f) << i;
    }
}

// The single-name form treats an empty name like the list form does. A picture that cannot be
// loaded still yields a sprite, without a texture, so the result keeps one entry per name.
TEST_F(AttackingPose, OneNameFormShowsOneWeaponAndMissingPicturesGiveEmptySprites) {
    Utils::UCGContext* parent = makeContext();
    theme_.drawAttackingInContext(parent, eng::Vec2(100, 100), false, std::string());
    size_t weapons = 0;
    eng::Node::forEachInDrawOrder(parent, [&](eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (sprite && sprite->texture() == pictureTexture(theme_.weaponPicture)) ++weapons;
    });
    EXPECT_EQ(weapons, 1u);

    const Figure figure = build(false, {"no_such_weapon.png"});
    ASSERT_EQ(figure.weapons.size(), 1u);
    EXPECT_EQ(figure.weapons[0]->texture(), nullptr);
}

TEST_F(AttackingPose, FigureRendered) {
    build(false, {""}, eng::Vec2(100, 120));
    build(true, {""}, eng::Vec2(230, 120));
    step();
    dumpFrame("character_attacking");
    // The body's centre sits on the given point, under the weapon held in front of it; the head's
    // dark top band is above it.
    EXPECT_TRUE(pixelNear(100, 120, drawing_fixture::kWeapon, 3));
    EXPECT_TRUE(pixelNear(230, 120, drawing_fixture::kWeapon, 3));
    // Here y counts upwards, so 178 is above the centre. The body's tilt of 10 degrees leans the
    // head to the right, and to the left when mirrored, hence 5 points to either side of the two
    // centres.
    EXPECT_TRUE(pixelNear(105, 178, drawing_fixture::kHeadTop, 3));
    EXPECT_TRUE(pixelNear(225, 178, drawing_fixture::kHeadTop, 3));
}

}  // namespace
