/*
 * Builds a GameView from small JSON levels, plays it frame by frame and reads back the physics
 * world, the level state, the theme and the triangles drawn. The tests share the PlayView fixture
 * and its `view`: load() makes elements and world from a level's text, addBox() puts a plain box
 * into that world and step() plays frames. Frames count only once a world exists, so tests of the
 * frame loop load a level first. resetValues() takes the world down but leaves the elements, from
 * which createPhysicsWorld() can build another. Drawing is checked through a node that gives out
 * its vertices, or through pixels of a played frame.
 */
#include "PlayViewFixture.h"

#include "core/physics/Box2DRevoluteJoint.h"
#include "core/settings/SettingsManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "services/porting/GameLogic.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace play_test;

// Two elements without polygons. They appear in the view's element list but bring no Box2D body,
// so after loading, the world's one body is the screen's.
const char kTwoBodies[] = R"({"poly": [{"t": 0, "i": 0, "v": [0, 0]}, {"t": 0, "i": 1, "v": [0, 0]}]})";

// Gives null while there is no screen shape, so a test can assert on the result instead of
// following a null pointer.
b2Body* screenBody(GameView& view) {
    return view.screenRect ? view.screenRect->body : nullptr;
}

// Compares addresses and does not look into `body`, so it can also be asked about a body that
// Box2D has already destroyed.
bool bodyListHolds(b2World* world, b2Body* body) {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b == body) return true;
    }
    return false;
}

// World build ------------------------------------------------------------------------------

TEST_F(PlayView, TheWorldIsBuiltAsTheLevelNeedsIt) {
    load(kTwoBodies);
    ASSERT_TRUE(view->world);
    Box2DWorld& world = *view->world;
    EXPECT_EQ(world.box2dWorld->GetGravity().x, 0.0f);
    EXPECT_FLOAT_EQ(world.box2dWorld->GetGravity().y, -9.81f);
    EXPECT_EQ(world.velocityIterations, 18);
    EXPECT_EQ(world.positionIterations, 14);
    EXPECT_EQ(world.ratio, 60.0f);  // 60 × a level scale of 1 before any layout
    // The view itself decides which fixtures meet, by the matrix below. The groups are therefore
    // rows of that matrix and do not follow Box2D's own rule, under which two fixtures of one
    // positive group would always collide.
    EXPECT_EQ(world.contactFilterDelegate, view.get());

    // Eight groups: 0 collides with none, 4 not with 4, every other pair does.
    ASSERT_EQ(view->collisionMatrix->count, 8);
    // Goes through all 64 ordered pairs, so (2, 4) and (4, 2) are both checked and the matrix must
    // be symmetric.
    for (short a = 0; a < 8; ++a) {
        for (short b = 0; b < 8; ++b) {
            // For example, 4 with 2 gives true, 4 with 4 false, and 0 gives false whatever the
            // other is.
            const bool expected = a != 0 && b != 0 && !(a == 4 && b == 4);
            EXPECT_EQ(view->collisionMatrix->groupIndex(a, b), expected) << a << " with " << b;
        }
    }

    // One row per kind of fixture. The group links a preset to the matrix above: projectiles are
    // in 4 and so pass through each other, but they hit bodies in 2 and victims in 3. With
    // restitution 1 and friction 0, a projectile loses no speed to the bounce itself.
    struct Preset {
        const char* name;
        Box2DFixtureDescriptor* d;
        float density, restitution, friction;
        bool sensor;
        int group;
    } presets[] = {
        {"body", view->bodyFixturePreset.get(), 2.1f, 0.35f, 0.2f, false, 2},
        {"sensor", view->sensorFixturePreset.get(), 0.0f, 0.0f, 0.2f, true, 6},
        {"projectile", view->projectileFixturePreset.get(), 0.1f, 1.0f, 0.0f, false, 4},
        {"victim", view->victimFixturePreset.get(), 2.0f, 0.35f, 0.2f, false, 3},
    };
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.d);
        EXPECT_FLOAT_EQ(p.d->density, p.density);
        EXPECT_FLOAT_EQ(p.d->restitution, p.restitution);
        EXPECT_FLOAT_EQ(p.d->friction, p.friction);
        EXPECT_EQ(p.d->isSensor, p.sensor);
        EXPECT_EQ(p.d->contactFilter->groupIndex, p.group);
        // Category 1 and mask 0xFFFF are Box2D's defaults, so these bits keep no pair apart and
        // the group alone tells the presets from each other.
        EXPECT_EQ(p.d->contactFilter->categoryBits, 1);
        EXPECT_EQ(p.d->contactFilter->maskBits, 0xFFFF);
        EXPECT_FALSE(p.d->isChain);
    }

    // The screen: a static chain loop of the view's size in group 0, in the world's lists.
    b2Body* screen = screenBody(*view);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetType(), b2_staticBody);
    b2Fixture* outline = screen->GetFixtureList();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->GetType(), b2Shape::e_chain);
    EXPECT_EQ(outline->GetFilterData().groupIndex, 0);
    // A loop of the four corners (Box2D repeats the first to close it), in physics units.
    auto* chain = static_cast<b2ChainShape*>(outline->GetShape());
    ASSERT_EQ(chain->m_count, 5);
    // The bounds start inside out, so the first corner replaces all four of them.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int32 i = 0; i < chain->m_count; ++i) {
        // A chain keeps its vertices relative to the body. The body's transform takes them into
        // the world, and 60 turns physics units into points: the right edge at 320 points is about
        // 5.33 units.
        const b2Vec2 p = b2Mul(screen->GetTransform(), chain->m_vertices[i]);
        minX = std::min(minX, p.x * 60.0f);
        minY = std::min(minY, p.y * 60.0f);
        maxX = std::max(maxX, p.x * 60.0f);
        maxY = std::max(maxY, p.y * 60.0f);
    }
    EXPECT_NEAR(minX, 0.0f, 1e-3f);
    EXPECT_NEAR(minY, 0.0f, 1e-3f);
    EXPECT_NEAR(maxX, 320.0f, 1e-3f);
    EXPECT_NEAR(maxY, 568.0f, 1e-3f);
    // The screen is kept like a level shape, so code that goes through these lists meets it too.
    EXPECT_TRUE(view->world->shapes.contains(view->screenRect.get()));
    EXPECT_TRUE(view->cuttableShapes.contains(view->screenRect.get()));
    EXPECT_EQ(view->weaponKind, 1);
    EXPECT_EQ(view->requestedHeroHeight, 80.0f);
}

