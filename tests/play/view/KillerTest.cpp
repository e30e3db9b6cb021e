// The hero: its pictures and shoulder as the builder makes them, the arm's spin and rest, the
// sword and weapon swaps, what shows and hides, and where a throw starts.
#include "CharacterFixture.h"

#include <cmath>

namespace {

using namespace character_test;

// A hero 100 high centred on the level origin.
const char kSwordHero[] =
    R"({"poly": [{"t": 0, "ki": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})";
// The rh flag is the one difference from the hero above. It moves the shoulder to the other side
// of the body and turns the signs of the rest angle, the spin and the picture flips.
const char kMirroredSwordHero[] =
    R"({"poly": [{"t": 0, "ki": true, "rh": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})";
// The kis flag takes the place of ki: this hero gets a weapon in its hand and no sword pictures.
const char kThrowingHero[] =
    R"({"poly": [{"t": 0, "kis": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})";
const char kMirroredThrowingHero[] =
    R"({"poly": [{"t": 0, "kis": true, "rh": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})";

// At height 100: W 45, arm 9 × 20, legs 17.5, torso 39.26 high, margins 100 ÷ 12.
const float kW = 45.0f, kA = 9.0f, kArm = 20.0f, kMargin = 100.0f / 12.0f;
// Built upwards from the feet at -50: two legs of 17.5, then 95% of the torso, less half the arm's
// thickness. That is -50 + 35 + 37.3 - 4.5, so the shoulder lies about 17.8 above the body's
// centre.
const float kShoulderY = -50.0f + 35.0f + 0.95f * 39.26f - 0.5f * kA;

// Runs one set of checks over the four pairings of mirrored and throwing. The sizes are shared;
// the signs follow mirroring, and the sword or weapon checks follow the kind of hero.
TEST_F(Characters, TheHerosPicturesArmAndShoulderStandWhereTheBuilderPutsThem) {
    struct Case {
        const char* level;
        bool mirrored, throwing;
    } cases[] = {{kSwordHero, false, false},
                 {kMirroredSwordHero, true, false},
                 {kThrowingHero, false, true},
                 {kMirroredThrowingHero, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        load(c.level);
        Killer* hero = view->hero.get();
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->mirrored, c.mirrored);
        EXPECT_FLOAT_EQ(hero->bodyWidth, kW);
        // The two kinds ask for different heights from the same 100 high outline: a throwing hero
        // asks for 80, a sword hero for the full 100.
        EXPECT_EQ(view->requestedHeroHeight, c.throwing ? 80.0f : 100.0f);
        EXPECT_EQ(hero->bodyTexture->size, eng::Size(2 * kW, 100 + kW));
        EXPECT_EQ(hero->bodyTexture->position, view->levelOrigin);
        EXPECT_EQ(hero->bodyTexture->parent, view->heroLayer);
        EXPECT_EQ(hero->armTexture->parent, view->heroLayer);
        EXPECT_EQ(hero->armTexture->zOrder, 10);
        // The picture is larger than the arm by one margin on each side: 9 + 16.67 = 25.67 wide
        // and 40 + 16.67 = 56.67 high.
        EXPECT_NEAR(hero->armTexture->size.width, kA + 2 * kMargin, 1e-4);
        EXPECT_NEAR(hero->armTexture->size.height, 2 * kArm + 2 * kMargin, 1e-4);
        // The shape is pushed 20 - 4.5 = 15.5 along the arm from the picture's middle, so that the
        // picture turns about the shoulder, half a thickness in from the arm's near end, and not
        // about the arm's own middle.
        EXPECT_EQ(hero->armTexture->polygon->position, Vec2(0, kArm - 0.5f * kA));
        const eng::Rect arm = hero->armPolygon->containingBox();
        EXPECT_NEAR(arm.size.width, kA, 1e-4);
        EXPECT_NEAR(arm.size.height, 2 * kArm, 1e-4);

        // The shoulder is half an arm's thickness in from the body's side: 22.5 - 4.5 = 18, to the
        // left for a plain hero and to the right for a mirrored one.
        const Vec2 shoulder((c.mirrored ? 1.0f : -1.0f) * (0.5f * kW - 0.5f * kA), kShoulderY);
        EXPECT_NEAR(hero->shoulderOffset.x, shoulder.x, 1e-4);
        EXPECT_NEAR(hero->shoulderOffset.y, shoulder.y, 1e-4);
        // The offset is relative to the body's centre, while the arm's centre is in level
        // coordinates, so the two must differ by exactly the level origin.
        EXPECT_EQ(hero->shootingArmCenter, view->levelOrigin + hero->shoulderOffset);
        EXPECT_EQ(hero->armPolygon->position, hero->shootingArmCenter);
        // The arm hangs down at rest.
        EXPECT_FLOAT_EQ(hero->armRestAngle, c.mirrored ? -kPi : kPi);
        EXPECT_FLOAT_EQ(hero->armPolygon->rotation, hero->armRestAngle);

        if (c.throwing) {
            EXPECT_TRUE(hero->swordTextures.empty()) << "no sword pictures";
            EXPECT_FALSE(hero->currentSword);
            ASSERT_TRUE(hero->weapon);
            Weapon* star = hero->weapon.get();
            EXPECT_EQ(star->texture->parent, view->heroLayer);
            EXPECT_EQ(star->muzzleDistance, 0.0f);
            EXPECT_EQ(star->handOffset, Vec2(kA, 0));
            EXPECT_EQ(star->powerUpType, 0);
            EXPECT_FALSE(star->hidesAimLine);
            EXPECT_NEAR(star->texture->size.width, 13.5f * 1.5f, 1e-4) << "the star and its margins";
            EXPECT_FLOAT_EQ(star->texture->polygon->rotation, 0.5f * kPi);
            // The star sits 40 - 9 = 31 from the shoulder along the arm, short of its far end at
            // 35.5.
            EXPECT_EQ(star->texture->polygon->position, Vec2(0, 2 * kArm - kA));
            // The star is already turned by a quarter, so mirroring flips its y scale; the swords
            // below flip their x scale instead.
            EXPECT_EQ(star->texture->polygon->scaleY, c.mirrored ? -1.0f : 1.0f);
            // 0.09 × 100 + 0.31 × 100.
            EXPECT_FLOAT_EQ(hero->shootingLineOffset(), 40.0f);
        } else {
            EXPECT_FALSE(hero->weapon);
            ASSERT_EQ(hero->swordTextures.size(), 2u);
            // Both swords are built at once and the first is in the hand. Nothing is saved until a
            // swap takes place.
            EXPECT_EQ(hero->currentSword.get(), hero->swordTextures.at(0));
            EXPECT_FALSE(hero->savedSword);
            for (OpenGLPolygonTexture* picture : hero->swordTextures) {
                EXPECT_EQ(picture->size, eng::Size(32, 96));
                EXPECT_EQ(picture->polygon->position, Vec2(0, 32));
                // The grip is 40 - 6.3 = 33.7 from the shoulder. The quarter turn below lays the
                // blade across the arm, and its sign and the x flip change together when the hero
                // is mirrored.
                EXPECT_NEAR(picture->position.y, 2 * kArm - 0.7f * kA, 1e-4);
                EXPECT_FLOAT_EQ(picture->angle, c.mirrored ? 0.5f * kPi : -0.5f * kPi);
                EXPECT_EQ(picture->polygon->scaleX, c.mirrored ? -1.0f : 1.0f);
            }
        }
    }
}

// Pixels, on a hero 200 high: the sword it holds lies behind the arm, forward from the hand; the
// golden katana takes its place and gives it back; only one is shown. The arm hangs from the
// shoulder with its hand (the forearm's far end) at the arm's far end. PNGs: hero_sword,
// hero_golden_katana.
TEST_F(Characters, TheHeroShowsOneSwordAtATimeAndItsArmEndsInTheHand) {
    // This outline is 200 high, twice that of the constants, so the lengths taken from them are
    // doubled in the probes below: the arm is 18 by 80.
    load(R"({"poly": [{"t": 0, "ki": true, "ce": [0, 0], "p": [[0, -100, 0, 100]], "v": [0, 0], "i": 0}]})");
    Killer* hero = view->hero.get();
    ASSERT_TRUE(hero);
    step();
    dumpFrame("hero_sword");
    OpenGLPolygonTexture* sword = hero->swordTextures.at(0);
    OpenGLPolygonTexture* golden = hero->swordTextures.at(1);
    ASSERT_TRUE(sword->container);
    EXPECT_EQ(sword->container->parent(), hero->armTexture->container.get()) << "it turns with the arm";
    EXPECT_EQ(sword->container->localZOrder(), -1) << "behind the arm";
    EXPECT_TRUE(sword->container->isVisible());
    EXPECT_FALSE(golden->isVisible()) << "only the first is shown";

    const Vec2 s = hero->shootingArmCenter;
    // The grip at twice the size is 2 × 33.7 = 67.4 below the shoulder, and 100 to the right of it
    // lies on the blade, well clear of the arm.
    const Vec2 onSword = s + Vec2(100, -(4 * kArm - 1.4f * kA));
    EXPECT_TRUE(viewPixel(onSword, kSwordPx));
    // The arm down from the shoulder: the upper arm, its mark (flipped both ways) at the shoulder,
    // then the forearm, its mark at the elbow, and its far end, the hand, at the arm's far end.
    const Color4B upperArm = regionColour(enemy, "front arm");
    const Color4B foreArm = regionColour(enemy, "front forearm");
    // The arm reaches from 9 above the shoulder to 71 below it, with its middle 31 below. The
    // probes at 25 and 36 down therefore fall on either side of the elbow, and those at 64 down
    // are 7 short of the far end. Sideways they stay within the half width of 9.
    EXPECT_TRUE(viewPixel(s + Vec2(-6, 2), template_picture::kMark)) << "the shoulder end";
    EXPECT_TRUE(viewPixel(s + Vec2(4, -10), upperArm));
    EXPECT_TRUE(viewPixel(s + Vec2(0, -25), upperArm));
    EXPECT_TRUE(viewPixel(s + Vec2(-6, -36), template_picture::kMark)) << "the elbow end";
    EXPECT_TRUE(viewPixel(s + Vec2(4, -36), foreArm));
    EXPECT_TRUE(viewPixel(s + Vec2(0, -64), foreArm)) << "the hand at the far end";
    EXPECT_TRUE(viewPixel(s + Vec2(-6, -64), foreArm)) << "no mark at the hand";

    // The argument is an index into swordTextures. The swap keeps the sword in hand as the saved
    // one, which is what revertSword later puts back.
    hero->updateSword(1);
    EXPECT_EQ(hero->currentSword.get(), golden);
    EXPECT_EQ(hero->savedSword.get(), sword);
    step();
    dumpFrame("hero_golden_katana");
    EXPECT_TRUE(viewPixel(onSword, kGoldenKatanaPx));
    EXPECT_FALSE(sword->isVisible());

    hero->revertSword();
    EXPECT_EQ(hero->currentSword.get(), sword);
    EXPECT_FALSE(hero->savedSword);
    step();
    EXPECT_TRUE(viewPixel(onSword, kSwordPx));
    EXPECT_FALSE(golden->isVisible());
    // A second revert finds no saved sword. It must leave the current one alone, or the hero would
    // end up with an empty hand.
    hero->revertSword();
    EXPECT_EQ(hero->currentSword.get(), sword) << "nothing saved: nothing changes";

    // A throwing hero has no sword to swap: the swap only saves the (absent) current sword.
    load(kThrowingHero);
    // The hero is read from the view again, since the pointer taken above belongs to the level
    // loaded before.
    view->hero->updateSword(1);
    EXPECT_FALSE(view->hero->currentSword);
    view->hero->revertSword();
    EXPECT_FALSE(view->hero->currentSword);
}

// Both directions are run because a mirrored arm spins the other way. animateArm only sets the
// spin up; the turning is done by the frames that follow.
TEST_F(Characters, AnArmSpinTurnsOneFullTurnIn14FramesAndCancellingPutsTheArmToRest) {
    for (const char* level : {kThrowingHero, kMirroredThrowingHero}) {
        SCOPED_TRACE(level);
        load(level);
        Killer* hero = view->hero.get();
        ASSERT_TRUE(hero);
        // Fourteen steps of a seventh of pi make two pi, one full turn.
        const float step7 = hero->mirrored ? -kPi / 7 : kPi / 7;
        // An angle away from rest, so that the check after animateArm shows that the arm was
        // really put back first.
        hero->armPolygon->rotation = 0.3f;
        hero->animateArm();
        EXPECT_FLOAT_EQ(hero->armPolygon->rotation, hero->armRestAngle) << "a spin starts from rest";
        EXPECT_EQ(hero->armSpinFramesLeft, 14);
        EXPECT_FLOAT_EQ(hero->armSpinStep, step7);
        for (int frame = 1; frame <= 14; ++frame) {
            step();
            // The angle grows evenly: a plain hero stands at pi + pi / 7 after the first frame and
            // at 3 pi after the last. The small tolerance is for rounding that adds up over the
            // additions.
            ASSERT_NEAR(hero->armPolygon->rotation, hero->armRestAngle + frame * step7, 1e-5) << frame;
            EXPECT_FLOAT_EQ(hero->armTexture->angle, hero->armPolygon->rotation)
                << "the picture turns with it";
        }
        EXPECT_EQ(hero->armSpinFramesLeft, 0);
        // The angle is not wrapped back after the turn: it ends a full two pi away from rest, at 3
        // pi or -3 pi, which looks the same on screen.
        EXPECT_NEAR(hero->armPolygon->rotation, hero->armRestAngle + (hero->mirrored ? -2 : 2) * kPi, 1e-5);
        const float after = hero->armPolygon->rotation;
        step();
        EXPECT_EQ(hero->armPolygon->rotation, after) << "the spin is over";

        hero->animateArm();
        // Three of the fourteen frames leave the arm 3 pi / 7 past rest, so cancelling has both an
        // angle and a frame count to clear. The step after it proves that no turn is left over.
        step(3);
        hero->cancelArmAnimation();
        EXPECT_EQ(hero->armSpinFramesLeft, 0);
        EXPECT_EQ(hero->armPolygon->rotation, hero->armRestAngle);
        step();
        EXPECT_EQ(hero->armPolygon->rotation, hero->armRestAngle);
    }
}

TEST_F(Characters, TheHandsWeaponShowsOnlyWhileShotsAreLeftAndSetVisibleHidesTheWholeHero) {
    load(kThrowingHero);
    Killer* hero = view->hero.get();
    ASSERT_TRUE(hero && hero->weapon);
    OpenGLPolygonTexture* star = hero->weapon->texture.get();
    step();
    EXPECT_TRUE(star->isVisible());

    // setVisible(true) comes after the flag on purpose: the frame applies weaponShown again, so
    // the flag wins over the call for the weapon but leaves the body shown.
    hero->weaponShown = false;
    hero->setVisible(true);
    step();
    EXPECT_FALSE(star->isVisible()) << "hidden on the next frame, whatever setVisible said";
    EXPECT_TRUE(hero->bodyTexture->isVisible());
    hero->weaponShown = true;
    step();
    EXPECT_TRUE(star->isVisible());

    // No step follows here: setVisible acts at once on the body, the arm and the weapon, in both
    // directions.
    hero->setVisible(false);
    EXPECT_FALSE(hero->isVisible());
    EXPECT_FALSE(hero->bodyTexture->isVisible());
    EXPECT_FALSE(hero->armTexture->isVisible());
    EXPECT_FALSE(star->isVisible());
    hero->setVisible(true);
    EXPECT_TRUE(hero->isVisible());
    EXPECT_TRUE(hero->armTexture->isVisible());
    EXPECT_TRUE(star->isVisible());

    // A sword level hides its hero while it is vanished: body, arm and the sword under the arm.
    load(kSwordHero);
    hero = view->hero.get();
    step();
    const Vec2 s = hero->shootingArmCenter;
    const Vec2 onSword = s + Vec2(50, -(2 * kArm - 0.7f * kA));
    // The sword has to be seen before the hero vanishes, otherwise the black pixels below would
    // prove nothing.
    ASSERT_TRUE(viewPixel(onSword, kSwordPx));
    view->heroVanishState = 1;
    view->physicsFrozen = true;  // the cycle stands still
    step();
    dumpFrame("hero_vanished");
    EXPECT_FALSE(hero->isVisible());
    EXPECT_TRUE(viewPixel(onSword, kBlackPx)) << "the sword went with the arm";
    EXPECT_TRUE(viewPixel(s + Vec2(0, -18), kBlackPx)) << "the arm";
    EXPECT_TRUE(viewPixel(view->levelOrigin, kBlackPx)) << "the body";
}

TEST_F(Characters, ATemporaryWeaponGivesTheOwnOneBackAndAThrowStartsAtTheShoulder) {
    load(kThrowingHero);
    Killer* hero = view->hero.get();
    ASSERT_TRUE(hero && hero->weapon);
    step();
    // The test holds its own references to both weapons, so it can compare them and look at the
    // hidden one's picture whatever the hero lets go.
    ForwardRefPtr<Weapon> own = hero->weapon;
    ForwardRefPtr<Weapon> golden = Weapon::create();
    hero->updateWeaponAndSave(golden.get());
    EXPECT_EQ(hero->weapon, golden);
    EXPECT_EQ(hero->savedWeapon, own);
    EXPECT_FALSE(own->texture->isVisible());
    // Reverting puts the saved weapon back in the hand, empties the saved slot and shows its
    // picture again without waiting for a frame.
    hero->revertWeapon();
    EXPECT_EQ(hero->weapon, own);
    EXPECT_FALSE(hero->savedWeapon);
    EXPECT_TRUE(own->texture->isVisible());

    const Vec2 s = hero->shootingArmCenter;
    struct Case {
        float muzzle;
        Vec2 target, start;
    } cases[] = {
        {0.0f, s, s},                  // on the shoulder: no direction, no division
        {0.0f, s + Vec2(100, 30), s},  // every weapon built here
        {10.0f, s + Vec2(100, 0), s + Vec2(0, 10)},
        {-10.0f, s + Vec2(100, 0), s + Vec2(0, -10)},
        {10.0f, s, s},
    };
    // The muzzle distance is measured sideways, to the left of the direction of the throw: aiming
    // right along (1, 0) with 10 starts 10 above the shoulder, and -10 starts 10 below. A target
    // on the shoulder gives no direction, so the start stays there even with a distance of 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.muzzle);
        hero->weapon->muzzleDistance = c.muzzle;
        const Vec2 p = hero->shootCenter(c.target);
        ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_NEAR(p.x, c.start.x, 1e-3);
        EXPECT_NEAR(p.y, c.start.y, 1e-3);
    }
}

}  // namespace
