#pragma once

#include "core/base/ForwardRef.h"
#include "core/effects/FireAnimationManager.h"
#include "core/effects/ParticleManager.h"
#include "core/physics/Box2DCollisionMatrix.h"
#include "core/physics/Box2DFixtureDescriptor.h"
#include "core/physics/Box2DWorld.h"
#include "core/physics/Box2DWorldDelegates.h"
#include "core/shapes/Polygon.h"
#include "core/views/OpenGLES2ViewToExtend.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"
#include "play/blade/CutLine.h"
#include "play/elements/CuttablePin.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/ScreenRect.h"
#include "play/level/CutElement.h"
#include "play/sound/BloodSound.h"
#include "play/sound/ContactSound.h"
#include "play/sound/ExplosionSound.h"
#include "play/sound/VictimContactSound.h"
#include "play/view/GameViewDelegate.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>

class LevelDescriptor;
class SoundManager;
class Theme;
namespace eng {
class ColorLayer;
class Label;
class Touch;
class VectorNode;
}  // namespace eng

// The play view of one physics level: its layers, effect managers and element descriptions, and
// one Box2D world per level built from them, stepped, synchronised and drawn once per frame.
// The level scene creates it once, sets it up for each level and is its delegate.
class GameView : public OpenGLES2ViewToExtend, public Box2DWorldContactFilterDelegate {
  public:
    GameView() = default;
    ~GameView() override;

    static GameView* create();
    bool init() override;

    // The engine's per-frame update (the time is not used): counts the frame and plays it.
    void update(float dt) override;
    // One frame of play.
    virtual void drawGame();
    // Step and synchronise alone.
    void stepWorld();
    // Queues every level element whose position has left its level bounds.
    void checkLimits();
    // Puts a level element on the removal list, once: false for a shape already queued or not a
    // level element.
    bool queueShapeForRemoval(Shapes::Shape* shape);
    // Takes every queued shape out of the world.
    void cleanPolygonsToRemove();
    // The polygon's outline, scaled, turned and placed as the polygon is, filled in its colour.
    void drawPolygonWithBuffer(eng::VectorNode* node, Shapes::Polygon* polygon);

    // Resets the view, reads the level object's elements and builds the world.
    void loadLevel(const rapidjson::Value& document);
    void prepareLevelLoading();
    void completeLevelLoading();
    void doreset();
    // Builds the world of the current elements; nothing while a world exists.
    void createPhysicsWorld();
    virtual void destroyWorld();
    virtual void createArrays();
    virtual void resetValues();
    virtual void setCurrentTheme(Theme* newTheme);
    // Counts the start on the porting bridge and chooses the tutorial line.
    void setTutorialLine();
    // Stops and restarts the per-frame update.
    void pauseDisplayStack();
    void resumeDisplayStack();
    // The clock the four throttled sounds read; null gives them the monotonic one back.
    void setSoundClock(RepeatSoundPlayer::Clock clock);

    eng::Vec2 finalScaledPoint(eng::Vec2 p) const { return p * finalScale; }
    float finalScaledValue(float v) const { return v * finalScale; }

    // The view's only way to its delegate, so that every call can be followed.
    void tellDelegate(GameViewDelegate::Call call);

    // World callbacks.
    virtual void didAddShape(Shapes::Shape* shape);
    virtual void willRemoveShape(Shapes::Shape* shape);
    void didAddJoint(Box2DJoint* joint);
    void willRemoveJoint(Box2DJoint* joint);
    // The collision matrix's answer for the two fixtures' groups.
    bool shouldCollide(Box2DWorld* world, b2Fixture* a, b2Fixture* b) override;

    // The view claims and swallows every touch.
    virtual bool onTouchBegan(eng::Touch* touch);
    virtual bool onTouchMoved(eng::Touch* touch);
    virtual bool onTouchEnded(eng::Touch* touch);

    // Level points to view points: 1 until the first layout.
    static float finalScale;

    // Set by the scene.
    GameViewDelegate* delegate = nullptr;  // not owned
    bool hideSkipButton = false;
    bool showPowerUpButton = false;
    LevelDescriptor* levelDescriptor = nullptr;  // not owned
    int32_t par = 0;
    int32_t allowance = 3;
    bool fixedNumberOfShots = false;
    bool restartReportsToDelegate = false;
    int32_t resetsLeft = -1;

