/*
 * Sets up the parts of the play view that outlast a single level. init() makes the layers, effect
 * managers, sounds, labels and touch input once; setCurrentTheme() then colours them, so it must
 * come after init(). setTutorialLine() runs at a level's start: it converts the level's guide line
 * to view points with finalScale and levelOrigin, which must be set by then, and reports the start
 * to the porting bridge and the SDK.
 */
#include "play/view/GameView.h"

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "play/elements/ColourBytes.h"
#include "play/powerup/PowerUpView.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "themes/level/Theme.h"

#include <ctime>
#include <string>

float GameView::finalScale = 1.0f;

namespace {

eng::Node* addLayer(eng::Node* parent, eng::Size size, int zOrder = 0) {
    eng::Node* layer = eng::Node::create();
    layer->setContentSize(size);
    parent->addChild(layer, zOrder);
    return layer;
}

// Both ends are in level units relative to the level's origin; setTutorialLine() scales and shifts
// them.
struct TutorialLine {
    eng::Vec2 start, end;
    float rotation;
};

// By level index in the classic world; indexes without a row have no line.
const TutorialLine* tutorialLineForIndex(int index) {
    static const TutorialLine lines[] = {
        {{-70, 110}, {70, 30}, 40}, {{-120, -100}, {120, 100}, -40}, {{0, 0}, {0, 0}, 0},
        {{0, 110}, {150, 30}, 40},  {{-80, 200}, {90, 200}, -20},    {{0, 130}, {0, -30}, 40},
    };
    // Row 2 only holds its place, so that the later rows keep their level's index. The bound 5 is
    // the last row and must grow with the table.
    if (index < 0 || index > 5 || index == 2) return nullptr;
    return &lines[index];
}

}  // namespace

// Input blocks still held by a restart or a golden stroke are given back first, or they would
// outlast the view. destroyWorld() is virtual, but from a destructor GameView's own version runs,
// not an override in a subclass.
GameView::~GameView() {
    releaseRestartBlocks();
    releaseGoldenBlocks();
    destroyWorld();
}

GameView* GameView::create() {
    return eng::createAutoreleased<GameView>();
}

bool GameView::init() {
    if (!OpenGLES2ViewToExtend::init()) return false;
    eng::log("test---------ingame");
    GameLogic::instance()->miniVideoDisabled = true;
    allowance = 3;
    shotsCarried = false;
    resetBarShown = false;
    texturesNeedRebuild = true;

    visibleSize = DeviceInfo::getInstance()->visibleSize;
    setContentSize(visibleSize);
    // Every program the play view draws with is compiled now, not in a frame of play (the throw
    // trail's, first used by the first throw).
    if (eng::Renderer* renderer = eng::Director::instance()->renderer()) renderer->buildPrograms();

    backgroundLayer =
        eng::ColorLayer::create(eng::Color4B(255, 255, 255, 255), visibleSize.width, visibleSize.height);
    addChild(backgroundLayer);
    backgroundTextureLayer = addLayer(this, visibleSize);
    bodyLayer = addLayer(this, visibleSize);
    victimLayer = addLayer(this, visibleSize);
    heroLayer = addLayer(this, visibleSize);
    particleLayer = eng::Node::create();
    addChild(particleLayer);
    specialBodyLayer = addLayer(this, visibleSize);
    jointLayer = addLayer(this, visibleSize);
    interfaceLayer = addLayer(this, visibleSize, 50);
    lineDrawNode = eng::VectorNode::create(2.0f);
    interfaceLayer->addChild(lineDrawNode);

    // Both managers are members of the view they point to, so neither outlives its delegate.
    particleManager.delegate = this;
    bloodParticleManager.delegate = this;
    explosionFireManager.setOpenGLView(particleLayer);
    sliceFireManager.setOpenGLView(particleLayer);
    shotFireManager.setOpenGLView(particleLayer);

    // The sides are measured in heights as well, not widths: in a view 400 high, both x and y run
    // from -400 to 800.
    shapeLimitTop = 2.0f * visibleSize.height;
    shapeLimitBottom = -visibleSize.height;
    shapeLimitLeft = -visibleSize.height;
    shapeLimitRight = 2.0f * visibleSize.height;

    soundManager = SoundManager::sharedInstance();
    victimContactSound = std::make_unique<VictimContactSound>();
    // With a clock that counts frames ÷ 60, 0.08 s passes on the fifth frame after the last play
    // (0.083) but not on the fourth (0.067).
    victimContactSound->minimumInterval = 0.08;
    explosionSound = std::make_unique<ExplosionSound>();
    explosionSound->minimumInterval = 0.1;
    contactSound = std::make_unique<ContactSound>();
    contactSound->minimumInterval = 0.08;
    bloodSound = std::make_unique<BloodSound>();
    bloodSound->minimumInterval = 2.0;

    pinShape = Shapes::Polygon::create();
    motorPinShape = Shapes::Polygon::create();
    ropeEndShape = Shapes::Polygon::create();
    shootLinePolygon = Shapes::Polygon::create();
    lifeIconShape = Shapes::Polygon::create();

    maskLayer =
        eng::ColorLayer::create(eng::Color4B(255, 255, 0, 255), visibleSize.width, visibleSize.height);
    maskLayer->setVisible(false);
    addChild(maskLayer, 10000);

    const float labelSize = 0.7f * ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f);
    lifeCountLabel = eng::Label::createWithTTF("?", "fonts/hanzi2.TTF", labelSize);
    lifeCountLabel->setVisible(false);
    lifeCountLabel->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    interfaceLayer->addChild(lifeCountLabel, 1000);

    // Both lines draw through the one lineDrawNode, which therefore has to exist before this
    // point.
    bladeLine = CutLine::create();
    bladeLine->drawNode = lineDrawNode;
    tutorialLine = CutLine::create();
    tutorialLine->drawNode = lineDrawNode;

    // These views go into interfaceLayer, so the layer must be made first.
    createButtons();
    createLevelViews();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    // A touch the system takes away ends like a lifted finger, so no aim or stroke is left half
    // done.
    listener->onTouchCancelled = [this](eng::Touch* touch) { onTouchEnded(touch); };
    eng::EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(listener, this);

    scheduleUpdate();
    return true;
}

