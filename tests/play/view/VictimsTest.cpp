// Victims in play: waking, killing, the arm swing, the hero's hidden body, the blood the frame
// loop runs, collision indexes through pins, a character leaving the level whole, and the hero's
// vanish cycle.
#include "CharacterFixture.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "play/animations/SwordSliceAnimation.h"

#include <box2d/b2_revolute_joint.h>

#include <algorithm>
#include <string>

namespace {

using namespace character_test;

// A floor and an unarmed enemy 100 high standing on it, at the level origin; an armed one beside.
const char kStanding[] = R"({"poly": [
    {"t": 0, "f": true, "ce": [0, 70], "p": [[-220, -20, -220, 20, 220, 20, 220, -20]], "v": [0, 0], "i": 0},
    {"t": 0, "vi": true, "sc": true, "ce": [-60, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1},
    {"t": 0, "vi": true, "ce": [60, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 2}]})";

b2RevoluteJoint* revolute(CuttablePin* pin) {
    return static_cast<b2RevoluteJoint*>(pin->box2dJoint);
}

bool rigid(Victim* v) {
    for (CuttablePin* pin : v->joints) {
        b2RevoluteJoint* joint = revolute(pin);
        if (!joint->IsLimitEnabled() || joint->GetLowerLimit() != 0.0f || joint->GetUpperLimit() != 0.0f)
            return false;
    }
    return true;
}

bool inWorld(GameView& view, Shapes::Shape* shape) {
    return std::find(view.world->shapes.begin(), view.world->shapes.end(), shape) != view.world->shapes.end();
}