TEST_F(PlayView, ABodyFallsThroughTheScreenOutlineAndStarsPassEachOther) {
    load(kTwoBodies);
    // Group 0 collides with nothing: a body leaves through the bottom of the screen.
    auto body = addBox({160, 20});
    // Two stars (group 4) pass through each other; a star and a body (group 2) collide.
    auto star = addBox({100, 300});
    star->fixtureDescriptor->contactFilter->groupIndex = 4;
    // The box is already in the world and has its fixture, so the filter is set on that fixture
    // directly. The descriptor above describes the fixture but is not the one Box2D asks.
    star->body->GetFixtureList()->SetFilterData([] {
        b2Filter f;
        f.groupIndex = 4;
        return f;
    }());
    auto otherStar = addBox({100, 200});
    b2Filter starFilter;
    starFilter.groupIndex = 4;
    otherStar->body->GetFixtureList()->SetFilterData(starFilter);
    // A static star straight below the falling one: if the two collided, the upper star would come
    // to rest on it above y = 200.
    otherStar->body->SetType(b2_staticBody);
    // The counterpart: two ordinary bodies in the same arrangement, which shows that bodies do
    // collide when their groups allow it.
    auto floor = addBox({250, 200}, 40);
    floor->body->SetType(b2_staticBody);
    auto resting = addBox({250, 300});
    step(120);
    // The box began at y = 20, so it has gone through the bottom edge and well beyond it.
    EXPECT_LT(body->body->GetPosition().y * 60.0f, -100.0f);
    EXPECT_LT(star->body->GetPosition().y * 60.0f, 150.0f);
    // The floor's centre at 200 and half its size of 40 put its top at 220; the remaining 10 is
    // half the box resting on it.
    EXPECT_NEAR(resting->body->GetPosition().y * 60.0f, 230.0f, 2.0f);
}

