// Throwing levels: aiming, the throw and what it counts, the trail each sword gives a star, the
// golden star's flash.
#include "CharacterFixture.h"

#include "core/geometry/GeometryHelpers.h"
#include "play/projectiles/RibbonTrail.h"
#include "play/projectiles/Shuriken.h"

#include <cmath>

namespace {

using namespace character_test;

// Drives a level holding one hero through the view's touch handlers and reads back what the view,
// the hero and the star then hold. A touch-down aims and a touch-up throws, which puts a new star
// at the back of the view's projectiles. Limits, sword and weapon are therefore set before the
// touch, since the counts and the star's trail are checked right after it. What takes time, such
// as the arm's spin, the ribbon and the fades, moves on with step, at 60 frames to the second.
class Throws : public Characters {
  protected:
    void SetUp() override {
        Characters::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the load below would run on a half-built view.
        if (HasFatalFailure()) return;
        load(
            R"({"poly": [{"t": 0, "kis": true, "ce": [-150, 100], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 0}]})");
        ASSERT_TRUE(view->hero);
        ASSERT_TRUE(view->gunMode);
        shoulder = view->hero->shootingArmCenter;
    }
    // Aims at `target` and lifts there.
    void throwAt(Vec2 target) {
        // Both calls take view points. No move comes between them, so the aim set by the
        // touch-down is also the one thrown along.
        view->throwTouchBegan(target);
        view->throwTouchEnded(target);
    }
    // Null when nothing has been thrown or when the newest projectile is not a Shuriken, so
    // callers assert it before use.
    Shuriken* lastStar() const {
        return view->projectiles.empty() ? nullptr : dynamic_cast<Shuriken*>(view->projectiles.back());
    }
    // Read once in SetUp. A test that loads another level gets a new hero and must read its arm
    // centre again.
    Vec2 shoulder;
};

TEST_F(Throws, EachThrowCountsAShotAndSpinsTheArmOneTurnInFourteenFrames) {
    // A limit of 0 means no limit: the life icons then count throws upwards instead of running
    // out.
    view->strokeLimit = 0;
    const size_t lives = view->lives.size();
    throwAt(shoulder + Vec2(100, 50));
    EXPECT_EQ(view->lives.size(), lives + 1) << "without a limit every throw adds a life icon";
    EXPECT_EQ(view->shotCount, 1);
    EXPECT_TRUE(view->hasThrown);
    EXPECT_EQ(view->touchState, 0);
    EXPECT_EQ(view->projectiles.size(), 1u);
    EXPECT_EQ(view->hero->armSpinFramesLeft, 14);
    const float rest = view->hero->armRestAngle;
    step(14);
    EXPECT_EQ(view->hero->armSpinFramesLeft, 0);
    // The remainder folds the difference into -π to π, so a whole turn in either direction reads
    // as 0.
    EXPECT_NEAR(std::remainder(view->hero->armPolygon->rotation - rest, 2 * kPi), 0.0f, 1e-4f)
        << "one whole turn";
}

TEST_F(Throws, ALiftThrowsOnlyWhileStarsAreLeftTheLevelGoesOnAndTheHeroLives) {
    struct Case {
        const char* what;
        int limit, used;
        bool done, heroDead;
        bool throws;
        int usedAfter;
    };
    // Only the first row throws: with 1 of 4 used the count becomes 2 and one life icon goes. In
    // the other two the count stays at 4 and at 1, and the icons stay too.
    const Case cases[] = {
        {"stars left", 4, 1, false, false, true, 2},
        {"the limit reached", 4, 4, false, false, false, 4},
        {"the level done", 4, 1, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->strokeLimit = c.limit;
        view->strokesUsed = c.used;
        view->levelDone = c.done;
        view->restoreLives();
        for (int i = 0; i < c.used; ++i) view->removeOneLife();
        // Set again after the icons are rebuilt, so that the throw starts from exactly c.used
        // whatever the rebuilding did to the count.
        view->strokesUsed = c.used;
        const int lives = static_cast<int>(view->lives.size());
        const size_t before = view->projectiles.size();
        const int shots = view->shotCount;
        throwAt(shoulder + Vec2(100, 0));
        // The view is not reloaded between cases and may still hold earlier stars, so stars and
        // shots are compared as differences.
        EXPECT_EQ(view->projectiles.size() - before, c.throws ? 1u : 0u);
        EXPECT_EQ(view->shotCount - shots, c.throws ? 1 : 0);
        EXPECT_EQ(view->strokesUsed, c.usedAfter);
        EXPECT_EQ(static_cast<int>(view->lives.size()), lives - (c.usedAfter - c.used))
            << "a counted throw takes one";
        EXPECT_EQ(view->touchState, 0);
    }
}

TEST_F(Throws, AHeroWhoseOwnBodyIsDeadThrowsNothing) {
    load(
        R"({"poly": [{"t": 0, "kis": true, "sc": true, "ce": [-150, 100], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 0}]})");
    ASSERT_TRUE(view->heroBody);
    view->strokeLimit = 0;
    view->heroBody->setKilled(true);
    // Taken from the hero just loaded, as the fixture's shoulder belongs to the one before.
    const Vec2 target = view->hero->shootingArmCenter + Vec2(100, 0);
    EXPECT_TRUE(view->throwTouchBegan(target)) << "the touch is claimed";
    EXPECT_EQ(view->touchState, 0) << "no aiming";
    // Touch-down has already refused to aim. Forcing the state lets touch-up be tested by itself,
    // for a hero killed in the middle of an aim.
    view->touchState = 2;  // aiming began before it died
    view->throwTouchEnded(target);
    EXPECT_TRUE(view->projectiles.empty());
    EXPECT_EQ(view->shotCount, 0);
}

TEST_F(Throws, TheAimLineStartsAtTheWeaponsEndAndTheCrosshairStopsShortOfTheFinger) {
    const Vec2 touch = shoulder + Vec2(120, 160);  // 200 away
    view->throwTouchBegan(touch);
    const Vec2 origin = view->hero->shootCenter(touch);
    // Measured from the weapon's end for this aim, not from the shoulder, so it is not the 200
    // above.
    const float d = Utils::distanceBetweenPoints(origin, touch);
    const float a = std::atan2(touch.y - origin.y, touch.x - origin.x);
    const float offset = view->hero->shootingLineOffset();
    const float length = view->shootLineLength;
    const Vec2 dir = (touch - origin) * (1.0f / d);
    // The line's centre lies half its length beyond the weapon's end.
    const Vec2 centre = view->shootLinePolygon->position;
    EXPECT_NEAR(centre.x, origin.x + dir.x * (0.5f * length + offset), 1e-3f);
    EXPECT_NEAR(centre.y, origin.y + dir.y * (0.5f * length + offset), 1e-3f);
    EXPECT_NEAR(view->shootLinePolygon->rotation, -a, 1e-5f);
    // An aim straight up, a = π/2, leaves the arm at rotation 0, and a level aim to the right
    // turns it to π/2.
    EXPECT_NEAR(view->hero->armPolygon->rotation, 0.5f * kPi - a, 1e-5f);
    const float w = view->shootIndicatorTexture->size.width;
    const Vec2 cross = view->shootIndicatorTexture->polygon->position;
    // The crosshair keeps its own width short of the finger. Once the finger is nearer than w +
    // offset, the offset takes over, so the crosshair cannot slide back over the weapon.
    EXPECT_NEAR(Utils::distanceBetweenPoints(cross, origin), std::max(d - w, offset), 1e-3f);

    // Drawn while aiming, hidden once the finger lifts.
    step();
    EXPECT_TRUE(view->shootIndicatorTexture->isVisible());
    EXPECT_GT(view->lineDrawNode->triangleCount(), 0u);
    view->throwTouchEnded(touch);
    step();
    EXPECT_FALSE(view->shootIndicatorTexture->isVisible());
}

TEST_F(Throws, AFingerOnTheThrowPointKeepsTheLastAimAndThrowsAlongAngleZero) {
    view->strokeLimit = 0;
    const Vec2 touch = shoulder + Vec2(50, 80);
    view->throwTouchBegan(touch);
    const Vec2 line = view->shootLinePolygon->position;
    const float lineAngle = view->shootLinePolygon->rotation;
    const float arm = view->hero->armPolygon->rotation;
    const Vec2 cross = view->shootIndicatorTexture->polygon->position;
    const Vec2 onShoulder = view->hero->shootCenter(shoulder);
    // Finger and throw point now coincide, so there is no direction to aim along. The comparisons
    // below are exact because the old aim must stay untouched, not be worked out again to nearly
    // the same values.
    view->throwTouchMoved(onShoulder);
    EXPECT_EQ(view->shootLinePolygon->position, line);
    EXPECT_EQ(view->shootLinePolygon->rotation, lineAngle);
    EXPECT_EQ(view->hero->armPolygon->rotation, arm);
    EXPECT_EQ(view->shootIndicatorTexture->polygon->position, cross);
    view->throwTouchEnded(onShoulder);
    Shuriken* star = lastStar();
    ASSERT_TRUE(star && star->body);
    const b2Vec2 v = star->body->GetLinearVelocity();
    // Normalising a direction of length zero would divide by zero, and the NaN would pass from the
    // velocity into the star's position.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // The whole speed lies along x, which is what angle zero means.
    EXPECT_NEAR(v.x, 17.19f, 0.01f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    step(3);
    EXPECT_TRUE(std::isfinite(star->position.x) && std::isfinite(star->position.y));
}

TEST_F(Throws, EachSwordGivesTheStarItsTrail) {
    enum Kind { kFire, kSparks, kBlood, kRibbon };
    // Covers sword indexes 0 to 11, each once. A ribbon sword stays last, because the check after
    // the loop follows the last star thrown.
    const struct {
        int index;
        Kind kind;
    } cases[] = {{1, kFire},   {2, kFire},  {3, kFire},  {6, kFire},   {9, kFire},   {4, kSparks},
                 {5, kSparks}, {7, kBlood}, {8, kBlood}, {10, kBlood}, {0, kRibbon}, {11, kRibbon}};
    view->strokeLimit = 0;
    const float fs = GameView::finalScale;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sword " << c.index);
        sword.index = c.index;
        throwAt(shoulder + Vec2(100, 100));
        Shuriken* star = lastStar();
        ASSERT_TRUE(star);
        // Fire and ribbon are checked for every sword, so a star that carries both, or the wrong
        // one, fails.
        EXPECT_EQ(star->trailFire.isValid(), c.kind == kFire);
        EXPECT_EQ(star->trail.get() != nullptr, c.kind == kRibbon);
        switch (c.kind) {
            case kFire:
                EXPECT_FLOAT_EQ(star->trailFireSize, 8.0f * fs);
                EXPECT_FALSE(star->trailParticleManager);
                break;
            case kSparks:
            case kBlood:
                // Sparks and blood differ only in the manager that owns the particles and in
                // whether they follow the star's motion.
                EXPECT_EQ(star->trailParticleManager,
                          c.kind == kBlood ? &view->bloodParticleManager : &view->particleManager);
                EXPECT_EQ(star->trailFollowsMotion, c.kind == kBlood);
                EXPECT_FLOAT_EQ(star->trailParticleScale, fs);
                break;
            case kRibbon:
                EXPECT_EQ(star->trail->maxPoints, 20);
                EXPECT_FLOAT_EQ(star->trail->halfWidth, 2.0f * fs);
                EXPECT_EQ(star->trail->textureSprite.get(), view->bulletTrailSprite.get());
                break;
        }
    }
    // A ribbon follows the star it trails.
    step(3);
    ASSERT_TRUE(lastStar()->trail);
    // One point is added each frame, the newest at index 0, so three frames give three points,
    // well under the limit of 20.
    EXPECT_EQ(lastStar()->trail->pointCount, 3);
    EXPECT_EQ(lastStar()->trail->points[0], lastStar()->position);
}

TEST_F(Throws, TheFlashFadesInOverHalfItsTimeAndOutOverTheOther) {
    view->playFlash(0.2f, Color4F(1.0f, 0.75f, 0.0f, 1.0f));
    ASSERT_TRUE(view->flashLayer->isVisible());
    EXPECT_EQ(view->flashLayer->opacity(), 0);
    step(6);
    // Six frames are 0.1 s, half of the 0.2 s asked for.
    EXPECT_EQ(view->flashLayer->opacity(), 255) << "at half its time";
    step(6);
    // Nearly clear rather than exactly 0, which leaves room for rounding in the frame times; the
    // layer is hidden within two more frames.
    EXPECT_LT(view->flashLayer->opacity(), 10);
    step(2);
    EXPECT_FALSE(view->flashLayer->isVisible());
}

}  // namespace

namespace {

using namespace character_test;

TEST_F(Throws, AGoldenStarFlashesGoldTrailsGoldenFireAndCountsNoStroke) {
    // A limit is set with one stroke used, so a throw that counted would show as 2.
    view->strokeLimit = 4;
    view->strokesUsed = 1;
    Weapon* golden = Weapon::create();
    ASSERT_TRUE(golden);
    golden->powerUpType = 6;
    view->hero->updateWeaponAndSave(golden);
    // The mask starts fully shown, so that both its wait and its fade can be seen.
    view->focusMask->setVisible(true);
    view->focusMask->setOpacity(255);
    throwAt(shoulder + Vec2(100, 0));
    Shuriken* star = lastStar();
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->isGolden);
    EXPECT_EQ(view->strokesUsed, 1) << "a golden star counts no stroke";
    EXPECT_FALSE(star->trail) << "no trail effects";
    EXPECT_FALSE(star->trailParticleManager);
    EXPECT_TRUE(star->trailFire.isValid()) << "a golden fire";
    EXPECT_FLOAT_EQ(star->trailFireSize, 8.0f * GameView::finalScale);
    EXPECT_TRUE(view->flashLayer->isVisible());
    EXPECT_FLOAT_EQ(view->flashLayer->fillColor.g, 192.0f / 255.0f);
    // 42 frames are 0.7 s, the end of the wait, with the mask still at full opacity. The 14 frames
    // after that, about 0.23 s, are enough for it to fade and be hidden.
    step(42);
    EXPECT_EQ(view->focusMask->opacity(), 255) << "the focus mask waits 0.7 s";
    step(14);
    EXPECT_FALSE(view->focusMask->isVisible());
}

}  // namespace