TEST_F(Characters, OnlyATorsoMovingAt15OrFasterWakesAVictimThatNothingHits) {
    load(kStanding);
    ASSERT_EQ(view->victims.size(), 2u);
    step(60);
    for (Victim* v : view->victims) {
        EXPECT_FALSE(v->awake) << "standing still, it stays asleep";
        EXPECT_TRUE(rigid(v)) << "and stiff";
        for (CuttablePin* pin : v->joints) EXPECT_NEAR(revolute(pin)->GetJointAngle(), 0.0f, 0.01f);
    }

    Victim* v = view->victims.at(0);
    struct Case {
        Part part;
        float speed;
        bool wakes;
    } cases[] = {{kBody, 1.49f, false}, {kLeftArm, 10.0f, false}, {kHead, 10.0f, false}, {kBody, 1.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        v->parts[c.part]->body->SetLinearVelocity(b2Vec2(0.0f, -c.speed));
        v->updateAwake(1.5f);
        v->parts[c.part]->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(v->awake, c.wakes);
        EXPECT_EQ(rigid(v), !c.wakes);
    }
    EXPECT_FALSE(v->killed) << "waking does not kill";
}

TEST_F(Characters, AKillScreamsOnceShowsTheDeadHeadOnceAndWakesOnlyASleepingVictim) {
    load(kStanding);
    view->physicsFrozen = true;
    SoundManager* sounds = SoundManager::sharedInstance();
    sounds->remainingScreams = SoundManager::screamSounds();
    sounds->lastScreamTime = static_cast<double>(ApplicationUtils::getCurrentTime());
    step();
    Victim* v = view->victims.at(0);
    KillablePart* head = v->parts[kHead];
    ForwardRefPtr<OpenGLPolygonTexture> living = head->texture;
    ASSERT_TRUE(living && v->killedTexture);
    EXPECT_TRUE(viewPixel(head->position, kHeadPx));

    v->setKilled(true);
    EXPECT_TRUE(v->killed);
    EXPECT_TRUE(v->awake) << "a kill wakes it";
    EXPECT_FALSE(rigid(v));
    EXPECT_EQ(sounds->remainingScreams.size(), 24u) << "one scream";
    EXPECT_EQ(head->texture, v->killedTexture);
    EXPECT_FALSE(living->isVisible());
    EXPECT_EQ(v->killedTexture->zOrder, living->zOrder) << "the dead head takes the living one's place";
    EXPECT_EQ(v->killedTexture->parent, view->victimLayer);

    // A second kill changes nothing, nor does it reopen the pins (marked here).
    revolute(v->joints[2])->SetLimits(0.1f, 0.2f);
    v->setKilled(true);
    EXPECT_EQ(sounds->remainingScreams.size(), 24u) << "still one scream";
    EXPECT_EQ(head->texture, v->killedTexture);
    EXPECT_FLOAT_EQ(revolute(v->joints[2])->GetLowerLimit(), 0.1f);
    step();
    dumpFrame("victim_dead_head");
    EXPECT_TRUE(v->killedTexture->isVisible());
    EXPECT_TRUE(viewPixel(head->position, kDeadHeadPx));

    // Killing a victim already awake leaves its pins as they are.
    Victim* other = view->victims.at(1);
    other->setAwake(true);
    revolute(other->joints[4])->SetLimits(-0.3f, 0.3f);
    other->setKilled(true);
    EXPECT_FLOAT_EQ(revolute(other->joints[4])->GetLowerLimit(), -0.3f);
    EXPECT_EQ(sounds->remainingScreams.size(), 23u);
}

TEST_F(Characters, AnArmedVictimSwingsItsWeaponArmOneTurnIn14FramesWhileAsleep) {
    load(kStanding);
    view->physicsFrozen = true;  // the swing's moves are not undone by the physics
    Victim* armed = view->victims.at(1);
    Victim* unarmed = view->victims.at(0);
    KillablePart* foreArm = armed->parts[kLeftForeArm];
    const Vec2 rest = foreArm->position;
    const float angle = foreArm->rotation;
    armed->animateArm();
    EXPECT_EQ(armed->armFramesLeft, 14);
    EXPECT_FLOAT_EQ(armed->armStep, -kPi / 7) << "clockwise, facing right";
    step();
    EXPECT_EQ(armed->armFramesLeft, 13);
    const Vec2 turned = Utils::rotatePointAroundPointRadians(rest, armed->armPivot, -kPi / 7);
    EXPECT_NEAR(foreArm->position.x, turned.x, 1e-3);
    EXPECT_NEAR(foreArm->position.y, turned.y, 1e-3);
    EXPECT_FLOAT_EQ(foreArm->rotation, angle - kPi / 7);
    step(4);
    EXPECT_EQ(armed->armFramesLeft, 9);
    armed->animateArm();
    EXPECT_EQ(armed->armFramesLeft, 14) << "a second swing starts over";
    step(14);
    EXPECT_EQ(armed->armFramesLeft, 0);
    EXPECT_NEAR(foreArm->armRotation, -2 * kPi, 1e-4) << "one full turn";

    // Nothing to swing: the counter runs, nothing moves.
    ASSERT_TRUE(unarmed->armParts.empty());
    std::vector<Vec2> places;
    for (KillablePart* p : unarmed->parts) places.push_back(p->position);
    unarmed->animateArm();
    step(14);
    EXPECT_EQ(unarmed->armFramesLeft, 0);
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(unarmed->parts[i]->position, places[i]);

    // Awake, it does not swing.
    armed->setAwake(true);
    armed->animateArm();
    EXPECT_EQ(armed->armFramesLeft, 0);
}

TEST_F(Characters, TheHerosOwnBodyIsNeitherDrawnNorSwungUntilItDiesAndThenTheHeroStopsDrawing) {
    load(
        R"({"poly": [{"t": 0, "kis": true, "sc": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
    view->physicsFrozen = true;
    Victim* body = view->heroBody.get();
    ASSERT_TRUE(body && view->hero);
    EXPECT_TRUE(body->hiddenUntilKilled);
    body->animateArm();
    step(3);
    EXPECT_EQ(body->armFramesLeft, 14) << "no swing while hidden";
    for (KillablePart* p : body->parts) {
        if (p->texture) EXPECT_FALSE(p->texture->container) << "never drawn";
    }
    EXPECT_TRUE(view->hero->bodyTexture->container) << "the hero is drawn instead";
    EXPECT_TRUE(viewPixel(view->hero->shootingArmCenter + Vec2(0, -25), regionColour(hero, "front forearm")));

    body->setKilled(true);
    step();
    dumpFrame("hero_body_killed");
    for (KillablePart* p : body->parts) {
        if (p->texture) EXPECT_TRUE(p->texture->container) << "drawn once dead";
    }
    EXPECT_FALSE(view->hero->bodyTexture->container) << "the hero's own pictures stop";
    EXPECT_FALSE(view->hero->armTexture->container);
    EXPECT_FALSE(view->hero->weapon->texture->container);
    EXPECT_TRUE(viewPixel(body->parts[kHead]->position, kDeadHeadPx));
}

TEST_F(Characters, TheFrameLoopBleedsEveryPartUnlessBloodIsOff) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "blood off" : "blood on");
        load(kStanding);
        view->bloodDisabled = off;
        Victim* v = view->victims.at(0);
        ForwardRefPtr<KillablePartBlood> blood = KillablePartBlood::create();
        v->parts[kLeftArm]->addbloodPart(blood.get(), 140);
        ForwardRefPtr<KillablePartBlood> second = KillablePartBlood::create();
        v->parts[kHead]->addbloodPart(second.get(), 140);
        const size_t before = view->bloodParticleManager.animations.size();
        step(5);
        EXPECT_EQ(blood->framesEmitted, off ? 0 : 5);
        EXPECT_EQ(second->framesEmitted, off ? 0 : 5);
        EXPECT_EQ(v->parts[kLeftArm]->bloods.size(), 1u) << "the emitter stays on its part";
        EXPECT_EQ(view->bloodParticleManager.animations.size() - before, off ? 0u : 10u);
    }
}