TEST_F(PlayView, ASecondWorldBuildChangesNothingAndReloadingReplacesEverything) {
    load(kTwoBodies);
    // Plain pointers, kept to tell whether the second build made new objects or left the old ones
    // in place.
    Box2DWorld* first = view->world.get();
    ScreenRect* screen = view->screenRect.get();
    view->createPhysicsWorld();
    EXPECT_EQ(view->world.get(), first);
    EXPECT_EQ(view->screenRect.get(), screen);
    // A second build that added another screen would show up here as two bodies.
    EXPECT_EQ(first->box2dWorld->GetBodyCount(), 1);

    // A restart keeps the elements and builds a new world from them.
    CutElement* firstElement = view->elements.at(0);
    // Ends the world and empties the shape list, while the elements remain for the next build.
    view->resetValues();
    EXPECT_FALSE(view->world);
    EXPECT_TRUE(view->cuttableShapes.empty());
    view->createPhysicsWorld();
    ASSERT_TRUE(view->world);
    ASSERT_EQ(view->elements.size(), 2u);
    // The same object as before, not merely an equal one: a restart does not read the level again.
    EXPECT_EQ(view->elements.at(0), firstElement);

    // Another level replaces both.
    load(R"({"pins": [{"t": 2, "i": 9, "v": [0, 0]}]})");
    // One element and not three: loading replaces the old elements instead of adding to them.
    ASSERT_EQ(view->elements.size(), 1u);
    EXPECT_EQ(view->elements.at(0)->index, 9);
    EXPECT_EQ(view->world->box2dWorld->GetBodyCount(), 1);
}

// The flag "kis" makes a throwing level on an element of type 0, but not on one of type 1. The
// second load also shows that the 3 of the first is not carried over.
TEST_F(PlayView, AThrowingHeroMakesAThrowingLevel) {
    load(R"({"poly": [{"t": 0, "kis": true, "v": [0, 0]}]})");
    EXPECT_EQ(view->weaponKind, 3);
    load(R"({"poly": [{"t": 1, "kis": true, "v": [0, 0]}]})");
    EXPECT_EQ(view->weaponKind, 1);
}

// Removal -----------------------------------------------------------------------------------

TEST_F(PlayView, AQueuedBodyLeavesWorldAndBox2DWithItsJointAtTheEndOfTheFrame) {
    load(kTwoBodies);
    // The test's own reference keeps the box alive after the world lets go of it, so that its
    // fields can still be read below.
    ForwardRefPtr<Box2DPolygon> box = addBox({160, 400});
    auto* pin = Box2DRevoluteJoint::create();
    pin->shapeA = view->screenRect.get();
    pin->shapeB = box.get();
    // Measured from the screen's centre at (160, 284), which gives (160, 404), close to the box at
    // (160, 400).
    pin->localAnchorA = eng::Vec2(0, 120);
    ASSERT_TRUE(view->world->addJoint(pin));
    int heard = 0;
    auto original = view->world->willRemoveJointCallback;
    // Counts removals of this pin and passes each call on to the view's own callback. It refers to
    // locals of this test, which is why the original is put back at the end: a removal after the
    // test would otherwise use variables that are gone.
    view->world->willRemoveJointCallback = [&](Box2DJoint* joint) {
        if (joint == pin) ++heard;
        original(joint);
    };
    // Taken now, because the box's own pointer is null once it has been removed.
    b2Body* body = box->body;
    step(2);
    ASSERT_TRUE(bodyListHolds(view->world->box2dWorld.get(), body));

    // Put straight into the list: queueShapeForRemoval() refuses a plain box, as it takes level
    // elements only.
    view->shapesToRemove.pushBack(box.get());
    step();
    EXPECT_FALSE(view->world->shapes.contains(box.get()));
    EXPECT_FALSE(bodyListHolds(view->world->box2dWorld.get(), body));
    EXPECT_EQ(box->body, nullptr);
    // The joint cannot outlive one of its bodies. It has to go from Box2D, from the world's own
    // list and through the callback, and all three are checked.
    EXPECT_EQ(view->world->box2dWorld->GetJointCount(), 0);
    EXPECT_TRUE(view->world->joints.empty());
    EXPECT_TRUE(view->shapesToRemove.empty());
    EXPECT_EQ(heard, 1);
    // Further frames must not report the same joint again.
    step(3);
    EXPECT_EQ(heard, 1);
    view->world->willRemoveJointCallback = original;
}

