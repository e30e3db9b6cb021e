// The contact rules in a real world: breaking by impact and by stars, characters waking, dying and
// bleeding, stars bouncing, killing, being parried and sticking, and switches.
#include "CharacterFixture.h"

#include "play/animations/PlimoAnimation.h"
#include "play/contacts/ContactRules.h"
#include "play/elements/TexturedCuttableComposedShape.h"
#include "play/projectiles/Shuriken.h"

#include <cmath>
#include <string>

namespace {

using namespace character_test;

// A square element of half-size h at a document point (y down), with a picture outline.
std::string square(int index, int x, int y, int h, const std::string& flags) {
    // With h = 10 the corners run (-10, -10), (-10, 10), (10, 10), (10, -10), relative to the "ce"
    // centre.
    const std::string s = std::to_string(h), m = std::to_string(-h);
    const std::string outline =
        m + ", " + m + ", " + m + ", " + s + ", " + s + ", " + s + ", " + s + ", " + m;
    // The same outline serves as the physical polygon ("p") and the picture ("tp"). `flags` is
    // pasted in as a raw JSON fragment with no leading comma, for instance "f": true; an empty one
    // adds nothing, not even the comma. `index` becomes "i", the number by which tests look the
    // element up with body().
    return "{\"t\": 0, \"ce\": [" + std::to_string(x) + ", " + std::to_string(y) + "], \"p\": [[" + outline +
           "]], \"tp\": {\"p\": [" + outline + "]}, \"v\": [0, 0], \"i\": " + std::to_string(index) +
           (flags.empty() ? "" : ", " + flags) + "}";
}

// A fixed floor whose top is at level y −230.
const std::string kFloor =
    R"({"t": 0, "f": true, "ce": [0, 250], "p": [[-220, -20, -220, 20, 220, 20, 220, -20]], "v": [0, 0], "i": 0})";

// Shared helpers for tests that place bodies and stars by level point (y up, so document y 250 is
// level y −250) and give them a velocity by hand. viewPoint() turns a level point into view
// points, and metres() turns those into the units Box2D takes; leaving out either step puts the
// body in the wrong place.
class Contacts : public Characters {
  protected:
    // Physics units of a level length (level scale 1: 60 points a metre).
    static float metres(float points) { return points / 60.0f; }