// Emitters starting together, one while others spray, one as another stops, and long after: the
// blood pool grows only in the frame an emitter starts, and the drops of every later frame come
// from it.
TEST_F(Characters, TheBloodPoolGrowsOnlyInTheFramesEmittersStart) {
    load(kStanding);
    Victim* v = view->victims.at(0);
    struct Start {
        int frame;
        Part part;
        int amount;
    };
    const Start starts[] = {
        {0, kLeftArm, 140}, {0, kHead, 60}, {30, kBody, 140}, {40, kHead, 25}, {200, kLeftArm, 80}};
    ParticleManager& pool = view->bloodParticleManager;
    auto held = [&] { return pool.animations.size() + pool.availableAnimations.size(); };
    size_t before = held(), most = 0;
    for (int frame = 0; frame < 400; ++frame) {
        bool started = false;
        for (const Start& s : starts) {
            if (s.frame != frame) continue;
            v->parts[s.part]->addbloodPart(KillablePartBlood::create(), s.amount);
            started = true;
        }
        step();
        if (!started) EXPECT_EQ(held(), before) << "frame " << frame;
        before = held();
        most = std::max(most, pool.animations.size());
    }
    EXPECT_GT(most, 40u) << "the drops outgrew the ready particles";
    EXPECT_TRUE(pool.animations.empty()) << "every drop has run out";
}

TEST_F(Characters, ACollisionIndexSpreadsThroughPinsButNotThroughRopes) {
    // Two unarmed enemies, the first one's head roped to the second one's head.
    load(R"({"poly": [
        {"t": 0, "vi": true, "sc": true, "ce": [-60, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1},
        {"t": 0, "vi": true, "sc": true, "ce": [60, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 2}],
      "pins": [{"t": 3, "ce": [0, 0], "pia": 1, "pib": 2, "bpt": 1, "la": [0, 0], "lb": [0, 0], "v": [1, 0, 0, 0], "i": 3}]})");
    ASSERT_EQ(view->ropes.size(), 1u);
    Victim* a = view->victims.at(0);
    Victim* b = view->victims.at(1);
    a->parts[kBody]->collisionIndex = 99;
    a->parts[kBody]->applyCollisionIndexToPinedParts();
    for (KillablePart* p : a->parts) EXPECT_EQ(p->collisionIndex, 99);
    for (KillablePart* p : b->parts) EXPECT_EQ(p->collisionIndex, 2) << "the rope does not carry it";

    // A limb cut loose (its shoulder pin gone) takes an index of its own, with what hangs on it.
    a->setAwake(true);  // pins of a loose victim are no longer read
    view->world->removeJoint(a->joints[0]);
    view->physicsFrozen = true;
    step();  // the pin lets go of Box2D's joint once its last reference goes, at the frame's end
    a->parts[kLeftArm]->collisionIndex = 100;
    a->parts[kLeftArm]->applyCollisionIndexToPinedParts();
    for (size_t i = 0; i < a->parts.size(); ++i) {
        EXPECT_EQ(a->parts[i]->collisionIndex, i == kLeftArm || i == kLeftForeArm ? 100 : 99) << i;
    }
    // Parts of one index never touch; parts of two do.
    b2Fixture* arm = a->parts[kLeftArm]->body->GetFixtureList();
    b2Fixture* foreArm = a->parts[kLeftForeArm]->body->GetFixtureList();
    b2Fixture* torso = a->parts[kBody]->body->GetFixtureList();
    EXPECT_FALSE(view->shouldCollide(view->world.get(), arm, foreArm));
    EXPECT_TRUE(view->shouldCollide(view->world.get(), arm, torso));
}