// Level state -------------------------------------------------------------------------------

TEST_F(PlayView, ResetValuesReturnsTheLevelStateToItsStart) {
    load(kTwoBodies);
    // Every field is moved off its starting value first, as a field left alone would pass the
    // checks below even if the reset skipped it.
    view->heroVanishState = 2;
    view->allVictimsKilled = view->bladeVisible = view->secondChancePending = view->hostageLevel = true;
    view->requiredHostages = 2;
    view->activePowerUp = 5;
    view->endWaitChecks = 3;
    view->touchState = 1;
    view->skipped = view->skipCompleted = view->levelDone = view->hasThrown = true;
    view->killCount = view->shotCount = view->headshotCount = view->strokesUsed = 4;
    view->par = 5;
    view->resetValues();
    EXPECT_EQ(view->heroVanishState, 0);
    EXPECT_FALSE(view->allVictimsKilled || view->bladeVisible || view->secondChancePending || view->hostageLevel);
    EXPECT_EQ(view->requiredHostages, 0);
    EXPECT_EQ(view->activePowerUp, 0);
    // Starts at 20 and not at zero, unlike the other counters here.
    EXPECT_EQ(view->endWaitChecks, 20);
    EXPECT_EQ(view->touchState, 0);
    EXPECT_FALSE(view->skipped || view->skipCompleted || view->levelDone || view->hasThrown);
    EXPECT_EQ(view->killCount + view->shotCount + view->headshotCount + view->strokesUsed, 0);
    // Par 5 and an allowance of 3 give 8.
    EXPECT_EQ(view->strokeLimit, 8);  // par + allowance
    // A par of zero switches the limit off. The allowance is not added then, or the limit would be
    // 3.
    view->par = 0;
    view->resetValues();
    EXPECT_EQ(view->strokeLimit, 0);  // no limit
}

// With a fixed number of shots, the first reset clears the strokes and sets shotsCarried; later
// resets see that flag and leave the strokes alone, so 6 becomes 0 but 2 stays 2. Without the
// fixed number, a reset clears them again, although the flag was set before.
TEST_F(PlayView, MissionModeCarriesTheStrokesOverRestartsAfterTheFirst) {
    view->fixedNumberOfShots = true;
    view->shotsCarried = false;
    view->strokesUsed = 6;
    view->resetValues();
    EXPECT_EQ(view->strokesUsed, 0);
    EXPECT_TRUE(view->shotsCarried);
    view->strokesUsed = 2;
    view->resetValues();
    EXPECT_EQ(view->strokesUsed, 2);
    view->fixedNumberOfShots = false;
    view->resetValues();
    EXPECT_EQ(view->strokesUsed, 0);
}

TEST_F(PlayView, InitLogsTheLevelLineAndKeepsTheNativeAdClosed) {
    // A resource folder without the game's fonts.
    eng::testkit::ScopedResourceRoot withoutFonts;
    // Set to false first, so that the true found below must come from creating the view.
    GameLogic::instance()->miniVideoDisabled = false;
    // The level line is expected to be the very first one, so lines from the fixture's own view
    // have to go.
    logs().clear();
    ForwardRefPtr<GameView> other = GameView::create();
    EXPECT_TRUE(GameLogic::one->miniVideoDisabled);
    ASSERT_FALSE(logs().lines().empty());
    EXPECT_EQ(logs().lines().front(), "test---------ingame");
    EXPECT_EQ(other->allowance, 3);
    EXPECT_EQ(other->resetsLeft, -1);
    EXPECT_EQ(other->contentSize(), eng::Size(320, 568));
    // The missing font file gives the system font and one line.
    EXPECT_EQ(logs().count("fonts/hanzi2.TTF"), 1u);
    EXPECT_TRUE(other->lifeCountLabel->usesSystemFont());
}