    // Puts the body `gap` level points above the floor's top, moving down at `speed` m/s.
    void dropOnFloor(CuttableComposedShape* b, float halfSize, float gap, float speed) {
        // The centre sits half the body's size plus the gap above the floor's top at −230: a
        // half-size of 10 and a gap of 2 give level y −218.
        const Vec2 p = viewPoint(Vec2(0, -230 + halfSize + gap));
        // The rotation is reset along with the position, so that a body tilted by an earlier drop
        // lands flat again and each hit is comparable with the one before.
        b->body->SetTransform(b2Vec2(metres(p.x), metres(p.y)), 0.0f);
        b->body->SetLinearVelocity(b2Vec2(0, -speed));
        b->body->SetAngularVelocity(0.0f);
        // Moving a body with SetTransform does not wake it, and Box2D does not simulate a sleeping
        // body, so one that came to rest after the last drop is woken explicitly.
        b->body->SetAwake(true);
    }
    // A star at a level point flying at `velocity` (m/s), as a throw leaves it.
    Shuriken* starAt(Vec2 level, b2Vec2 velocity) {
        // The result may be null and is passed on as such. It is a plain pointer, so a test that
        // reads the star after its removal from the world has to hold it in a ForwardRefPtr.
        Shuriken* star = view->createBulletAtCenter(viewPoint(level), false);
        if (star && star->body) star->body->SetLinearVelocity(velocity);
        return star;
    }
    // Removal is judged by membership in the world's shape list, not by the state of the shape
    // itself; with no world at all the answer is false.
    bool inWorld(Shapes::Shape* shape) const { return view->world && view->world->shapes.contains(shape); }
};

TEST_F(Contacts, ABreakableBodyBreaksAboveSevenAndAHalfMetresASecondAtTheHitItsCountAllows) {
    struct Case {
        const char* what;
        std::string flags;
        float speed;
        int hits;      // drops made
        int breaksAt;  // 0: never
    };
    // The speeds leave room for the gravity added on the way down, about 0.16 m/s a frame: 7.0
    // stays near 7.2, still under the limit of 7.5, while 7.6 is above it from the start.
    const Case cases[] = {
        {"no count, just above", R"("sc": true, "br": true)", 7.6f, 1, 1},
        {"no count, at 7.0", R"("sc": true, "br": true)", 7.0f, 3, 0},
        {"a count of 3", R"("sc": true, "br": true, "ct": 3)", 8.0f, 3, 3},
        {"not breakable", R"("sc": true)", 9.0f, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("{\"poly\": [" + kFloor + ", " + square(1, 0, 0, 10, c.flags) + "]}");
        // Held by reference, because the crate is compared and its isTriggered read after it has
        // left the world.
        ForwardRefPtr<CuttableComposedShape> crate = body(1);
        ASSERT_TRUE(crate && crate->body);
        int brokeAt = 0;
        // The loop ends at the first break, since a crate outside the world cannot be dropped
        // again. brokeAt then holds the number of the drop that did it, or stays 0, which matches
        // breaksAt for the cases that must survive.
        for (int hit = 1; hit <= c.hits && brokeAt == 0; ++hit) {
            dropOnFloor(crate.get(), 10, 2, c.speed);
            // The gap of 2 points is 1/30 m, which even the slowest drop covers in about 0.005 s,
            // so three frames are ample for the hit and for the removal that follows it.
            for (int f = 0; f < 3; ++f) step();
            if (!inWorld(crate.get())) brokeAt = hit;
        }
        EXPECT_EQ(brokeAt, c.breaksAt);
        if (c.breaksAt) {
            EXPECT_TRUE(crate->isTriggered);
        }
    }
}

TEST_F(Contacts, AFixedBodyNeverBreaksByImpactButAStarBreaksItWhenItReactsToTheBlade) {
    // A breakable fixed body struck hard by a falling crate stays.
    load("{\"poly\": [" + square(0, 0, 100, 20, R"("f": true, "sc": true, "br": true)") + ", " +
         square(1, 0, 0, 10, R"("sc": true)") + "]}");
    ForwardRefPtr<CuttableComposedShape> fixedBody = body(0);
    // reactsToBlade is the precondition for the second half: the star's break depends on it, while
    // the impact rule has to spare the body regardless.
    ASSERT_TRUE(fixedBody && fixedBody->reactsToBlade);
    CuttableComposedShape* crate = body(1);
    // The crate's underside starts at level y −10 and the fixed body's top is at −80. At 12 m/s
    // the hit is well over the 7.5 that breaks a movable body, so what spares this one is that it
    // is fixed.
    crate->body->SetLinearVelocity(b2Vec2(0, -12));
    for (int f = 0; f < 20; ++f) step();
    EXPECT_TRUE(inWorld(fixedBody.get())) << "no impact breaks a fixed body";

    // A star does.
    starAt(Vec2(-100, -100), b2Vec2(17, 0));
    // The star starts level with the body's centre, 80 points left of its near side. The loop
    // stops as soon as the body is gone, and the 20 frames bound the wait if it stays.
    for (int f = 0; f < 20 && inWorld(fixedBody.get()); ++f) step();
    EXPECT_FALSE(inWorld(fixedBody.get()));
    EXPECT_TRUE(fixedBody->isTriggered);
}

TEST_F(Contacts, AThrownStarFliesStraightAtSeventeenMetresASecondSpinningItsPicture) {
    load(
        "{\"poly\": [{\"t\": 0, \"kis\": true, \"ce\": [-150, 100], \"p\": [[0, -40, 0, 40]], "
        "\"v\": [0, 0], \"i\": 0}]}");
    ASSERT_TRUE(view->hero);
    // The star is thrown through shootAtCenter(), not placed with createBulletAtCenter(), because
    // the speed, the shot count and hasThrown checked below are effects of a throw.
    view->gunMode = true;
    Shuriken* star = view->shootAtCenter(viewPoint(Vec2(100, -100)));
    ASSERT_TRUE(star && star->body);
    EXPECT_EQ(view->projectiles.size(), 1u);
    EXPECT_FLOAT_EQ(star->body->GetGravityScale(), 0.0f);
    EXPECT_TRUE(star->body->IsBullet());
    // This equals density times area for a disc of density 0.1 and radius 1/30 m, which is 2
    // points at 60 points a metre.
    const float mass = 0.1f * static_cast<float>(M_PI) / 900.0f;
    EXPECT_NEAR(star->body->GetMass(), mass, 1e-7f);
    EXPECT_NEAR(star->body->GetLinearVelocity().Length(), 17.19f, 0.01f);
    const b2Vec2 v0 = star->body->GetLinearVelocity();
    step(10);
    const b2Vec2 v = star->body->GetLinearVelocity();
    // With a gravity scale of 0 and nothing in the way, ten frames must leave both components as
    // they were; a drop in y would mean that gravity still acts on the star.
    EXPECT_NEAR(v.x, v0.x, 1e-4f);
    EXPECT_NEAR(v.y, v0.y, 1e-4f);
    ASSERT_TRUE(star->starTexture && star->starTexture->polygon);
    // The picture turns by −0.698 radians (40 degrees) a frame, so ten frames make −6.98, more
    // than a full turn. remainder() takes out whole turns, so the check passes whether the stored
    // angle is −6.98 or has been wrapped to −0.70.
    EXPECT_NEAR(std::remainder(star->starTexture->polygon->rotation + 10 * 0.6981317f, 2 * M_PI), 0.0, 1e-3);
    EXPECT_EQ(view->shotCount, 1);
    EXPECT_TRUE(view->hasThrown);
}

TEST_F(Contacts, StarsNeverCollideAndLiveThreeHundredFrames) {
    emptyLevel();
    Shuriken* a = starAt(Vec2(-100, 0), b2Vec2(1, 0));
    Shuriken* b = starAt(Vec2(-90, 0), b2Vec2(-1, 0));
    ASSERT_TRUE(a && b);
    // The collision filter is asked directly, so the answer does not depend on the two stars
    // meeting at some particular frame.
    EXPECT_FALSE(view->shouldCollide(view->world.get(), a->fixture, b->fixture));
    // Keeps the first star alive beyond its removal, so that its pointer can still be looked up
    // after the 300th frame.
    ForwardRefPtr<Shuriken> held(a);
    step(299);
    EXPECT_TRUE(inWorld(a));
    step();
    EXPECT_FALSE(inWorld(held.get())) << "removed at the end of its 300th frame";
    // Both stars were made before the first step, so the second one expires in the same frame.
    EXPECT_TRUE(view->projectiles.empty());
}

TEST_F(Contacts, AStarBouncingOnFixedSceneryIsRemovedAtItsTwentiethContact) {
    // Two fixed walls 60 points apart: the star bounces between them.
    load("{\"poly\": [" + square(0, -60, 0, 20, R"("f": true)") + ", " +
         square(1, 60, 0, 20, R"("f": true)") + "]}");
    ForwardRefPtr<Shuriken> star = starAt(Vec2(0, 0), b2Vec2(17, 0));
    int frames = 0;
    // The limit of 200 frames turns a star that is not removed into a failed check instead of an
    // endless loop.
    while (inWorld(star.get()) && frames < 200) {
        step();
        ++frames;
        // bouncesLeft counts down from 20, so a value of 1 means 19 contacts are used up and the
        // star must still be there; the next contact brings it to 0 and removes it.
        if (star->bouncesLeft == 1) {
            EXPECT_TRUE(inWorld(star.get())) << "19 contacts survived";
        }
    }
    EXPECT_FALSE(inWorld(star.get()));
    EXPECT_EQ(star->bouncesLeft, 0);
    EXPECT_TRUE(star->hasBounced);
}

TEST_F(Contacts, AnArmedEnemyParriesAStarAndAnUnarmedOneDiesWithItStuckInThePart) {
    struct Case {
        const char* what;
        bool cuttable;
        int kills;
    };
    // An enemy that is not cuttable is the armed one here: it parries, so no kill is counted. The
    // cuttable one dies of the same throw.
    for (const Case& c : {Case{"armed", false, 0}, Case{"unarmed", true, 1}}) {
        SCOPED_TRACE(c.what);
        emptyLevel();
        view->physicsFrozen = false;
        Victim* enemy = ragdoll(100, Vec2(60, 0), false, c.cuttable);
        ASSERT_TRUE(enemy);
        // The hero's star picture, to stick.
        view->hero = view->createCurrentKillerOfHeight(80, viewPoint(Vec2(-150, 0)), false, &hero,
                                                       view->heroLayer, true);
        ASSERT_TRUE(view->hero && view->hero->weapon);
        KillablePart* torso = enemy->parts[kBody];
        const Vec2 at = torso->position;
        // The star starts 40 points left of the torso's actual position, taken after the ragdoll
        // was built, so it flies at the torso whatever the character's proportions.
        ForwardRefPtr<Shuriken> star = view->createBulletAtCenter(at - Vec2(40, 0), false);
        star->body->SetLinearVelocity(b2Vec2(17, 0));
        for (int f = 0; f < 10 && inWorld(star.get()); ++f) step();
        EXPECT_FALSE(inWorld(star.get())) << "removed by the hit";
        EXPECT_EQ(view->killCount, c.kills);
        EXPECT_EQ(enemy->killed, c.cuttable);
        if (!c.cuttable) {
            EXPECT_GT(enemy->armFramesLeft, 0) << "it swings its arm";
            // A parried star must leave no picture in any part. The checks after this branch are
            // about a star that stuck, so the armed case skips them.
            for (KillablePart* p : enemy->parts) EXPECT_TRUE(p->impacts.empty());
            continue;
        }
        size_t stuck = 0;
        for (KillablePart* p : enemy->parts) {
            for (OpenGLPolygonTexture* impact : p->impacts) {
                ++stuck;
                // One below the part's own draw order puts the stuck star behind the part, and
                // sharing the victims' layer is what makes the two orders comparable.
                EXPECT_EQ(impact->zOrder, p->drawOrder - 1);
                EXPECT_EQ(impact->parent, view->victimLayer);
            }
            // Blood and stuck star must go together part by part: a part has both or neither.
            EXPECT_TRUE(p->bloods.empty() == (p->impacts.empty())) << "it bleeds where it was hit";
        }
        // The sum runs over all the parts, so a star that touched two neighbouring parts in the
        // same step must still leave a single picture.
        EXPECT_EQ(stuck, 1u);
    }
}

TEST_F(Contacts, AFreshStarPassesThroughTheHerosOwnBodyUntilItsFirstBounce) {
    load(
        R"({"poly": [{"t": 0, "kis": true, "sc": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
    ASSERT_TRUE(view->heroBody);
    Victim* own = view->heroBody.get();
    const Vec2 at = own->parts[kBody]->position;
    // It starts 30 points left of the torso; 15 frames at 10 m/s take it across the body, so being
    // alive afterwards shows that the contact was ignored, not missed.
    ForwardRefPtr<Shuriken> star = view->createBulletAtCenter(at - Vec2(30, 0), false);
    star->body->SetLinearVelocity(b2Vec2(10, 0));
    for (int f = 0; f < 15; ++f) step();
    EXPECT_FALSE(own->killed);
    EXPECT_TRUE(inWorld(star.get())) << "it flew through";

    // Bounced once, it kills the hero's body like any character.
    ForwardRefPtr<Shuriken> second = view->createBulletAtCenter(at - Vec2(30, 0), false);
    // The flag is set by hand in place of a real bounce. It is the one difference that matters
    // from the first star, which may still be flying but cannot disturb this one, as stars do not
    // collide with each other.
    second->hasBounced = true;
    second->body->SetLinearVelocity(b2Vec2(10, 0));
    for (int f = 0; f < 15 && !own->killed; ++f) step();
    EXPECT_TRUE(own->killed);
}

TEST_F(Contacts, AGoldenStarKillsEveryCharacterButHostagesAndFliesOn) {
    emptyLevel();
    Victim* armed = ragdoll(100, Vec2(-40, 0), false, false);
    // The hostage stands between the two enemies on the star's path, so the kill at x 120 shows
    // that the star went through the hostage as well as through the first enemy.
    Victim* hostageVictim = ragdoll(100, Vec2(40, 0), false, true, &hostage);
    hostageVictim->hostage = true;
    Victim* unarmed = ragdoll(100, Vec2(120, 0), false, true);
    ForwardRefPtr<CuttableComposedShape> crate;
    ForwardRefPtr<Shuriken> star = view->createBulletAtCenter(viewPoint(Vec2(-200, 0)), false);
    star->isGolden = true;
    const Vec2 torso = armed->parts[kBody]->position;
    // The star is moved to the height of the armed enemy's torso. Its position, in points, and its
    // body, in metres, are set together so that the two agree before the first step.
    star->position = Vec2(viewPoint(Vec2(-200, 0)).x, torso.y);
    star->body->SetTransform(b2Vec2(metres(star->position.x), metres(star->position.y)), 0);
    star->body->SetLinearVelocity(b2Vec2(17, 0));
    for (int f = 0; f < 30; ++f) step();
    EXPECT_TRUE(armed->killed);
    EXPECT_TRUE(unarmed->killed);
    EXPECT_FALSE(hostageVictim->killed);
    EXPECT_EQ(view->killCount, 2);
    // Hits on characters do not count as bounces for a golden star, unlike its contact with an
    // ordinary body in the next test.
    EXPECT_FALSE(star->hasBounced);
    for (Victim* v : {armed, unarmed}) {
        for (KillablePart* p : v->parts) EXPECT_TRUE(p->impacts.empty()) << "nothing sticks";
    }
    EXPECT_NEAR(star->body->GetLinearVelocity().x, 17.0f, 1e-3f) << "it never bounces";
}

TEST_F(Contacts, AGoldenStarIsCountedDownByBodiesButNeitherPushesNorSticks) {
    load("{\"poly\": [" + square(0, 0, 0, 20, R"("sc": true)") + "]}");
    CuttableComposedShape* crate = body(0);
    // Without gravity the crate stays in the star's path, and any velocity it has at the end could
    // come only from the star.
    crate->body->SetGravityScale(0.0f);
    ForwardRefPtr<Shuriken> star = starAt(Vec2(-100, 0), b2Vec2(17, 0));
    star->isGolden = true;
    for (int f = 0; f < 15; ++f) step();
    // The count goes from 20 to 19 although the star passes through: the whole crossing is a
    // single contact, not one for every frame of overlap.
    EXPECT_EQ(star->bouncesLeft, 19) << "one contact with one body";
    EXPECT_TRUE(star->hasBounced);
    EXPECT_NEAR(crate->body->GetLinearVelocity().Length(), 0.0f, 1e-4f);
    EXPECT_TRUE(crate->impacts.empty());
}

TEST_F(Contacts, AStarPushesAMovableBodyAfterTheStepAndStopsInOneThatStopsProjectiles) {
    load("{\"poly\": [" + square(0, 0, 0, 20, R"("sc": true)") + "]}");
    // The star that sticks is drawn with the hero's star picture, so a hero has to exist before
    // the hit.
    view->hero =
        view->createCurrentKillerOfHeight(80, viewPoint(Vec2(-150, 0)), false, &hero, view->heroLayer, true);
    CuttableComposedShape* crate = body(0);
    ASSERT_TRUE(crate->stopsProjectiles);
    crate->body->SetGravityScale(0.0f);
    ForwardRefPtr<Shuriken> star = starAt(Vec2(-60, 0), b2Vec2(17, 0));
    for (int f = 0; f < 10 && inWorld(star.get()); ++f) step();
    EXPECT_FALSE(inWorld(star.get()));
    // The star flies towards positive x, so a positive x velocity is a push away from it. Gravity
    // is off, so nothing else moves the crate.
    EXPECT_GT(crate->body->GetLinearVelocity().x, 0.0f) << "pushed away from the star";
    ASSERT_EQ(crate->impacts.size(), 1u);
    EXPECT_EQ(crate->impacts.at(0)->parent, view->bodyLayer);
    EXPECT_EQ(crate->impacts.at(0)->zOrder, -1);
    // The offset is measured from the crate's centre, whose left face is at −20: anything below
    // −15 lies at the edge the star hit, not in the middle or on the far side.
    EXPECT_LT(crate->impacts.at(0)->offset.x, -15.0f) << "stuck on the side it came from";
    EXPECT_TRUE(view->stepActions.empty()) << "kept only until they have run";
}

TEST_F(Contacts, ACharacterPartDiesOnAPoisonousBodyAndPassesThroughIt) {
    struct Case {
        const char* what;
        const char* flags;
        bool dies;
    };
    // Both fixed bodies let the character through; the second case shows that passing through a
    // body does not kill by itself.
    for (const Case& c : {Case{"poisonous", R"("f": true, "po": true)", true},
                          Case{"bullet-exclusive", R"("f": true, "be": true)", false}}) {
        SCOPED_TRACE(c.what);
        load("{\"poly\": [" + square(0, 0, 100, 30, c.flags) + "]}");
        Victim* enemy = ragdoll(100, Vec2(0, 0), false, true);
        for (int f = 0; f < 60; ++f) step();
        EXPECT_EQ(enemy->killed, c.dies);
        EXPECT_EQ(view->killCount, 0) << "poison is not counted";
        for (KillablePart* p : enemy->parts) EXPECT_TRUE(p->bloods.empty()) << "no blood from this rule";
        // The body spans level y −70 to −130, so a torso below −130 has come out underneath
        // instead of resting on top. View y grows upwards, hence the less-than.
        EXPECT_LT(enemy->parts[kBody]->position.y, viewPoint(Vec2(0, -130)).y) << "it fell through";
    }
}

TEST_F(Contacts, ASwitchFlipsOnceForAStarAndNeverForAFixedBody) {
    // The switch controls elements 1 and 2 by their "i" numbers. Element 2 carries "si" and stays
    // out of the world until the switch flips, so one flip must remove one body and bring in the
    // other.
    const std::string level =
        R"({"switches": [{"t": 6, "ce": [0, 0], "v": [2, 0, -10, 0, 10, 0], "swi": [1, 2], "i": 0}],
        "poly": [)" +
        square(1, -100, -200, 10, R"("sc": true)") + ", " +
        square(2, 100, -200, 10, R"("sc": true, "si": true)") + ", " + square(3, 0, 30, 10, R"("f": true)") +
        "]}";
    load(level);
    ASSERT_EQ(view->switches.size(), 1u);
    ForwardRefPtr<Switch> button = view->switches.at(0);
    ForwardRefPtr<CuttableComposedShape> vanishing = body(1);
    EXPECT_FALSE(body(2));
    step(5);
    EXPECT_FALSE(button->isFlipped) << "the fixed body touching it does nothing";

    ForwardRefPtr<Shuriken> star = starAt(Vec2(-60, 0), b2Vec2(17, 0));
    for (int f = 0; f < 10 && !button->isFlipped; ++f) step();
    ASSERT_TRUE(button->isFlipped);
    // One more frame after the flip, so that its effects on the controlled bodies are in place
    // before they are checked.
    step();
    EXPECT_TRUE(body(2)) << "its \"si\" body entered the world";
    EXPECT_FALSE(inWorld(vanishing.get())) << "the other burnt away";
    bool burning = false;
    // The burning shows up as a PlimoAnimation in the view's list. Other animations may be there
    // too, so the whole list is searched.
    for (OutAnimation* a : view->animations) burning = burning || dynamic_cast<PlimoAnimation*>(a);
    EXPECT_TRUE(burning);
    EXPECT_TRUE(button->controlledBodies.empty()) << "it acts once";
    EXPECT_TRUE(logs().contains("switch"));
}

}  // namespace

namespace {

using namespace character_test;

// Fixture for ropes: hangingCrate() loads a fresh level with one rope at x 0, and starAcross()
// sends a star over it from the left.
class StarsAndRopes : public Characters {
  protected:
    // A crate hanging from a rope (cuttable with `cuttable`), the rope from level y 150 down to
    // the crate's top.
    void hangingCrate(bool cuttable) {
        load(
            std::string(R"({"poly": [{"t": 0, "sc": true, "p": [[-50, -50, -50, 50, 50, 50, 50, -50]],
              "tp": {"p": [-50, -50, -50, 50, 50, 50, 50, -50]}, "v": [0, 0], "i": 1}],
          "pins": [{"t": 3, )") +
            (cuttable ? R"("sc": true, )" : "") +
            R"("ce": [0, -150], "pia": -1, "pib": 1, "la": [0, 0], "lb": [0, 100], "v": [1, 0, 0, 0], "i": 3}]})");
        ASSERT_EQ(view->ropes.size(), 1u);
        step();  // the chain takes its place
    }
    // The rope is 150 points away, or 2.5 m, which takes about 0.15 s at 17 m/s. The golden flag
    // is set before the first step, so it already holds at any contact.
    Shuriken* starAcross(float levelY, bool golden) {
        Shuriken* star = view->createBulletAtCenter(viewPoint(Vec2(-150, levelY)), false);
        star->isGolden = golden;
        star->body->SetLinearVelocity(b2Vec2(17, 0));
        return star;
    }
};

TEST_F(StarsAndRopes, AGoldenStarCutsAnUncuttableRopeAnOrdinaryOneGlancesOff) {
    for (bool golden : {false, true}) {
        SCOPED_TRACE(golden ? "golden" : "ordinary");
        hangingCrate(false);
        starAcross(100, golden);
        bool fell = false;
        // `fell` is overwritten every frame. With the golden star the loop ends on the frame of
        // the cut, so the value left is whether that very frame added an animation.
        for (int f = 0; f < 20 && !view->ropes.empty(); ++f) {
            const size_t animations = view->animations.size();
            step();
            fell = view->animations.size() > animations;
        }
        EXPECT_EQ(view->ropes.empty(), golden);
        EXPECT_EQ(fell, golden) << "a cut rope leaves its falling picture";
    }
}

TEST_F(StarsAndRopes, TwoStarsCrossingOneRopeInOneFrameCutItOnce) {
    hangingCrate(true);
    ForwardRefPtr<CuttableRope> rope = view->ropes.at(0);
    // Same starting x and same speed, 10 points apart in height: both stars reach the rope in the
    // same frame, so the second meets a rope that the first has already cut.
    starAcross(100, false);
    starAcross(110, false);
    size_t cutFrames = 0;
    for (int f = 0; f < 20; ++f) {
        const size_t before = view->ropes.size();
        const size_t animations = view->animations.size();
        step();
        // A drop in the number of ropes marks the frame of the cut, and the animations of just
        // that frame are compared; a second cut of the same rope would add another falling
        // picture.
        if (view->ropes.size() < before) {
            ++cutFrames;
            EXPECT_EQ(view->animations.size(), animations + 1) << "one falling rope";
        }
    }
    EXPECT_EQ(cutFrames, 1u);
    EXPECT_TRUE(view->ropes.empty());
}

}  // namespace

namespace {

using namespace character_test;

// The running example without its rope: a crate held 100 level points above an enemy standing on
// the floor, or 5 points above it.
std::string crateOverEnemy(int gap) {
    // The head is at level y −150 (floor top −230 plus 80 of height) and the crate's half-size is
    // 50. A gap of 100 puts its centre at level 0, document 0; a gap of 5 puts it at level −95,
    // document 95.
    const int crateY = -(-150 + gap + 50);  // document y of the crate's centre
    return "{\"poly\": [" + kFloor + ", " + square(1, 0, crateY, 50, R"("sc": true)") +
           R"(, {"t": 0, "vi": true, "sc": true, "ce": [0, 190], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 2}]})";
}

TEST_F(Contacts, ACrateDroppedAHundredPointsKillsTheEnemyAndFivePointsDoNotEvenWakeIt) {
    struct Case {
        int gap;
        bool killed, awake;
    };
    // The short drop must leave the character asleep as well as alive: a light touch does not
    // start its ragdoll.
    for (const Case& c : {Case{100, true, true}, Case{5, false, false}}) {
        SCOPED_TRACE(testing::Message() << "a drop of " << c.gap);
        load(crateOverEnemy(c.gap));
        ASSERT_EQ(view->victims.size(), 1u);
        Victim* enemy = view->victims.at(0);
        for (int f = 0; f < 60; ++f) step();
        EXPECT_EQ(enemy->killed, c.killed);
        EXPECT_EQ(enemy->awake, c.awake);
        EXPECT_EQ(view->killCount, c.killed ? 1 : 0);
        size_t emitters = 0;
        for (KillablePart* p : enemy->parts) emitters += p->bloods.size();
        EXPECT_EQ(emitters > 0, c.killed) << "a hard hit bleeds";
    }
}

TEST_F(Contacts, ADeadCharacterHitHardAgainBleedsAgainFromWhatItsBudgetAllows) {
    struct Case {
        int budget;
        int totalFrames;
    };
    for (const Case& c : {Case{3000, 140}, Case{100, 25}}) {
        SCOPED_TRACE(testing::Message() << "a budget of " << c.budget);
        load(crateOverEnemy(100));
        Victim* enemy = view->victims.at(0);
        // Killed before the crate lands, so the coming hit is one on a dead character. The budget
        // is set after this call and the kill count read last, so neither is affected by the
        // killing itself.
        enemy->setKilled(true);
        enemy->bloodBudget = c.budget;
        const int kills = view->killCount;
        KillablePart* hit = nullptr;
        for (int f = 0; f < 60 && !hit; ++f) {
            step();
            for (KillablePart* p : enemy->parts) {
                if (!p->bloods.empty()) hit = p;
            }
        }
        ASSERT_TRUE(hit);
        // The length does not grow in proportion to the budget: 3000 gives 140 frames, where 100
        // still gives 25.
        EXPECT_EQ(hit->bloods.at(0)->totalFrames, c.totalFrames);
        EXPECT_EQ(view->killCount, kills) << "a dead character is not counted again";
    }
}

}  // namespace

namespace {

using namespace character_test;

// Counts the plays its throttle lets through.
template <typename Sound>
class CountedSound : public Sound {
  public:
    // Replaces the playing itself, which comes after the base class has applied its throttle, so
    // no audio is needed and a refused play is not counted.
    void playSoundToExtend() override { ++plays; }
    int plays = 0;
};

TEST_F(Contacts, ContactSoundsPlayAboveTheirSpeedsAndNoFasterThanTheirThrottle) {
    struct Case {
        const char* what;
        bool onEnemy;  // dropped on the enemy's head, else on the floor
        float speed;
        int contactPlays, victimPlays;
    };
    // Each pair brackets a threshold: between 1.0 and 1.5 for two bodies, between 2.2 and 2.8 for
    // a body on a character's part. A hit on a part must not play the body sound, even at 2.8.
    const Case cases[] = {
        {"bodies at 1.0", false, 1.0f, 0, 0},
        {"bodies at 1.5", false, 1.5f, 1, 0},
        {"on a part at 2.2", true, 2.2f, 0, 0},
        {"on a part at 2.8", true, 2.8f, 0, 1},
    };
    // One fake time shared by the view and the sounds. The clocks capture it by reference, so
    // changing it here moves them all.
    double now = 100.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(crateOverEnemy(100));
        view->setSoundClock([&now] { return now; });
        auto contact = std::make_unique<CountedSound<ContactSound>>();
        auto victim = std::make_unique<CountedSound<VictimContactSound>>();
        // Plain pointers are taken before ownership moves to the view, to read the counters later;
        // they are valid as long as the view keeps these sounds.
        auto* contactPlays = contact.get();
        auto* victimPlays = victim.get();
        contact->setClock([&now] { return now; });
        victim->setClock([&now] { return now; });
        view->contactSound = std::move(contact);
        view->victimContactSound = std::move(victim);
        CuttableComposedShape* crate = body(1);
        // Just above the head (at level y −150), or beside the enemy over the floor; the speed
        // at the hit is the one given, give or take a frame of gravity (0.16 m/s).
        const Vec2 p = viewPoint(c.onEnemy ? Vec2(0, -150 + 50 + 0.5f) : Vec2(150, -230 + 50 + 0.5f));
        crate->body->SetTransform(b2Vec2(metres(p.x), metres(p.y)), 0.0f);
        crate->body->SetLinearVelocity(b2Vec2(0, -c.speed));
        for (int f = 0; f < 3; ++f) step();
        EXPECT_EQ(contactPlays->plays, c.contactPlays);
        EXPECT_EQ(victimPlays->plays, c.victimPlays);
        // Ten seconds pass between cases, so that no throttle carries over from one to the next.
        now += 10.0;
    }

    // A second hard hit within the throttle's interval plays nothing.
    load(crateOverEnemy(100));
    auto contact = std::make_unique<CountedSound<ContactSound>>();
    auto* plays = contact.get();
    contact->minimumInterval = 1.0;
    contact->setClock([&now] { return now; });
    view->contactSound = std::move(contact);
    CuttableComposedShape* crate = body(1);
    for (int drop = 0; drop < 2; ++drop) {
        const Vec2 p = viewPoint(Vec2(150, -230 + 50 + 2));
        crate->body->SetTransform(b2Vec2(metres(p.x), metres(p.y)), 0.0f);
        crate->body->SetLinearVelocity(b2Vec2(0, -3.0f));
        for (int f = 0; f < 3; ++f) step();
        // The second drop comes half a second after the first, inside the interval of 1.0. At 3.0
        // m/s it is loud enough to play, so the throttle alone holds it back.
        now += 0.5;
    }
    EXPECT_EQ(plays->plays, 1);
}

}  // namespace

namespace {

using namespace character_test;

// Hears the outcome calls, and whether the world was stepping at each.
class SteppingDelegate : public GameViewDelegate {
  public:
    // The state is copied at the moment of the call, because by the time step() returns the world
    // is unlocked and levelDone has been set.
    void gameViewLevelComplete(GameView* view) override {
        ++completions;
        insideStep = view->world && view->world->box2dWorld && view->world->box2dWorld->IsLocked();
        levelDoneAtCall = view->levelDone;
        killsAtCall = view->killCount;
    }
    int completions = 0;
    bool insideStep = false;
    // Starts as true, the opposite of what the test expects, so the check cannot pass unless the
    // call was made.
    bool levelDoneAtCall = true;
    int killsAtCall = 0;
};

TEST_F(Contacts, AKillInAContactEndsTheLevelFromInsideTheStepOnce) {
    struct Case {
        const char* what;
        std::string level;
        int kills;
    };
    // One crate wide enough to land on two heads in the same step, 100 points above them.
    const std::string twoEnemies =
        "{\"poly\": [" + kFloor + ", " + square(1, 0, -30, 80, R"("sc": true)") +
        R"(, {"t": 0, "vi": true, "sc": true, "ce": [-40, 190], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 2})" +
        R"(, {"t": 0, "vi": true, "sc": true, "ce": [40, 190], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 3}]})";
    // An enemy falling onto a poisonous floor.
    const std::string poison =
        "{\"poly\": [" + square(0, 0, 250, 40, R"("f": true, "po": true)") +
        R"(, {"t": 0, "vi": true, "sc": true, "ce": [0, 100], "p": [[0, -40, 0, 40]], "v": [0, 0], "i": 1}]})";
    const Case cases[] = {
        {"a crate on the only enemy", crateOverEnemy(100), 1},
        {"a crate on two enemies at once", twoEnemies, 2},
        {"a poisonous body", poison, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteppingDelegate delegate;
        // The view is given the address of a local object, so it is cleared again after the loop,
        // before the delegate goes out of scope.
        view->delegate = &delegate;
        load(c.level);
        int frameOfCall = -1;
        // All 90 frames run even after the level has ended, so a second completion call would be
        // caught.
        for (int f = 0; f < 90; ++f) {
            const int before = delegate.completions;
            step();
            if (delegate.completions > before && frameOfCall < 0) frameOfCall = f;
        }
        view->delegate = nullptr;
        EXPECT_EQ(delegate.completions, 1);
        EXPECT_TRUE(delegate.insideStep) << "told while Box2D was stepping";
        EXPECT_FALSE(delegate.levelDoneAtCall) << "levelDone follows the call";
        EXPECT_TRUE(view->levelDone);
        // With two enemies the count must already be 2 at the call, so the end is not announced
        // between the two kills. The poisonous floor ends the level with a count of 0, as its
        // kills are not counted.
        EXPECT_EQ(delegate.killsAtCall, c.kills) << "every kill of that step counted first";
        EXPECT_EQ(view->killCount, c.kills);
        for (Victim* v : view->victims) EXPECT_TRUE(v->killed);
        EXPECT_GE(frameOfCall, 0);
    }
}

}  // namespace
