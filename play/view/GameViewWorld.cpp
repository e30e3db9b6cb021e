// The level's world: loading, the per-level reset, building and destroying the world, and the
// world's callbacks that keep the view's lists.
#include "play/view/GameView.h"

#include "core/physics/Box2DBodyDescriptor.h"
#include "core/settings/SettingsManager.h"
#include "play/level/LevelDocument.h"
#include "play/powerup/PowerUpView.h"
#include "play/projectiles/Shuriken.h"
#include "ui/views/BackgroundColorView.h"

namespace {

// Builds a template whose group goes into the filter's groupIndex, the number shouldCollide later
// reads back from live fixtures. A group passed wrongly here changes what the body touches, not
// how it moves.
ForwardRefPtr<Box2DFixtureDescriptor> preset(float density, float restitution, float friction, bool sensor,
                                             int16_t group) {
    ForwardRefPtr<Box2DFixtureDescriptor> d = AssignForwardRef(new Box2DFixtureDescriptor());
    d->density = density;
    d->restitution = restitution;
    d->friction = friction;
    d->isSensor = sensor;
    d->contactFilter->groupIndex = group;
    return d;
}

// The group index serves here as a row or column of the collision matrix, so it must stay within
// the matrix's size.
int16_t groupOf(b2Fixture* fixture) {
    return fixture->GetFilterData().groupIndex;
}

// The game shape of a fixture's body, or none.
Shapes::Shape* shapeOf(b2Fixture* fixture) {
    // The cast is right only while the user data holds exactly a Shapes::Shape pointer. A pointer
    // to a derived class with several bases, stored without converting it first, could come back
    // with the wrong address.
    return reinterpret_cast<Shapes::Shape*>(fixture->GetBody()->GetUserData().pointer);
}

}  // namespace

// The old world must go before the new elements are built, because createPhysicsWorld returns at
// once while a world exists; resetValues sees to that. The badge is refreshed last, after the
// build has had its chance to change the power-up type.
void GameView::loadLevel(const rapidjson::Value& document) {
    resetValues();
    elements.clear();
    LevelDocument::readElements(document, elements);
    createPhysicsWorld();
    if (powerUpView) powerUpView->updateBadge();
}

// First half of a load done in two steps: it leaves no world and no elements. The elements have to
// be filled before completeLevelLoading, which builds from whatever the list then holds.
void GameView::prepareLevelLoading() {
    resetValues();
    elements.clear();
}

void GameView::completeLevelLoading() {
    createPhysicsWorld();
}

// Restarts the level from the elements already read, which neither call here clears.
void GameView::doreset() {
    resetValues();
    createPhysicsWorld();
}

// Puts one attempt's counters, flags and effects back to their start and tears the world down. The
// element list is left alone, so a restart can reuse it while a load clears it separately.
void GameView::resetValues() {
    heroVanishState = 0;
    allVictimsKilled = false;
    bladeVisible = false;
    secondChancePending = false;
    hostageLevel = false;
    requiredHostages = 0;
    activePowerUp = 0;
    endWaitChecks = 20;
    touchState = 0;
    setTutorialLine();
    destroyWorld();
    createArrays();
    particleManager.clearAnimations();
    bloodParticleManager.clearAnimations();
    explosionFireManager.reset();
    sliceFireManager.reset();
    shotFireManager.reset();
    skipped = false;
    skipCompleted = false;
    levelDone = false;
    killCount = 0;
    headshotCount = 0;
    idleCountdown = 240;
    shotCount = 0;
    hasThrown = false;
    if (fixedNumberOfShots) {
        // Mission mode: the strokes used carry over every restart after the first.
        if (!shotsCarried) {
            shotsCarried = true;
            strokesUsed = 0;
        }
    } else {
        strokesUsed = 0;
    }
    // Lives are always enabled in this view.
    strokeLimit = par != 0 ? par + allowance : 0;
}

// Runs after destroyWorld in a reset, so that the next world's callbacks start filling empty
// lists.
void GameView::createArrays() {
    shapesToRemove.clear();
    drawableShapes.clear();
    drawableJoints.clear();
    ropes.clear();
    pins.clear();
}

// Drops the view's references to shapes and joints before the world itself, so removal callbacks
// arriving while the world is released find the lists already empty. Clearing `world` is also what
// lets createPhysicsWorld run again.
void GameView::destroyWorld() {
    if (fixedElementsTexture) fixedElementsTexture->stopDrawing();
    fixedElementsTexture.reset();
    hero.reset();
    heroBody.reset();
    shapesToRemove.clear();
    animations.clear();
    fixedSceneryBodies.clear();
    collisionMatrix.reset();
    drawableShapes.clear();
    cuttableShapes.clear();
    drawableJoints.clear();
    pins.clear();
    ropes.clear();
    kinematicAnimations.clear();
    projectiles.clear();
    switches.clear();
    victims.clear();
    screenRect.reset();
    world.reset();
    stepActions.clear();
    if (bodyLayer) bodyLayer->removeAllChildrenWithCleanup(true);
    if (jointLayer) jointLayer->removeAllChildrenWithCleanup(true);
    if (victimLayer) victimLayer->removeAllChildrenWithCleanup(true);
}

