#pragma once

#include "core/base/ForwardRef.h"
#include "core/drawing/UCGContext.h"
#include "core/effects/FireAnimationManager.h"
#include "core/effects/ParticleManager.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "core/physics/Box2DCollisionMatrix.h"
#include "core/physics/Box2DFixtureDescriptor.h"
#include "core/physics/Box2DWorld.h"
#include "core/physics/Box2DWorldDelegates.h"
#include "core/physics/Box2DWorldStepAction.h"
#include "core/shapes/Polygon.h"
#include "core/views/OpenGLES2ViewToExtend.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"
#include "engine/draw2d/Sprite.h"
#include "play/animations/KinematicAnimation.h"
#include "play/animations/OutAnimation.h"
#include "play/blade/CutLine.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Killer.h"
#include "play/characters/Victim.h"
#include "play/characters/Weapon.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePin.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/ScreenRect.h"
#include "play/elements/Switch.h"
#include "play/level/CutElement.h"
#include "play/powerup/PowerUpViewDelegate.h"
#include "play/skip/SkipViewDelegate.h"
#include "play/slicing/Intersection.h"
#include "play/sound/BloodSound.h"
#include "play/sound/ContactSound.h"
#include "play/sound/ExplosionSound.h"
#include "play/sound/VictimContactSound.h"
#include "play/view/GameViewDelegate.h"
#include "play/view/LifePolygon.h"
#include "themes/bodies/BodyTheme.h"
#include "ui/views/BackgroundColorView.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BodyTheme;
class CharacterTheme;
class Shuriken;
class IconSpriteButtonWithHighlightedAlpha;
class IconSpriteMaskedButtonWithBackground;
class TutorialPresenter;
class LevelDescriptor;
class PowerUpView;
class SkipView;
class SliceAnimation;
class SoundManager;
class SwitchTheme;
class SwordTheme;
class CuttablePendulum;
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
class GameView : public OpenGLES2ViewToExtend,
                 public Box2DWorldContactFilterDelegate,
                 public Box2DWorldContactListenerDelegate,
                 public SkipViewDelegate,
                 public ParticleManagerDelegate,
                 public PowerUpViewDelegate {
  public:
    GameView() = default;
    ~GameView() override;

    static GameView* create();
    bool init() override;
    // Off the stage a running restart stops where it is: the input blocks it raised end here.
    void onExit() override;

    // True without a level or for a level without a tutorial: the help button stays hidden.
    virtual bool hideTutorial();
    // The quit action: the ad "extra_win", then the delegate hears of it; nothing without one.
    virtual void ButtonActionQuit();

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
    // Draws every effect of `animations` (each advancing its own clock), then lets the finished
    // ones go: an effect draws its last step on the frame it finishes.
    void drawAnimations();

    // The level scale and every size that follows from the screen, once per view: the first call
    // lays the view out, later ones do nothing.
    void layout();
    virtual void layoutElements();
    // The pictures a level repeats, painted once: pins, the aiming crosshair, the background.
    virtual void createTextures();
    void createPinTextures();
    void createShootIndicatorTexture();
    void createBackgroundTexture();
    // The hero's golden and dash pictures, redrawn only when the skin, the sword or the height
    // changed.
    void createHero();
    // Paints one level element with the painter its flags choose. With placeInLevel the outline
    // stands where the element stands in the view; otherwise its far corner is put on the far
    // corner of `bounds`, the element's own texture.
    void drawElement(CutElement* element, VertexArray* outline, const VertexHoles& holes, eng::Rect bounds,
                     ForwardRefPtr<Utils::UCGContext> context, bool placeInLevel, bool switchBody,
                     bool switchColoured);
    // The painter drawElement takes for the element and the two switch flags.
    BodyTheme* painterForElement(const CutElement* element, bool switchBody, bool switchColoured) const;
    // The switch theme of the first switch that lists the element, or none.
    SwitchTheme* controllingSwitchTheme(const CutElement* element) const;
    // Paints every fixed plain element into the fixed-scenery picture's context, each clipped to
    // its body's pieces, then lets those bodies go.
    void drawFixedScenery(ForwardRefPtr<Utils::UCGContext> context);

    // Builds what one level element describes into the world.
    virtual void createElement(CutElement* element);
    virtual void createInitialElements();
    virtual void createFixedElementTextures();
    void createKinematicAnimationForShape(CuttableComposedShape* body, CutElement* element);
    // True when some path element moves the element's body.
    bool elementIsAnimated(const CutElement* element) const;
    // The first body built from the element numbered `index`, or none (a negative index: none).
    CuttableComposedShape* findShapeWithIndex(int index) const;
    bool elementIsDisposable(const CutElement* element) const;
    // Moves a so that its local point pa lies on b's local point pb.
    void positionPolygon(Shapes::ComposedShape* a, eng::Vec2 pa, Shapes::ComposedShape* b, eng::Vec2 pb);
    // 3 when the level's hero throws stars, else 1.
    int32_t newLifeType() const;
    // Puts the two bodies of every pin next to each other in the drawing order, then brings
    // forward the bodies their pins ask for. Nothing calls it.
    void updateDrawablesForPins();
    // The first switch whose element lists the element, or none.
    Switch* controllingSwitch(const CutElement* element) const;
    // The first victim built from the element numbered `index`, or none (a negative index: none).
    Victim* findVictimWithIndex(int index) const;

    // The ragdoll of an enemy, a hostage or the hero's own body, `height` high and centred on
    // `centre`, built into the world and appended to `victims`: armed (carrying the skin's weapon,
    // cut only by the golden katana) unless `cuttable`. A character like one built before in the
    // world copies that one's pictures.
    Victim* createVictim(float height, eng::Vec2 centre, bool mirrored, CharacterTheme* skin, bool cuttable);
    // The hero's pictures under `parent`: the standing figure, the arm and its sword pictures or
    // throwing star; autoreleased, or none without a skin.
    Killer* createCurrentKillerOfHeight(float height, eng::Vec2 centre, bool mirrored, CharacterTheme* skin,
                                        eng::Node* parent, bool throwing);
    // Puts a throwing weapon in the hero's hand, with the skin sized for the hero.
    void prepareWeapon(Weapon* weapon, CharacterTheme* skin, Killer* killer);
    // The hero's slash lines (`inPlace`: straight up or down at the hero; otherwise towards the
    // last stroke's start when `leaving`, from its end when coming back), appended to `animations`.
    void addDisappearingAnimation(bool inPlace, bool leaving);
    // The hero leaves (the lines and sparks of leaving) unless it is gone already.
    void addDisappearingAnimationIfNecessary(bool inPlace);

    // The particle managers' factory: the blood kind for the blood manager, the plain kind for
    // the plain one, none for any other manager.
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager* manager) override;
    // The streak a blade stroke from `start` to `end` leaves, the look chosen by the golden katana
    // or the current sword, appended to `animations`; answers it.
    SliceAnimation* addSliceAnimation(eng::Vec2 start, eng::Vec2 end, bool goldenKatana);
    // The hero's dash along the stroke (the dash picture, the streak's clock), appended to
    // `animations`; answers it.
    OutAnimation* addHeroSliceAnimation(eng::Vec2 start, eng::Vec2 end);
    // Seconds a streak of a stroke that long lasts: 0.45 for one as wide as the view.
    float sliceDuration(eng::Vec2 start, eng::Vec2 end) const;

    // The blade stroke (sword levels).
    // The cut along the finished stroke: ropes, the four ray casts, protection, the per-body cuts,
    // triggers, the count, sounds and the streak; ends the stroke.
    void completeSlice();
    // Empties the stroke's crossings and triggered bodies and clears the impact flag.
    void prepareIntersectionDetection();
    // The blade line from the stroke's points.
    void updateLine();
    // The ray casts' report: records the fixture's crossing or trigger; always 1, so that every
    // cast runs to its end and reports every fixture on its way.
    float raycastCallback_ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                        float fraction);
    // One hit of the cast in progress on a piece, at a point of its body's frame (physics units).
    void reportIntersectionPoint(const b2Vec2& localPoint, CuttablePolygon* piece);
    // Whether an anchor of the joint not on the screen's outline lies inside the blade quad or on
    // its outline (within 0.01).
    bool jointIsSliced(Box2DJoint* joint, const Shapes::VertexList& quad) const;
    // A joint under the blade keeps both its bodies whole: their crossings go, with sparks.
    void removePinSlicingIntersections(Box2DJoint* joint, const Shapes::VertexList& quad);
    // The stroke's one count: a life icon more without a limit, the power-up spent, or a stroke
    // used.
    void applySlice();
    // Queues every body joined to the shape's body, and those joined to them. Nothing calls it.
    void removeShapeLinkedToShape(Shapes::Shape* shape);
    // Fades the focus mask out over 0.2 s after `delay` seconds, then hides it.
    void hideFocusMask(float delay);
    // The armed golden katana's stroke: the world frozen behind a spinning ray for 0.9 s, the cut
    // (completeSlice) at 0.65 s.
    void completeSliceGoldenKatana();

    // Splitting and regrouping the bodies a stroke crosses.
    // The cut of one body from its edge-0 and edge-1 crossings (each in stroke order): validated,
    // split and regrouped into `newBodies`; the joints to add to the world go to `joints`. False
    // when the body is not cut.
    bool cutBody(CuttableComposedShape* body, std::vector<Intersection*> edge0, std::vector<Intersection*> edge1,
                 eng::RefVector<Box2DJoint>& joints, eng::RefVector<CuttableComposedShape>& newBodies);
    // Regroups the kept halves (right: from edge 1, left: from edge 0) and the uncut pieces into new
    // bodies in the world, queues the old body for removal and moves its pins and ropes; answers the
    // new bodies.
    eng::RefVector<CuttableComposedShape> mergeRight(const std::vector<Intersection*>& right,
                                                     const std::vector<Intersection*>& left,
                                                     CuttableComposedShape* body, eng::RefVector<Box2DJoint>& joints);
    // Puts touching pieces of `a` and `b` into shared bodies (new ones appended to `out`), unless the
    // matrix says they ignore each other.
    void groupPolygonsFrom(const std::vector<CuttablePolygon*>& a, const std::vector<CuttablePolygon*>& b,
                           eng::RefVector<CuttableComposedShape>& out, CuttableComposedShape* body,
                           CuttableOverlapMatrix* matrix);
    // Validation of one edge's crossings of a body: emptied when they cannot make a clean cut.
    static void checkIfSubIntersectionsAreValid(std::vector<Intersection*>& list);
    // Takes out of the list the chain of crossings from `record` along its edge: exit to entry in
    // entry mode, entry to exit otherwise (points within 0.01).
    static void removeIntersectionsLinkedTo(Intersection* record, std::vector<Intersection*>& list, bool entryMode);
    // The missing marks of the two edges' crossings of one piece, shared.
    static void removeIntersectionsWithoutOpposite(std::vector<Intersection*>& edge0, std::vector<Intersection*>& edge1);
    // The chain from the first crossing without its entry (entry mode) or its exit.
    static void removeBadIntersections(std::vector<Intersection*>& list, bool entryMode);
    // Splits each crossing's piece (the right halves when `right`), keeping only halves the physics
    // can take.
    void splitSubIntersections(std::vector<Intersection*>& list, CuttableComposedShape* body, bool right);
    // Whether two Box2D shapes placed by their transforms touch (closer than 1e-4, radii left out).
    static bool customCutOverlap(const b2Shape* shapeA, int32_t childA, const b2Shape* shapeB, int32_t childB,
                                 const b2Transform& transformA, const b2Transform& transformB);
    std::vector<Box2DJoint*> pinsInvolvingShape(const Shapes::Shape* body) const;
    std::vector<Box2DJoint*> ropesInvolvingShape(const Shapes::Shape* body) const;
    // Moves each joint of the old body onto the new body that holds its anchor (copies appended to
    // `out`); a pin without one is dropped, a rope keeps its other end with a weight on the loose
    // one.
    void sortInvolvedJoints(const std::vector<Box2DJoint*>& joints, const eng::RefVector<CuttableComposedShape>& newBodies,
                            CuttableComposedShape* old, eng::RefVector<Box2DJoint>& out);
    // A small weight that collides with nothing, in the world at the point.
    CuttablePendulum* addRopePendulumAtCenter(eng::Vec2 point);
    // A body made by a cut: its matrix compacted, its area measured, into the world with the old
    // body's motion.
    void setUpCutBody(CuttableComposedShape* made, CuttableComposedShape* old);
    // What a cut does to a body part: its victim dies.
    void bodyWasCut(CuttableComposedShape* body);
    // A body part made of one piece of a cut part: its picture polygon and its blood.
    void newPartFromPiece(CuttableComposedShape* made, CuttableComposedShape* old, CuttablePolygon* piece);
    // The old part's blood emitters that lie on the outline of a piece of the new part.
    void passBloodOver(CuttableComposedShape* made, CuttableComposedShape* old);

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

    // Contact rules, run inside the world step (Box2D locked): what adds, takes out or pushes
    // level bodies is queued as a step action or on the removal list.
    void beginContact(Box2DWorld* world, b2Contact* contact) override;
    void endContact(Box2DWorld*, b2Contact*) override {}
    // Lets a fresh star through the hero's own body, a golden star through everything, and a part
    // through bullet-exclusive and poisonous bodies.
    void preSolveContact(Box2DWorld* world, b2Contact* contact, const b2Manifold* oldManifold) override;
    void postSolveContact(Box2DWorld*, b2Contact*, const b2ContactImpulse*) override {}
    // False for a part touching a bullet-exclusive or poisonous body; a poisonous one kills it.
    bool contactIsEnabled(b2Contact* contact);
    // The relative speed at the contact point times both frictions.
    float contactIntensity(b2Contact* contact);
    void checkSwitchContact(b2Contact* contact);
    void checkKillingContact(b2Contact* contact);
    void checkVictimKillingContact(b2Contact* contact, KillablePart* part);
    // Blood where the contact touches the part, pushing it away from the other body when `push`.
    void touchKillablePart(KillablePart* part, b2Contact* contact, bool push);
    void checkBreakableContact(b2Contact* contact);
    // One hit on a breakable body or bomb: triggered and queued once its count has run out.
    void breakPolygon(CuttableComposedShape* body);
    void checkBulletTTLContact(b2Contact* contact);
    void checkBulletContact(b2Contact* contact);
    void checkNotFixedContact(b2Contact* contact);
    // The contact's first point in the shape's unrotated frame, relative to its position.
    eng::Vec2 impactCenterWithShape(CuttableComposedShape* shape, b2Contact* contact);
    eng::Vec2 impactCenterWithPart(KillablePart* part, b2Contact* contact);
    // After the step: a flipped switch's bodies enter the world or burn away; it acts once.
    void applySwitch(Switch* button);
    // A copy of the hero's star picture stuck in a body at `offset` (its unrotated frame).
    void stickStarPicture(CuttableComposedShape* body, eng::Vec2 offset, int drawOrder, eng::Node* parent);
    // After a kill: the reset bar, the all-victims-killed flag and the level-complete report,
    // possibly from inside the step.
    void runKillBookkeeping();
    // Runs `action` right after the step, kept in `stepActions` until then.
    void queueStepAction(std::function<void()> action);

    // Throwing levels.
    bool throwTouchBegan(eng::Vec2 point);
    void throwTouchMoved(eng::Vec2 point);
    void throwTouchEnded(eng::Vec2 point);
    // Aims the line, the arm and the crosshair at the finger; a finger on the throw point keeps
    // the last aim.
    void updateShootLine(eng::Vec2 touch);
    // The point the weapon's length away from the shoulder towards the target. Nothing calls it.
    eng::Vec2 realShootCenterWithShoulderCenter(eng::Vec2 shoulder, eng::Vec2 target) const;
    // Throws a star from the hero towards the target.
    Shuriken* shootAtCenter(eng::Vec2 target);
    // A star at `centre` in the world, with the current sword's trail when `effects`.
    Shuriken* createBulletAtCenter(eng::Vec2 centre, bool effects);
    void giveStarItsTrail(Shuriken* star);
    // The flash layer in `colour`, fading in over half the time and out over the other half.
    void playFlash(float duration, const eng::Color4F& colour);
    // Frame steps: the stars' life time, their crossings of the ropes, the aiming line.
    void bulletsTTL();
    void checkBulletRopesContact();
    void drawAimingLine();
    // Takes every rope marked for cut out of the world, first in list order each time, leaving
    // its falling picture; `eachCut` runs for each before it goes.
    void removeMarkedRopes(const std::function<void()>& eachCut);
    // The removal queue's effects.
    // Break particles over a body: a grid of the particle size, coloured by the plain crate painter.
    void addParticleForShape(Shapes::Shape* shape);
    // Five sparks at a point; in sword levels once for impacts of one stroke closer than 2 × the
    // level scale.
    void addParticleForImpact(eng::Vec2 point);
    // Explosion fire of that radius at the point, coloured by the gradient (the theme's when none
    // is given).
    void addExplosionAtCenter(eng::Vec2 center, float radius, const Utils::GradientManager* gradient);
    void addExplosionAtCenter(eng::Vec2 center, float radius);
    // 1.5 × the larger side of the shape's containing box, and the box's centre placed and turned
    // as the shape is.
    static float ExplosionRadius(Shapes::Shape* shape);
    static eng::Vec2 ExplosionCenter(Shapes::Shape* shape);
    // Whether a blast of that centre and radius reaches the body: a blastable body, not a plain
    // fixed one, one of whose box edges comes within the radius.
    bool isCuttableTouchedByExplosionAtCenter(CuttableCompatible* body, eng::Vec2 center, float radius) const;

    // The level's outcome.
    // Sets `allVictimsKilled` once every enemy is dead (in hostage levels the end countdown starts).
    void updateAllVictimsAreKilled();
    // Whether the level is won now; in hostage levels each call counts one of the end checks.
    virtual bool levelComplete();
    // Tells the delegate once when the level is won.
    void checkIfLevelIsComplete();
    int aliveHostageCount() const;
    // Whether the level is lost: a hostage died, or nothing is left to play and the level rests.
    virtual bool shouldShowResetBar();
    void showResetBarIfNecessary();
    // Slides the reset bar in, tells the delegate and reports the failed level.
    void showResetBar();
    virtual bool gameIsOver();
    void checkIfGameIsOver();
    void reportGameOver();
    // 0 to 3 stars for the strokes used; they never rise with more strokes.
    int starCount() const;

    // Lives: one icon per stroke left (or per stroke made in a level without a limit).
    virtual bool liveEnabled();
    // More icons than a row shows: one icon and a count instead.
    virtual bool showLifeCount();
    int livesLeft() const { return static_cast<int>(lives.size()); }
    void resetFixedNumberOfShots();
    void addOneLife();
    void removeOneLife();
    void restoreLives();
    void layoutLives();
    virtual void layoutLifeCount(int count, eng::Vec2 point);
    // The hero's (or that hero's) weapon shows while a stroke is left or the level has no limit.
    void updateDrawGun();
    void updateDrawGunForKiller(Killer* killer);
    // The icon pictures of the level's weapon, in the par and the extra colouring.
    void createLifeTexture();
    // A full row for the level, less the strokes carried in mission mode.
    void resetLives();

    // The in-level buttons.
    void updateButtonVisibility();
    void updateTutorialButtonVisibility();
    // The help button: the level's tutorial popup, through `tutorialPresenter`.
    void ButtonActionTutorial();
    // The reset bar's and the restart button's actions: an ad placement, then the restart request.
    void openad1();
    void openad2();
    // The restart badge over the restart button: "x%i" of the restarts left; none when unlimited.
    void updateResetsLeftBadge();

    // The skip button: a skip chosen in its store completes the level once the store has gone.
    void skipViewDidSkip(SkipView* view) override;
    void skipViewDidShowStore(SkipView* view) override;
    void skipViewDidHideStore(SkipView* view) override;

    // The power-up button: the store stops the level while it is up; its use arms the power-up.
    void powerUpViewUse(PowerUpView* view, PowerUpType type) override;
    void powerUpViewDidShowPopup(PowerUpView* view) override;
    void powerUpViewDidHidePopup(PowerUpView* view) override;
    bool powerUpViewCanBeUsed(PowerUpView* view) override;
    // The help prompt: the power-up store, as after a tap on a shown power-up button.
    void showHelpPopup();

    // Restart and masks.
    // The restart request: uses one restart; a won level or mission mode leaves it to the delegate.
    void resetAction();
    void ButtonActionReset();
    // The level rebuilt behind the mask, in `newTheme` when one is given.
    void resetAnimated(Theme* newTheme);
    // The rebuild proper, behind the opaque mask.
    virtual void resetAnimatedAction();
    // The mask fades in, then `step` runs; fades out, then it is hidden and `step` runs.
    void showMask(std::function<void()> step);
    void hideMask(std::function<void()> step);
    void resetMenu();
    // Slides the reset bar out; nothing while it is not up.
    void hideResetBar();
    void showFocusMask();
    // The first switch of `switches` that lists the element, or none.
    Switch* elementIsSwitchable(CutElement* element) const;

    // Opens the level's tutorial popup; set at launch by the scenes' library. Not owned; null:
    // the popup is not available.
    static TutorialPresenter* tutorialPresenter;

    // The view claims and swallows every touch; in throwing levels they aim and throw.
    virtual bool onTouchBegan(eng::Touch* touch);
    virtual bool onTouchMoved(eng::Touch* touch);
    virtual bool onTouchEnded(eng::Touch* touch);

    // Level points to view points: 1 until the first layout; one for every play view, so that a
    // later view's first layout sets it for all.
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
    eng::Sprite* tutorialFinger = nullptr;  // a child of interfaceLayer, made once
    ForwardRefPtr<eng::Sprite> bulletTrailSprite;
    ForwardRefPtr<OpenGL2TextureImage> pinTexture;
    ForwardRefPtr<OpenGL2TextureImage> pinCrossTexture;
    ForwardRefPtr<OpenGL2TextureImage> ropeEndTexture;
    ForwardRefPtr<OpenGLPolygonTexture> shootIndicatorTexture;
    ForwardRefPtr<eng::Sprite> backgroundSprite;
    ForwardRefPtr<BackgroundColorView> focusMask;
    ForwardRefPtr<BackgroundColorView> flashLayer;
    // The reset bar (a child of interfaceLayer) with its round button, and its two slide ends.
    eng::ColorLayer* resetBar = nullptr;
    IconSpriteMaskedButtonWithBackground* resetBarButton = nullptr;
    eng::Vec2 resetBarShownPosition;
    eng::Vec2 resetBarHiddenPosition;
    // Children of interfaceLayer.
    IconSpriteButtonWithHighlightedAlpha* restartButton = nullptr;
    IconSpriteButtonWithHighlightedAlpha* quitLevelButton = nullptr;
    IconSpriteButtonWithHighlightedAlpha* helpButton = nullptr;
    SkipView* skipView = nullptr;
    PowerUpView* powerUpView = nullptr;
    ForwardRefPtr<BackgroundColorView> resetsLeftBadge;  // none while restarts are unlimited
    eng::Label* resetsLeftLabel = nullptr;               // in the badge
    // The life icons' pictures and the single icon of the count display.
    ForwardRefPtr<OpenGL2TextureImage> parLifeImage;
    ForwardRefPtr<OpenGL2TextureImage> extraLifeImage;
    ForwardRefPtr<eng::Sprite> lifeCountIconExtra;  // a child of the view
    ForwardRefPtr<eng::Sprite> lifeCountIconPar;    // a child of interfaceLayer
    // Every fixed plain element, painted once per world.
    ForwardRefPtr<OpenGLPolygonTexture> fixedElementsTexture;

    // The hero's pictures.
    CharacterTheme* heroTheme = nullptr;   // not owned: the skin they were drawn for
    SwordTheme* heroSwordTheme = nullptr;  // not owned
    float heroHeight = 0.0f;
    float heroVanishDistance = 0.0f;
    ForwardRefPtr<Utils::UCGContext> heroDashContext;
    ForwardRefPtr<Utils::UCGContext> goldenHeroContext;
    // The sword, then the golden katana; held by the scene graph under goldenHeroContext.
    std::vector<eng::Sprite*> goldenHeroWeaponSprites;
    ForwardRefPtr<eng::Sprite> goldenTrailSprite;

    // The layout's values.
    float bladeHalfWidth = 2.0f;
    float minStrokeLengthSquared = 0.0f;
    float minCuttableArea = 0.0f;
    float particleSize = 0.0f;
    float bloodParticleSize = 0.0f;
    float pinSize = 0.0f;
    float ropeEndSize = 0.0f;
    float pinDotInset = 0.1f;
    float shootLineLength = 0.0f;
    float levelTopPadding = 0.0f;
    float levelBottomPadding = 0.0f;
    eng::Size lifeIconSize;
    float lifeIconSpacing = 0.0f;
    float livesY = 0.0f;
    bool laidOut = false;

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

    // The stroke in progress (view points) and what its ray casts found.
    // The golden katana's spinning rays, a child of interfaceLayer while the effect runs.
    eng::Sprite* goldenRaySprite = nullptr;
    eng::Vec2 strokeStart;
    eng::Vec2 strokeEnd;
    eng::RefVector<Intersection> intersections;
    std::vector<CuttableComposedShape*> bladeTriggeredBodies;  // not owned
    bool castingForward = false;
    uint8_t castingEdge = 0;  // 0 the edge right of the stroke direction, 1 the left one
    bool swordImpact = false;
    // Whether the golden katana was active when the stroke's cut began; every test of the stroke
    // reads this, so that a stroke spending the power-up stays golden to its end.
    bool goldenStroke = false;
    std::unique_ptr<Box2DRayCastCallback> rayCastCallback;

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
    // Thrown stars in flight, filed by the stars' own world callback.
    eng::RefVector<Shapes::Shape> projectiles;
    eng::RefVector<Shapes::Shape> shapesToRemove;
    eng::RefVector<Shapes::Shape> drawableShapes;
    eng::RefVector<Box2DJoint> drawableJoints;
    eng::RefVector<CuttablePin> pins;
    eng::RefVector<CuttableRope> ropes;
    eng::RefVector<Shapes::Shape> indexedShapes;
    eng::RefVector<Switch> switches;
    eng::RefVector<KinematicAnimation> kinematicAnimations;
    // The untextured fixed bodies, until the fixed scenery is painted.
    eng::RefVector<CuttableComposedShape> fixedSceneryBodies;
    eng::RefVector<OutAnimation> animations;
    // Kept across world builds; rebuilt by resetLives.
    eng::RefVector<LifePolygon> lives;
    eng::RefVector<Victim> victims;
    // What the contact rules queued for after the step.
    std::vector<std::unique_ptr<Box2DWorldStepAction>> stepActions;
    ForwardRefPtr<Killer> hero;
    // The hero's own ragdoll in throwing levels that give the hero a body; also in `victims`.
    ForwardRefPtr<Victim> heroBody;

    // Level state.
    int32_t weaponKind = 0;  // 1 sword, 3 throwing stars
    bool gunMode = false;
    eng::Vec2 levelOrigin;
    float requestedHeroHeight = 0.0f;
    int32_t heroVanishState = 0;
    int32_t touchState = 0;
    eng::Vec2 lastStrokeStart;
    eng::Vec2 lastStrokeEnd;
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
    bool allElementsFixed = true;
    bool hostageLevel = false;
    int32_t requiredHostages = 0;
    bool allVictimsKilled = false;
    // Whether every body watched for rest was stopped at this frame's check (true when none is
    // watched); the hostage-level completion reads it.
    bool allWatchedBodiesStopped = true;
    int32_t endWaitChecks = 0;
    // Frames of waiting for rest after the last enemy died in a hostage level; runs below 0.
    int32_t endCountdown = 0;
    // Reset-bar tests left before the bar comes without waiting for rest: 240 from the start, so
    // that no world build shows it from a stale count.
    int32_t idleCountdown = 240;
    // Where this stroke's impact sparks were made (sword levels); the blade empties it.
    std::vector<eng::Vec2> impactPoints;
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
    // In a frame where blood emitters have just started, grows the blood pool to what every running
    // emitter can have on screen at once, so that the frames after it allocate no drop.
    void reserveBloodDrops();
    // Scratch list of `drawAnimations`.
    std::vector<OutAnimation*> finishedAnimations_;
    // The reset bar, its button and the restart, quit and help buttons (made once by init), their
    // placement (by the layout) and their theme colours.
    void createButtons();
    void layoutButtons();
    void themeButtons();
    // The skip and power-up views (made once by init), their place in the layout (which decides the
    // bottom reserve first), their theme and the level they offer.
    void createLevelViews();
    float levelViewsBottomReserve() const;
    void layoutLevelViews();
    void themeLevelViews();
    void setLevelViewsLevel();
    // A triggered bomb's blast: fire and sound, then every body it reaches breaks, explodes or is
    // pushed away.
    void explodeBomb(Shapes::Shape* bomb);
    // Lowers the input block once for every masked restart still under way.
    void releaseRestartBlocks();
    // The golden katana's strike at 0.65 s and its end at 0.9 s; the end lowers the input block
    // the stroke raised, unless the view gave it up already (off the stage).
    void goldenStrike(bool goingRight, float heroWidth);
    void endGoldenKatana();
    void releaseGoldenBlocks();
    int32_t goldenBlocksHeld_ = 0;
    // Input blocks raised by masked restarts and not yet lowered.
    int32_t restartBlocksHeld_ = 0;

    // Element creation by kind.
    void createBody(CutElement* element, eng::Vec2 at);
    // The two bodies a pin or rope element names, found among those built so far (for a rope, a
    // side without a body may name a character: its head part with "bpt" 1, else its torso);
    // false (one log line when both sides are one body) when it builds nothing.
    bool jointBodies(const CutElement* element, const char* kind, bool characters, CuttableComposedShape*& a,
                     CuttableComposedShape*& b) const;
    // The head part of the victim numbered `index` when `head`, else its torso; or none.
    KillablePart* victimPart(int index, bool head) const;
    void createPin(CutElement* element, eng::Vec2 at);
    void createRope(CutElement* element, eng::Vec2 at);
    void createKinematicLink(CutElement* element);
    void createSwitch(CutElement* element, eng::Vec2 at);
    void placeBackground(CutElement* element, eng::Vec2 at);
    // The hero, an enemy or a hostage, by the precedence of the character flags.
    void createCharacter(CutElement* element, eng::Vec2 at);
    // Whether Box2D can take the boxes of a ragdoll of that skin and height.
    bool ragdollFits(CharacterTheme* skin, float height) const;
    // Paints a textured body's picture (or its switched look) into a new texture of its box.
    ForwardRefPtr<OpenGLPolygonTexture> paintBodyTexture(CuttableComposedShape* body, CutElement* element,
                                                         eng::Node* parent, bool switchBody, bool switchColoured);
    void createGoldenHeroPicture();
    void createHeroDashPicture();
};