// Themes are compared by pointer, so changing the current theme's colours in place and passing it
// again has no effect.
void GameView::setCurrentTheme(Theme* newTheme) {
    // The same theme changes nothing, a pending rebuild included.
    if (newTheme == theme) return;
    texturesNeedRebuild = true;
    eng::Director::instance()->purgeCachedData();
    theme = newTheme;
    // Runs before the null test, so the skip and power-up views are updated when the theme is
    // taken away too; the other nodes then keep their last colours.
    themeLevelViews();
    if (!theme) return;
    const Utils::ColorManagerColor& bg = theme->backgroundColor;
    backgroundLayer->setColor(eng::Color3B(colourByte(bg.red), colourByte(bg.green), colourByte(bg.blue)));
    themeButtons();
    // The aiming line is always half transparent; the theme's own alpha for it is not used.
    shootLinePolygon->color = Utils::ColorManagerColor{theme->aimLineColor.red, theme->aimLineColor.green,
                                                       theme->aimLineColor.blue, 0.5f};
    // The layer above takes a colour without alpha; this copy keeps the theme's.
    backgroundColor =
        eng::Color4B(colourByte(bg.red), colourByte(bg.green), colourByte(bg.blue), colourByte(bg.alpha));
    const eng::Color4F& text = theme->menuTextColor;
    lifeCountLabel->setTextColor(
        eng::Color4B(colourByte(text.r), colourByte(text.g), colourByte(text.b), colourByte(text.a)));
}

void GameView::setTutorialLine() {
    GameLogic* play = GameLogic::instance();
    GameLogic::addGameIn();
    // Cleared first, so that a level without a line does not inherit the previous level's.
    tutorialActive = false;
    tutorialProgress = 0.0f;
    tutorialStep = 0.017f;
    play->startTime = static_cast<int32_t>(std::time(nullptr));

    int32_t levelNumber = 0;
    if (levelDescriptor) {
        const bool classic = levelDescriptor->world && levelDescriptor->world->position == 0;
        // Position 4 is reported as 5 in the classic world and as 1005 in any other; without a
        // level the number stays 0.
        levelNumber = levelDescriptor->position + (classic ? 1 : 1001);
        if (const TutorialLine* line = classic ? tutorialLineForIndex(levelDescriptor->position) : nullptr) {
            tutorialActive = true;
            // With finalScale 2 and levelOrigin (300, 200), the first row's start (-70, 110)
            // becomes (160, 420).
            tutorialStart = line->start * finalScale + levelOrigin;
            tutorialEnd = line->end * finalScale + levelOrigin;
            tutorialFingerRotation = line->rotation;
            if (tutorialFinger) tutorialFinger->setRotation(tutorialFingerRotation);
        }
    }
    play->levelNumber = levelNumber;
    GameLogic::tj_startgame(levelNumber, play->startKind);
    // The kind counts for one start only: once reported it falls back to 0 until someone sets it
    // again.
    play->startKind = 0;
    QuarixSdk::sharedInstance()->startLevel(std::to_string(levelNumber));
}

void GameView::pauseDisplayStack() {
    unscheduleUpdate();
}

void GameView::resumeDisplayStack() {
    scheduleUpdate();
}

void GameView::setSoundClock(RepeatSoundPlayer::Clock clock) {
    // The casts give the list a single element type; four different pointer types would not
    // compile here.
    for (RepeatSoundPlayer* player : {static_cast<RepeatSoundPlayer*>(victimContactSound.get()),
                                      static_cast<RepeatSoundPlayer*>(explosionSound.get()),
                                      static_cast<RepeatSoundPlayer*>(contactSound.get()),
                                      static_cast<RepeatSoundPlayer*>(bloodSound.get())}) {
        // The sounds are made in init(), so a call before it finds null pointers and sets nothing.
        // Each player gets its own copy of the clock.
        if (player) player->setClock(clock);
    }
}

void GameView::tellDelegate(GameViewDelegate::Call call) {
    if (delegate) delegate->receive(call, this);
}