// Builds the whole scene in a fixed order: matrix, world and callbacks first, then the border, the
// fixture presets, the weapon's textures, the elements and finally the hero. Moving a step up can
// leave it without something an earlier one sets.
void GameView::createPhysicsWorld() {
    // A live world is kept as it is, so a rebuild needs destroyWorld first.
    if (world) return;
    bloodDisabled = SettingsManager::sharedInstance()->bloodDisabled;
    nextCollisionIndex = 0;
    updateResetsLeftBadge();
    indexedShapes.clear();

    // Groups: 0 the screen border (collides with nothing), 1 fixed bodies, 2 other bodies, 3
    // character parts, 4 thrown stars (never with each other), 6 switches.
    collisionMatrix = AssignForwardRef(new Box2DCollisionMatrix(8));
    // With one group the call covers that group against the others; with two, just that pair. Two
    // stars (4, 4) therefore pass through each other, while a star and a body (4, 2) keep the
    // matrix's default.
    collisionMatrix->setShouldCollide(false, 0);
    collisionMatrix->setShouldCollide(false, 4, 4);

    gravityMagnitude = 9.81f;
    victimAngularDamping = 0.7f;
    bodyAngularDamping = 0.5f;
    bodyLinearDamping = 0.0f;

    world = AssignForwardRef(new Box2DWorld(b2Vec2(0.0f, -9.81f)));
    world->velocityIterations = 18;
    world->positionIterations = 14;
    // The callbacks must be in place before the first addShape, or the shapes added earlier would
    // be missing from the view's lists. They capture `this` without holding it, so the world must
    // not outlive the view.
    world->didAddShapeCallback = [this](Shapes::Shape* shape) { didAddShape(shape); };
    world->willRemoveShapeCallback = [this](Shapes::Shape* shape) { willRemoveShape(shape); };
    world->didAddJointCallback = [this](Box2DJoint* joint) { didAddJoint(joint); };
    world->willRemoveJointCallback = [this](Box2DJoint* joint) { willRemoveJoint(joint); };
    world->ratio = 60.0f * finalScale;
    world->contactFilterDelegate = this;
    world->contactListenerDelegate = this;
    // The view's answer is handed straight back as the callback's result, which in Box2D decides
    // whether the ray stops, is shortened or goes on.
    rayCastCallback = std::make_unique<Box2DRayCastCallback>();
    rayCastCallback->callback = [this](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                       float fraction) {
        return raycastCallback_ReportFixture(fixture, point, normal, fraction);
    };

    stoppedThreshold = 0.02f;
    throwImpulse = 0.006f;

    const eng::Size size = contentSize();
    screenRect = ScreenRect::create();
    // The border is centred on the view's content and takes its full size. As a chain it is an
    // outline without an inside, so bodies within it do not overlap a solid.
    screenRect->position = eng::Vec2(0.5f * size.width, 0.5f * size.height);
    screenRect->bodyDescriptor = Box2DBodyDescriptor::staticBody();
    screenRect->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
    screenRect->fixtureDescriptor->isChain = true;
    screenRect->fixtureDescriptor->contactFilter->groupIndex = 0;
    screenRect->setSize(size);
    screenRect->calculateOpenGLVertices();
    world->addShape(screenRect.get());

    // These four differ mainly in bounce and group. Under Box2D's usual mixing the larger
    // restitution wins, so a star (1.0) hitting a body (0.35) keeps 1.0, and its friction of 0
    // makes the pair's friction 0. The sensor preset adds no mass and reports contacts without
    // pushing.
    bodyFixturePreset = preset(2.1f, 0.35f, 0.2f, false, 2);
    sensorFixturePreset = preset(0.0f, 0.0f, 0.2f, true, 6);
    projectileFixturePreset = preset(0.1f, 1.0f, 0.0f, false, 4);
    victimFixturePreset = preset(2.0f, 0.35f, 0.2f, false, 3);

    // One throwing hero among the elements of type 0 is enough to choose kind 3; an empty level
    // keeps 1.
    int32_t kind = 1;
    for (CutElement* element : elements) {
        if (element->type == 0 && element->throwingHero) kind = 3;
    }
    // Compared with the kind of the previous build, so a restart of the same level does not reset
    // the power-up view. Going from kind 1 to 3 calls setSingleType(6); the next restart compares
    // 3 with 3 and skips it.
    const bool weaponChanged = kind != weaponKind;
    weaponKind = kind;
    if (weaponChanged && powerUpView) powerUpView->setSingleType(kind == 3 ? 6 : 5);

    // A full rebuild includes the life texture whatever the weapon; otherwise that texture is
    // remade just when the weapon has changed.
    if (texturesNeedRebuild) {
        createTextures();
        texturesNeedRebuild = false;
        if (focusMask) focusMask->setVisible(false);
        createLifeTexture();
    } else {
        if (focusMask) focusMask->setVisible(false);
        if (weaponChanged) createLifeTexture();
    }
    resetLives();
    const eng::Vec2 centre(0.5f * visibleSize.width, 0.5f * visibleSize.height);
    if (backgroundSprite) backgroundSprite->setPosition(centre);
    requestedHeroHeight = 80.0f * finalScale;
    createInitialElements();
    createFixedElementTextures();
    if (fixedElementsTexture) fixedElementsTexture->setPosition(centre, 0.0f);
    setLevelViewsLevel();
    // The element indexes serve only while the elements are built.
    indexedShapes.clear();
    // A level with nothing left to play shows the bar at once; never while a restart runs.
    if (!levelDone && !resetBarShown && !resetting && shouldShowResetBar()) showResetBar();
    createHero();
}