    // Theme and nodes (children of the view, retained by it).
    Theme* theme = nullptr;  // not owned
    eng::Color4B backgroundColor;
    eng::Size visibleSize;
    eng::ColorLayer* backgroundLayer = nullptr;
    eng::Node* backgroundTextureLayer = nullptr;
    eng::Node* bodyLayer = nullptr;
    eng::Node* victimLayer = nullptr;
    eng::Node* heroLayer = nullptr;
    eng::Node* particleLayer = nullptr;
    eng::Node* specialBodyLayer = nullptr;
    eng::Node* jointLayer = nullptr;
    eng::Node* interfaceLayer = nullptr;
    eng::VectorNode* lineDrawNode = nullptr;
    eng::ColorLayer* maskLayer = nullptr;
    eng::Label* lifeCountLabel = nullptr;
    ForwardRefPtr<Shapes::Polygon> pinShape;
    ForwardRefPtr<Shapes::Polygon> motorPinShape;
    ForwardRefPtr<Shapes::Polygon> ropeEndShape;
    ForwardRefPtr<Shapes::Polygon> shootLinePolygon;
    ForwardRefPtr<Shapes::Polygon> lifeIconShape;

    // Effects.
    ParticleManager particleManager;
    ParticleManager bloodParticleManager;
    FireAnimationManager explosionFireManager;
    FireAnimationManager sliceFireManager;
    FireAnimationManager shotFireManager;
    SoundManager* soundManager = nullptr;  // shared
    std::unique_ptr<VictimContactSound> victimContactSound;
    std::unique_ptr<ExplosionSound> explosionSound;
    std::unique_ptr<ContactSound> contactSound;
    std::unique_ptr<BloodSound> bloodSound;
    ForwardRefPtr<CutLine> bladeLine;
    ForwardRefPtr<CutLine> tutorialLine;

    // Physics world.
    ForwardRefPtr<Box2DWorld> world;  // none between levels
    ForwardRefPtr<Box2DCollisionMatrix> collisionMatrix;
    ForwardRefPtr<ScreenRect> screenRect;
    ForwardRefPtr<Box2DFixtureDescriptor> bodyFixturePreset;
    ForwardRefPtr<Box2DFixtureDescriptor> sensorFixturePreset;
    ForwardRefPtr<Box2DFixtureDescriptor> projectileFixturePreset;
    ForwardRefPtr<Box2DFixtureDescriptor> victimFixturePreset;
    float bodyAngularDamping = 0.5f;
    float bodyLinearDamping = 0.0f;
    float victimAngularDamping = 0.7f;
    float gravityMagnitude = 9.81f;
    float stoppedThreshold = 0.02f;
    float throwImpulse = 0.006f;
    int32_t nextCollisionIndex = 0;
    bool bloodDisabled = false;
    bool physicsFrozen = false;
    // The layout's values (2, −1, −1 and 2 × the visible height) from init on, so that a view
    // used before its first layout keeps its bodies.
    float shapeLimitTop = 0.0f;
    float shapeLimitBottom = 0.0f;
    float shapeLimitLeft = 0.0f;
    float shapeLimitRight = 0.0f;

    // Element lists (retaining).
    eng::RefVector<CutElement> elements;  // kept across restarts
    eng::RefVector<Shapes::Shape> cuttableShapes;
    eng::RefVector<Shapes::Shape> shapesToRemove;
    eng::RefVector<Shapes::Shape> drawableShapes;
    eng::RefVector<Box2DJoint> drawableJoints;
    eng::RefVector<CuttablePin> pins;
    eng::RefVector<CuttableRope> ropes;
    eng::RefVector<Shapes::Shape> indexedShapes;

    // Level state.
    int32_t weaponKind = 0;  // 1 sword, 3 throwing stars
    bool gunMode = false;
    eng::Vec2 levelOrigin;
    float requestedHeroHeight = 0.0f;
    int32_t heroVanishState = 0;
    int32_t touchState = 0;
    bool bladeVisible = false;
    int32_t activePowerUp = 0;
    int32_t killCount = 0;
    int32_t shotCount = 0;
    // Part of the player's totals the level scene adds up; nothing in level play raises it.
    int32_t headshotCount = 0;
    bool hasThrown = false;
    bool tutorialActive = false;
    float tutorialProgress = 0.0f;
    float tutorialStep = 0.0f;
    eng::Vec2 tutorialStart;
    eng::Vec2 tutorialEnd;
    float tutorialFingerRotation = 0.0f;  // degrees
    float frameCount = 0.0f;
    int32_t strokesUsed = 0;
    int32_t strokeLimit = 0;
    bool shotsCarried = false;
    bool hostageLevel = false;
    int32_t requiredHostages = 0;
    bool allVictimsKilled = false;
    // Whether every body watched for rest was stopped at this frame's check (true when none is
    // watched); the hostage-level completion reads it.
    bool allWatchedBodiesStopped = true;
    int32_t endWaitChecks = 0;
    bool levelDone = false;
    bool skipCompleted = false;
    bool resetBarShown = false;
    bool secondChancePending = false;
    bool skipped = false;
    bool skipStoreOpen = false;
    bool resetting = false;
    bool texturesNeedRebuild = false;
    int32_t restartCount = 0;

  private:
    void readElements(const rapidjson::Value& document);
};