TEST_F(PlayView, EveryStartIsReportedWithItsLevelNumberAndTutorialLine) {
    WorldDescriptor classic, stars;
    classic.position = 0;
    stars.position = 1;
    LevelDescriptor level;
    struct Case {
        const char* what;
        WorldDescriptor* world;  // null: no level descriptor
        int index;
        int number;
        bool line;
    } cases[] = {
        {"no level", nullptr, 0, 0, false},       {"classic 0", &classic, 0, 1, true},
        {"classic 1", &classic, 1, 2, true},      {"classic 2", &classic, 2, 3, false},
        {"classic 5", &classic, 5, 6, true},      {"classic 6", &classic, 6, 7, false},
        {"stars 0", &stars, 0, 1001, false},
    };
    // The count belongs to the process and not to the view, so the test takes it as it finds it
    // and follows it from there.
    int starts = GameLogic::getGameIn();
    // The expected numbers agree with world position × 1000 + index + 1: classic 5 gives 6 and
    // stars 0 gives 1001. Without a level the number is 0. The tutorial line belongs to indexes 0,
    // 1 and 5 of the classic world; index 0 of the other world has none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.world = c.world;
        level.position = c.index;
        view->levelDescriptor = c.world ? &level : nullptr;
        // Cleared before each load, so the one start line counted below belongs to this case.
        logs().clear();
        load(kTwoBodies);
        EXPECT_EQ(GameLogic::getGameIn(), ++starts);
        EXPECT_EQ(GameLogic::one->levelNumber, c.number);
        EXPECT_EQ(logs().count("AndroidBridge.startLevel"), 1u);
        EXPECT_EQ(view->tutorialActive, c.line);
        // The start count must rise by one here too, although no level is loaded.
        view->doreset();  // a restart counts again
        EXPECT_EQ(GameLogic::getGameIn(), ++starts);
    }
    level.world = &classic;
    level.position = 0;
    view->levelDescriptor = &level;
    load(kTwoBodies);
    EXPECT_EQ(view->tutorialStart, eng::Vec2(-70, 110));  // level scale 1, origin (0, 0) before layout
    EXPECT_EQ(view->tutorialEnd, eng::Vec2(70, 30));
    EXPECT_EQ(view->tutorialFingerRotation, 40.0f);
    EXPECT_FLOAT_EQ(view->tutorialStep, 0.017f);
}

// Frame loop --------------------------------------------------------------------------------

TEST_F(PlayView, TheFrameLoopRunsOnlyWithAWorldAndTheSkipStoreClosed) {
    // Steps without a world must be harmless and leave the count at zero.
    step(2);  // no world yet
    EXPECT_EQ(view->frameCount, 0.0f);
    load(kTwoBodies);
    auto box = addBox({160, 400});
    // A visible blade line with a length gives each played frame something to draw, so the
    // triangle count shows whether drawing took place.
    view->bladeVisible = true;
    view->bladeLine->lineWidth = 10;
    view->bladeLine->dashLength = 18;
    view->bladeLine->update({10, 10}, {100, 10});

    // An open skip store stops the whole loop: no frame is counted, the box does not fall and
    // nothing is drawn.
    view->skipStoreOpen = true;
    const b2Vec2 before = box->body->GetPosition();
    step(3);
    EXPECT_EQ(view->frameCount, 0.0f);
    EXPECT_EQ(box->body->GetPosition().y, before.y);
    EXPECT_EQ(view->lineDrawNode->triangleCount(), 0u);

    view->skipStoreOpen = false;
    step(3);
    // Three and not six: the frames during the open store are not made up for later.
    EXPECT_EQ(view->frameCount, 3.0f);
    EXPECT_LT(box->body->GetPosition().y, before.y);
    EXPECT_GT(view->lineDrawNode->triangleCount(), 0u);
    // The shapes follow their bodies.
    EXPECT_FLOAT_EQ(box->position.y, box->body->GetPosition().y * 60.0f);

    // Freezing is the milder stop: bodies stay where they are, while frames are still counted, 3 +
    // 2 = 5, and drawn.
    view->physicsFrozen = true;
    const float frozenY = box->position.y;
    // Emptied so that triangles found afterwards must come from the frozen frames.
    view->lineDrawNode->clear();
    step(2);
    EXPECT_EQ(box->position.y, frozenY);
    EXPECT_EQ(view->frameCount, 5.0f);
    EXPECT_GT(view->lineDrawNode->triangleCount(), 0u);  // still drawn
}