// The tests are independent, not alternatives, so one shape can enter several lists: a star goes
// into the projectiles and, if it also draws itself, into the drawables.
void GameView::didAddShape(Shapes::Shape* shape) {
    if (!shape) return;
    if (dynamic_cast<Shuriken*>(shape)) projectiles.pushBack(shape);
    if (auto* button = dynamic_cast<Switch*>(shape)) switches.pushBack(button);
    // Shapes drawn by their owner stay out of the list, which keeps them from being drawn a second
    // time through it.
    if (auto* drawable = dynamic_cast<OpenGLDrawable*>(shape); drawable && !drawable->drawnByOwner)
        drawableShapes.pushBack(shape);
    if (auto* element = dynamic_cast<CuttableCompatible*>(shape)) {
        cuttableShapes.pushBack(shape);
        // The limits are set as the shape is added, so the view's limits have to be known before
        // the elements are built.
        element->limitTop = shapeLimitTop;
        element->limitLeft = shapeLimitLeft;
        element->limitRight = shapeLimitRight;
        // A character's part keeps the bottom limit its victim gave it.
        if (!dynamic_cast<KillablePart*>(shape)) element->limitBottom = shapeLimitBottom;
    }
}

// Undoes didAddShape by matching the pointer, so a shape that was never in one of the lists needs
// no special case there.
void GameView::willRemoveShape(Shapes::Shape* shape) {
    if (!shape) return;
    RemoveMatching(cuttableShapes, shape);
    RemoveMatching(drawableShapes, shape);
    if (auto* button = dynamic_cast<Switch*>(shape)) RemoveMatching(switches, button);
    RemoveMatching(projectiles, shape);
}

// A pin or rope is listed under its own type for cutting and, when it can draw, again as a plain
// joint.
void GameView::didAddJoint(Box2DJoint* joint) {
    if (!joint) return;
    if (auto* pin = dynamic_cast<CuttablePin*>(joint)) pins.pushBack(pin);
    if (auto* rope = dynamic_cast<CuttableRope*>(joint)) ropes.pushBack(rope);
    if (dynamic_cast<OpenGLDrawable*>(joint)) drawableJoints.pushBack(joint);
}

void GameView::willRemoveJoint(Box2DJoint* joint) {
    if (!joint) return;
    if (auto* pin = dynamic_cast<CuttablePin*>(joint)) RemoveMatching(pins, pin);
    if (auto* rope = dynamic_cast<CuttableRope*>(joint)) RemoveMatching(ropes, rope);
    RemoveMatching(drawableJoints, joint);
}

// For two character parts the collision index decides and the matrix is not asked: indexes 4 and 4
// give false, 4 and 5 give true. If either shape is missing or is no KillablePart, the cast gives
// null and the pair falls through to the matrix.
bool GameView::shouldCollide(Box2DWorld*, b2Fixture* a, b2Fixture* b) {
    if (groupOf(a) == 3 && groupOf(b) == 3) {
        // Parts of one character held together by pins never touch each other.
        auto* partA = dynamic_cast<KillablePart*>(shapeOf(a));
        auto* partB = dynamic_cast<KillablePart*>(shapeOf(b));
        if (partA && partB) return partA->collisionIndex != partB->collisionIndex;
    }
    // destroyWorld drops the matrix before the world, so a query between the two has no table to
    // consult.
    if (!collisionMatrix) return true;
    return collisionMatrix->groupIndex(groupOf(a), groupOf(b));
}