TEST_F(Characters, APartLeavingTheLevelTakesItsWholeCharacterButNotALimbCutOffEarlier) {
    struct Case {
        const char* what;
        Part leaving;
        float below;  // how far below the character's bottom limit it is put
        bool cutArm;  // the left arm carries another index, as a limb cut off
        bool removed;
    } cases[] = {
        {"a foot a hair below", kLeftFoot, 0.01f, false, true},
        {"the head well below", kHead, 50.0f, true, true},
        {"a foot exactly on the limit", kLeftFoot, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(kStanding);
        view->physicsFrozen = true;  // the limit is tested on the places set here
        Victim* v = view->victims.at(0);
        std::vector<ForwardRefPtr<KillablePart>> parts(v->parts.begin(), v->parts.end());
        if (c.cutArm) {
            parts[kLeftArm]->collisionIndex = 50;
            parts[kLeftForeArm]->collisionIndex = 50;
        }
        KillablePart* leaving = parts[c.leaving].get();
        leaving->position.y = leaving->limitBottom - c.below;
        step();
        EXPECT_EQ(v->killed, c.removed) << "a character whose part leaves dies";
        for (size_t i = 0; i < parts.size(); ++i) {
            const bool stays = !c.removed || (c.cutArm && (i == kLeftArm || i == kLeftForeArm));
            EXPECT_EQ(inWorld(*view, parts[i].get()), stays) << i;
            EXPECT_EQ(parts[i]->isQueuedForRemoval, !stays) << i;
        }
        EXPECT_TRUE(view->shapesToRemove.empty());
        EXPECT_FALSE(view->victims.at(1)->killed) << "the other character stays";
    }
}

TEST_F(Characters, TheHeroVanishCycleAdvancesOnlyOnFramesWithoutEffectsAndWithPhysicsRunning) {
    load(R"({"poly": [{"t": 0, "ki": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
    Killer* hero = view->hero.get();
    ASSERT_TRUE(hero && !view->gunMode);
    step();
    EXPECT_TRUE(hero->isVisible());

    // Vanished, with a slash still running: it stays vanished.
    view->heroVanishState = 1;
    view->addDisappearingAnimation(true, true);
    ASSERT_EQ(view->animations.size(), 1u);
    int frames = 0;
    while (!view->animations.empty() && frames < 60) {
        step();
        ++frames;
        EXPECT_EQ(view->heroVanishState, 1);
        EXPECT_FALSE(hero->isVisible());
    }
    ASSERT_TRUE(view->animations.empty());
    EXPECT_GT(frames, 5) << "the slash ran for 0.14 s";

    // Physics frozen (the golden katana's effect): still vanished.
    view->physicsFrozen = true;
    step(3);
    EXPECT_EQ(view->heroVanishState, 1);
    view->physicsFrozen = false;

    // The first frame without effects starts the return: the line from the stroke's end back.
    view->lastStrokeEnd = view->levelOrigin + Vec2(100, 0);
    step();
    EXPECT_EQ(view->heroVanishState, 2);
    ASSERT_EQ(view->animations.size(), 1u);
    auto* line = dynamic_cast<SwordSliceAnimation*>(view->animations.at(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint, view->lastStrokeEnd);
    EXPECT_FALSE(hero->isVisible()) << "not yet shown while it returns";
    while (!view->animations.empty()) {
        step();
        EXPECT_EQ(view->heroVanishState, 2);
    }
    step();
    EXPECT_EQ(view->heroVanishState, 0);
    EXPECT_TRUE(hero->isVisible()) << "shown again once the return has ended";

    // A throwing level has no vanish cycle.
    load(R"({"poly": [{"t": 0, "kis": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
    view->heroVanishState = 1;
    step(3);
    EXPECT_EQ(view->heroVanishState, 1);
    EXPECT_TRUE(view->hero->isVisible());
}

}  // namespace