TEST_F(PlayView, APausedDisplayStackPlaysNoFrame) {
    load(kTwoBodies);
    // The pause holds back the view's frames even though a world exists, and the count goes on
    // from zero after resuming.
    view->pauseDisplayStack();
    step(3);
    EXPECT_EQ(view->frameCount, 0.0f);
    view->resumeDisplayStack();
    step(2);
    EXPECT_EQ(view->frameCount, 2.0f);
}

TEST_F(PlayView, TheTutorialFingerIsBackAtTheStartOfItsLineEvery59Frames) {
    WorldDescriptor classic;
    LevelDescriptor level;
    level.world = &classic;
    view->levelDescriptor = &level;
    load(kTwoBodies);
    ASSERT_TRUE(view->tutorialActive);
    // Each frame adds 0.017: 58 frames give 0.986, still short of 1, while the 59th would give
    // 1.003 and sends the finger back to 0.
    step(58);
    EXPECT_NEAR(view->tutorialProgress, 58 * 0.017f, 1e-4f);
    EXPECT_EQ(view->tutorialLine->startPoint, eng::Vec2(-70, 110));
    // The line runs from x = -70 to x = 70, a width of 140, so at 0.986 its moving end is at about
    // 68.04.
    EXPECT_NEAR(view->tutorialLine->endPoint.x, -70 + 140 * 58 * 0.017f, 1e-3f);
    step();
    // Exactly zero: the 0.003 beyond the end is dropped, so every round has the same length.
    EXPECT_EQ(view->tutorialProgress, 0.0f);
    EXPECT_EQ(view->tutorialLine->endPoint, eng::Vec2(-70, 110));
    step();
    EXPECT_FLOAT_EQ(view->tutorialProgress, 0.017f);
}

// Theme -------------------------------------------------------------------------------------

TEST_F(PlayView, ANewThemeAppliesItsColoursAndTheSameThemeChangesNothing) {
    Theme* first = ThemeManager::sharedInstance()->themeForType(0);
    Theme* second = ThemeManager::sharedInstance()->themeForType(1);
    ASSERT_TRUE(first && second && first != second);
    // Puts a texture into the cache that no theme uses, as a marker for whether unused textures
    // were purged.
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("unused.png"), 4, 4, {1, 2, 3, 255}));
    eng::TextureCache* cache = eng::Director::instance()->textureCache();
    ASSERT_TRUE(cache->addImage(tempPath("unused.png")));
    step();  // nothing but the cache holds it now
    const size_t cached = cache->count();

    view->setCurrentTheme(first);
    EXPECT_EQ(view->theme, first);
    EXPECT_TRUE(view->texturesNeedRebuild);
    EXPECT_LT(cache->count(), cached);  // the previous theme's textures are purged
    const Utils::ColorManagerColor& bg = first->backgroundColor;
    const eng::Color3B layer = view->backgroundLayer->color();
    // The cast cuts off the fraction instead of rounding, and the expected value has to do the
    // same: 0.5 × 255 = 127.5 becomes 127.
    EXPECT_EQ(layer, eng::Color3B(static_cast<uint8_t>(bg.red * 255), static_cast<uint8_t>(bg.green * 255),
                                  static_cast<uint8_t>(bg.blue * 255)));
    EXPECT_EQ(view->backgroundColor.r, layer.r);
    EXPECT_EQ(view->shootLinePolygon->color.red, first->aimLineColor.red);
    EXPECT_EQ(view->shootLinePolygon->color.alpha, 0.5f);
    EXPECT_EQ(view->lifeCountLabel->textColor().r, static_cast<uint8_t>(first->menuTextColor.r * 255));

    // The flag is lowered and the marker texture added again, so that either effect would be
    // visible if setting the same theme did any work.
    view->texturesNeedRebuild = false;
    ASSERT_TRUE(cache->addImage(tempPath("unused.png")));
    step();
    const size_t again = cache->count();
    view->setCurrentTheme(first);
    EXPECT_FALSE(view->texturesNeedRebuild);
    // The unused texture is still there, so the purge was skipped as well.
    EXPECT_EQ(cache->count(), again);

    view->setCurrentTheme(second);
    EXPECT_TRUE(view->texturesNeedRebuild);
    EXPECT_EQ(view->theme, second);
}

// Drawing -----------------------------------------------------------------------------------

// A vector node whose triangles can be read back.
class ProbeNode : public eng::VectorNode {
  public:
    static ProbeNode* create() { return eng::createAutoreleased<ProbeNode>(); }
    std::vector<eng::Vec2> corners() const {
        std::vector<eng::Vec2> out;
        for (const auto& v : vertices_) out.push_back(eng::Vec2(v.position.x, v.position.y));
        return out;
    }
    std::vector<eng::Color4B> colours() const {
        std::vector<eng::Color4B> out;
        for (const auto& v : vertices_) out.push_back(v.color);
        return out;
    }
};

TEST_F(PlayView, DrawPolygonWithBufferScalesTurnsAndPlacesTheOutline) {
    struct Case {
        float scaleX, scaleY, rotation;
        eng::Vec2 position;
        std::vector<eng::Vec2> expected;  // the fan's first triangle: vertices 0, 1, 2
    } cases[] = {
        {1, 1, 0, {0, 0}, {{0, 0}, {10, 0}, {10, 10}}},
        {2, 3, 0, {0, 0}, {{0, 0}, {20, 0}, {20, 30}}},
        {1, 1, static_cast<float>(M_PI / 2), {0, 0}, {{0, 0}, {0, -10}, {10, -10}}},  // minus the rotation
        {1, 1, 0, {5, -5}, {{5, -5}, {15, -5}, {15, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " " << c.scaleY << " " << c.rotation);
        ForwardRefPtr<Shapes::Polygon> polygon = Shapes::Polygon::create();
        polygon->vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        polygon->scaleX = c.scaleX;
        polygon->scaleY = c.scaleY;
        // In radians, and applied with a minus sign: a quarter turn takes (10, 0) to (0, -10) and
        // (10, 10) to (10, -10).
        polygon->rotation = c.rotation;
        polygon->position = c.position;
        polygon->color = {1.0f, 0.0f, 0.0f, 0.5f};
        ForwardRefPtr<ProbeNode> node = ProbeNode::create();
        view->drawPolygonWithBuffer(node.get(), polygon.get());
        const auto corners = node->corners();
        // A fan over four vertices has 4 - 2 = 2 triangles, each written out with three corners.
        ASSERT_EQ(corners.size(), 6u);  // two triangles
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(corners[i].x, c.expected[i].x, 1e-4f);
            EXPECT_NEAR(corners[i].y, c.expected[i].y, 1e-4f);
        }
        // The alpha of 0.5 becomes 127.5 and is cut to 127.
        EXPECT_EQ(node->colours()[0], eng::Color4B(255, 0, 0, 127));
    }
}

TEST_F(PlayView, TheCutLineDrawsDashesAndEndDots) {
    ForwardRefPtr<ProbeNode> node = ProbeNode::create();
    ForwardRefPtr<CutLine> line = CutLine::create();
    // The line draws into the node it is given, so the test can collect the triangles without
    // showing a frame.
    line->drawNode = node.get();
    line->lineWidth = 10;
    line->dashLength = 18;
    // 45 points: q = 2.5, two dashes of 18/44.5 of the line, black then white, then a black
    // dash to the end (r = 0.5 > 0.1), then the two black dots of radius 14.4.
    line->update({0, 0}, {45, 0});
    line->draw();
    const auto corners = node->corners();
    const auto colours = node->colours();
    // Three dashes of six corners each come first; whatever follows belongs to the dots.
    ASSERT_GE(corners.size(), 18u);
    const float s = 18.0f / 44.5f;
    // Along the line, the dashes run from 0 to about 18.2, on to about 36.4, and the last one to
    // the end at 45.
    const float ends[3][2] = {{0, 45 * s}, {45 * s, 90 * s}, {90 * s, 45}};
    const eng::Color4B black(0, 0, 0, 255), white(255, 255, 255, 255);
    const eng::Color4B dashColours[3] = {black, white, black};
    for (int dash = 0; dash < 3; ++dash) {
        SCOPED_TRACE(dash);
        // A quad is a fan of two triangles: a + v - u, a - v - u, b - v + u, then again from the first.
        EXPECT_NEAR(corners[6 * dash].x, ends[dash][0] - 5, 1e-3f);
        EXPECT_NEAR(corners[6 * dash].y, 5, 1e-3f);
        EXPECT_NEAR(corners[6 * dash + 2].x, ends[dash][1] + 5, 1e-3f);
        EXPECT_NEAR(corners[6 * dash + 2].y, -5, 1e-3f);
        EXPECT_EQ(colours[6 * dash], dashColours[dash]);
    }
    // The dots: fans around each end point reaching 14.4.
    float reach = 0;
    // Height is enough to measure the radius, because both dots have their centres at y = 0.
    for (size_t i = 18; i < corners.size(); ++i) reach = std::max(reach, std::fabs(corners[i].y));
    EXPECT_NEAR(reach, 14.4f, 0.05f);
    for (size_t i = 18; i < colours.size(); ++i) EXPECT_EQ(colours[i], black);

    // Shorter than one dash: a single black dash, and the dots.
    node->clear();
    // Half a dash length: the single dash covers 0 to 9, and with 5 added at both ends it goes
    // from -5 to 14.
    line->update({0, 0}, {9, 0});
    line->draw();
    const auto shortCorners = node->corners();
    EXPECT_NEAR(shortCorners[0].x, -5, 1e-3f);
    EXPECT_NEAR(shortCorners[2].x, 14, 1e-3f);
    EXPECT_EQ(node->colours()[0], black);
    // Nothing left over (r ≤ 0.1): only the dots.
    node->clear();
    // 0.9 / 18 = 0.05 of a dash, which is below the limit of 0.1.
    line->update({0, 0}, {0.9f, 0});
    line->draw();
    for (const auto& c : node->colours()) EXPECT_EQ(c, black);
    // Kept as the measure for the next case, which must draw exactly as much.
    const size_t dotsOnly = node->corners().size();
    node->clear();
    // A line whose ends coincide has no direction to lay a dash along. It must still draw its two
    // dots and nothing else.
    line->update({0, 0}, {0, 0});
    line->draw();
    EXPECT_EQ(node->corners().size(), dotsOnly);
}

TEST_F(PlayView, TheBladeLineShowsOnScreen) {
    load(kTwoBodies);
    view->bladeVisible = true;
    view->bladeLine->lineWidth = 10;
    view->bladeLine->dashLength = 18;
    // 240 points long and level, far longer than the dashes looked at below, so the dot at the far
    // end does not come near them.
    view->bladeLine->update({40, 300}, {280, 300});
    step();
    dumpFrame("play_blade_line");
    EXPECT_TRUE(pixelNear(50, 300, {0, 0, 0, 255}, 8));       // first dash, black
    // The middle of the second dash, one and a half dash lengths from the start. It lies beyond
    // the first dot, which ends at about 54, and before the third dash, which begins near 71 with
    // its overlap.
    EXPECT_TRUE(pixelNear(40 + 27, 300, {255, 255, 255, 255}, 8));  // second dash, white
    // 30 points above the line, out of reach of the half width of 5 and of the dots' 14.4.
    EXPECT_FALSE(pixelNear(160, 330, {0, 0, 0, 255}, 8));      // off the line
}

}  // namespace
