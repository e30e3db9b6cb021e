/*
 * Drives a mini game frame by frame and supplies what the games share: lives, score label,
 * buttons, themed colours, restart mask and the end of a run. `init` builds the node tree, calls
 * the virtual `layoutElements` and schedules `update`, which steps the rules and then draws. A
 * restart blocks input, fades the mask in, applies the theme and calls `newGame` while the screen
 * is covered, then fades out and unblocks. `gameOver` either pauses for a second chance offered by
 * the delegate or reports the end to it.
 */
#include "minigames/nophysics/NoPhysicsGameView.h"

#include "core/drawing/UCGDrawing.h"
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/text/Label.h"
#include "minigames/nophysics/MiniGamePictures.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "play/elements/ColourBytes.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kBackgroundZ = -100;
constexpr int kButtonZ = 1000;
// Counted among the view's own children, whereas the buttons' z-order counts inside the HUD node;
// the two equal values do not compete.
constexpr int kSingleLifeZ = 1000;
constexpr int kMaskZ = 10000;
// More lives than a row shows switch to one icon and a count.
constexpr size_t kRowLives = 12;
// A restart hides the screen for 0.15 s in, 0.06 s held and 0.15 s out, 0.36 s in all.
constexpr float kMaskInSeconds = 0.15f;
constexpr float kMaskHoldSeconds = 0.06f;
constexpr float kMaskOutSeconds = 0.15f;
const char* const kNumberFont = "fonts/hanzi2.TTF";

// The label colour is opaque whatever alpha the theme's colour has.
eng::Color4B labelColour(const eng::Color4F& c) {
    return eng::Color4B(colourByte(c.r), colourByte(c.g), colourByte(c.b), 255);
}

// Returns null when the button cannot be made, so users of `resetButton` and `quitButton` check
// them first.
IconSpriteButtonWithHighlightedAlpha* roundButton(eng::Node* parent, IconSprite::IconViewType type, float scale,
                                                  std::function<void()> action) {
    IconSpriteButtonWithHighlightedAlpha* button = IconSpriteButtonWithHighlightedAlpha::create();
    if (!button) return nullptr;
    button->setType(type, scale);
    button->getBackground()->round = true;
    button->clickCallback = [action = std::move(action)](eng::Ref*) { action(); };
    parent->addChild(button, kButtonZ);
    return button;
}

eng::Node* fullScreenNode(eng::Node* parent, eng::Size size, int z) {
    eng::Node* node = eng::Node::create();
    parent->addChild(node, z);
    node->setContentSize(size);
    return node;
}

}  // namespace

NoPhysicsGameView::NoPhysicsGameView() = default;

NoPhysicsGameView::~NoPhysicsGameView() {
    releaseResetBlocks();
}

bool NoPhysicsGameView::init() {
    if (!OpenGLES2ViewToExtend::init()) return false;
    viewSize = DeviceInfo::getInstance()->visibleSize;
    setContentSize(viewSize);

    backgroundLayer = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 255), viewSize.width, viewSize.height);
    addChild(backgroundLayer, kBackgroundZ);

    // The world, the life icons and the HUD share z-order 0, so the order in which they are added
    // here stacks them, the HUD on top.
    worldNode = addFullScreenLayer(0);
    lifeIconsNode = fullScreenNode(this, viewSize, 0);
    hudNode = fullScreenNode(this, viewSize, 0);

    resetButton = roundButton(hudNode, IconSprite::IconViewTypeRefreshMedium, 0.6f, [this] { ButtonActionReset(); });
    quitButton = roundButton(hudNode, IconSprite::IconViewTypeThinCross, 0.5f, [this] { ButtonActionQuit(); });

    maskLayer = eng::ColorLayer::create(eng::Color4B(255, 255, 0, 255), viewSize.width, viewSize.height);
    addChild(maskLayer, kMaskZ);
    maskLayer->setVisible(false);

    // Comes after the nodes and buttons because it adds labels to `hudNode` and places both
    // buttons. The call is virtual, so a game's override already runs during `init`.
    layoutElements();
    scheduleUpdate();
    return true;
}

void NoPhysicsGameView::update(float) {
    gameLogic();
    drawGame();
}

// The same step as `update`: a call in addition to the scheduled one advances the rules by one
// more frame.
void NoPhysicsGameView::drawOpenGL() {
    gameLogic();
    drawGame();
}

void NoPhysicsGameView::onExit() {
    // The mask's completions wait with the view's actions; the input they hold is given back now.
    releaseResetBlocks();
    OpenGLES2ViewToExtend::onExit();
}

void NoPhysicsGameView::releaseResetBlocks() {
    // One end for each begin still outstanding. The counter reaches 0, so running this from
    // `onExit` and again from the destructor releases nothing twice.
    for (; resetBlocksHeld_ > 0; --resetBlocksHeld_) InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
}

void NoPhysicsGameView::newGame() {
    secondChanceApplied = false;
    gameOverFlag = false;
    coins = 0;
    // The pictures are repainted before `prepareNewGame`, so a game can build its sprites from the
    // new theme there. Score, lives and `frameCounter` are not touched here; a game that wants
    // them reset does so in `prepareNewGame`.
    if (themeChanged) {
        themeChanged = false;
        createThemeTextures();
    }
    prepareNewGame();
}

void NoPhysicsGameView::gameLogic() {
    frameCounter += 1.0f;
}

void NoPhysicsGameView::layoutElements() {
    bottomPadding = ViewUtils::completeBottomPadding();
    topPadding = ViewUtils::completeTopPadding();
    const float b = lifeBarSize();
    const float s = scale;
    // Just the height is a request, 0.7 of the bar; `createLifeTexture` replaces the whole size
    // with the bullet's real proportions.
    lifeIconSize = eng::Size(0.0f, b * s * 0.7f);
    // The centre line shared by the life row and the score. With a view height of 800, a bar of
    // 35, a top padding of 20 and a scale of 1 it lies at 800 - 37.5 = 762.5.
    lifeRowY = viewSize.height - (b * 0.5f + topPadding) * s;

    // A repeated layout repaints the life texture but keeps the labels it already has.
    if (createLifeCount()) {
        createLifeTexture();
        if (!lifeCountLabel) {
            lifeCountLabel = eng::Label::createWithTTF("?", kNumberFont, b * 0.7f);
            lifeCountLabel->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            hudNode->addChild(lifeCountLabel);
        }
    }
    if (createScore() && !scoreLabel) {
        scoreLabel = eng::Label::createWithTTF("?", kNumberFont, b * 0.7f);
        scoreLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        hudNode->addChild(scoreLabel);
    }
    if (scoreLabel) scoreLabel->setPosition(eng::Vec2(viewSize.width * 0.5f, lifeRowY));

    const float k = ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f);
    if (quitButton) quitButton->setFrame(eng::Rect(0.0f, viewSize.height - topPadding, k, k));
    // The frame starts one button width left of the right edge, so the button ends flush with it.
    if (resetButton) resetButton->setFrame(eng::Rect(viewSize.width - k, viewSize.height - topPadding, k, k));
}

bool NoPhysicsGameView::showLifeCount() {
    return lives.size() > kRowLives;
}

void NoPhysicsGameView::createLifeTexture() {
    // Expects the wanted height in `lifeIconSize` and overwrites it with the full size. The old
    // texture and single icon are dropped first, so an early return leaves both null.
    lifeIconSize = ThemeManager::bulletSizeForHeight(lifeIconSize.height);
    lifeSpacing = lifeIconSize.width * 0.25f;
    lifeTexture.reset();
    if (singleLifeIcon) {
        singleLifeIcon->removeFromParent();
        singleLifeIcon = nullptr;
    }
    // A missing bullet picture has no size: no icon, and the row keeps its place.
    if (!(lifeIconSize.width >= 1.0f && lifeIconSize.height >= 1.0f)) return;
    const eng::Size size = lifeIconSize;
    lifeTexture = MiniGamePictures::painted(size, [size](Utils::UCGContext* context) {
        ThemeManager::drawBulletInContext(context, size.height, eng::Rect(0, 0, size.width, size.height),
                                          eng::Color4F(0, 0, 0, 1), eng::Color4F(1, 1, 1, 1));
    });
    if (!lifeTexture) return;
    singleLifeIcon = MiniGamePictures::spriteOf(lifeTexture.get(), false);
    addChild(singleLifeIcon, kSingleLifeZ);
    singleLifeIcon->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    singleLifeIcon->setScaleX(1.0f);
    // The texture is stored bottom row first. The negative scale turns it upright, which is why
    // `spriteOf` is asked not to flip it; doing both would cancel out.
    singleLifeIcon->setScaleY(-1.0f);
    singleLifeIcon->setVisible(false);
}

void NoPhysicsGameView::resetLives(int count) {
    for (eng::Sprite* life : lives) life->removeFromParent();
    lives.clear();
    // `addOneLife` lays out the row after each icon, so a positive count needs no further layout.
    for (int i = 0; i < count; ++i) addOneLife();
    // No life is a row of none: the count of an earlier run does not stay.
    if (count <= 0) layoutLives();
}

void NoPhysicsGameView::addOneLife() {
    // Without a life texture this is an empty sprite. It still counts as a life, so the rules do
    // not depend on the picture.
    eng::Sprite* life = MiniGamePictures::spriteOf(lifeTexture.get(), false);
    life->setScaleY(-1.0f);
    lifeIconsNode->addChild(life);
    lives.push_back(life);
    layoutLives();
}

void NoPhysicsGameView::removeOneLife() {
    if (lives.empty()) return;
    // Taken off the tree before the pointer is dropped, since `lives` does not own the sprites.
    lives.back()->removeFromParent();
    lives.pop_back();
    layoutLives();
}

void NoPhysicsGameView::layoutLives() {
    // Checked after every change, so the display switches both ways: the 13th life brings the icon
    // with the count, and losing it brings the row of 12 back. The sprites stay in `lives`
    // meanwhile, merely hidden with their node.
    if (showLifeCount()) {
        if (lifeCountLabel) lifeCountLabel->setVisible(true);
        if (singleLifeIcon) singleLifeIcon->setVisible(true);
        lifeIconsNode->setVisible(false);
        layoutLifeCount(lifeCount(), eng::Vec2(viewSize.width * 0.5f, lifeRowY));
        return;
    }
    if (lifeCountLabel) lifeCountLabel->setVisible(false);
    if (singleLifeIcon) singleLifeIcon->setVisible(false);
    lifeIconsNode->setVisible(true);
    const float w = lifeIconSize.width, g = lifeSpacing;
    const float n = static_cast<float>(lives.size());
    // Centres the row; `x` is the middle of the first icon. Three icons of 20 with gaps of 5 take
    // 70 points, so a view 400 wide leaves 165 on each side and the centres fall at 175, 200 and
    // 225.
    float x = w * 0.5f + (viewSize.width - w * n - g * (n - 1.0f)) * 0.5f;
    for (eng::Sprite* life : lives) {
        life->setPosition(eng::Vec2(x, lifeRowY));
        x += w + g;
    }
}

void NoPhysicsGameView::layoutLifeCount(int count, eng::Vec2 point) {
    if (!lifeCountLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "x%i", count);
    lifeCountLabel->setString(text);
    const float w = lifeIconSize.width, g = lifeSpacing;
    // Icon, gap and label are centred as one block, so the string must be set before its width is
    // read. With a label of 40, an icon of 20, a gap of 5 and a view of 400, the icon starts at
    // 167.5 and the label at 192.5; both are anchored at their left edge.
    const float x0 = (viewSize.width - lifeCountLabel->contentSize().width - w - g) * 0.5f;
    if (singleLifeIcon) singleLifeIcon->setPosition(eng::Vec2(x0, point.y));
    lifeCountLabel->setPosition(eng::Vec2(x0 + w + g, point.y));
}

void NoPhysicsGameView::setTheme(Theme* newTheme) {
    // Themes are compared by pointer, so changes made inside the current theme object are not
    // picked up. A null theme is stored but keeps the present colours.
    if (newTheme == theme) return;
    theme = newTheme;
    if (!theme) return;
    const Utils::ColorManagerColor& bg = theme->backgroundColor;
    backgroundLayer->setColor(tintOf(bg));
    const eng::Color4B text = labelColour(theme->menuTextColor);
    for (eng::Label* label : {lifeCountLabel, scoreLabel, tutorialLabel}) {
        if (label) label->setTextColor(text);
    }
    const eng::Color4F background(bg.red, bg.green, bg.blue, bg.alpha);
    for (IconSpriteButtonWithHighlightedAlpha* button : {resetButton, quitButton}) {
        if (!button) continue;
        button->setColor(theme->iconColor);
        button->getBackground()->fillColor = background;
        button->getBackground()->update();
    }
    // Only a mark: the pictures are repainted by the next `newGame`, so a run in progress keeps
    // its old ones while the labels and buttons change at once.
    themeChanged = true;
}

void NoPhysicsGameView::applySecondChance() {
    // `gameOver` had stopped the updates to wait for the answer. The flag set next makes further
    // `gameOver` calls in this run return at once.
    scheduleUpdate();
    secondChanceApplied = true;
}

void NoPhysicsGameView::cancelSecondChance() {
    secondChanceApplied = false;
    // The flag is cleared first or `gameOver` would return immediately. It consults the delegate
    // again when a second chance is relevant, and since it can pause the updates, they are
    // scheduled after it.
    gameOver();
    scheduleUpdate();
}

float NoPhysicsGameView::lifeBarSize() {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f);
}

float NoPhysicsGameView::scoreSize() {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f);
}

void NoPhysicsGameView::ButtonActionReset() {
    resetAnimated(nullptr);
}

void NoPhysicsGameView::resetAnimated() {
    resetAnimated(nullptr);
}

void NoPhysicsGameView::ButtonActionQuit() {
    if (delegate) delegate->noPhysicsGameViewQuit(this);
}

void NoPhysicsGameView::resetAnimated(Theme* newTheme) {
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    // A count rather than a flag, because restarts can overlap and each raises its own block.
    ++resetBlocksHeld_;
    resetting = true;
    SoundManager::sharedInstance()->playRestart();
    // `newTheme` is held as a plain pointer until the mask is opaque, so it has to live at least
    // that long. The theme goes first so that `newGame` sees `themeChanged` and repaints for this
    // very run.
    showMask([this, newTheme] {
        if (newTheme) setTheme(newTheme);
        newGame();
        hideMask([this] {
            resetting = false;
            // A view that left the stage meanwhile has given its block back already.
            if (resetBlocksHeld_ > 0) {
                --resetBlocksHeld_;
                InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
            }
        });
    });
}

void NoPhysicsGameView::showMask(std::function<void()> completion) {
    if (theme) {
        maskLayer->setColor(tintOf(theme->backgroundColor));
    }
    // Made transparent before it is shown, so the mask does not flash. The completion runs after
    // the fade, when the layer covers the view completely.
    maskLayer->setOpacity(0);
    maskLayer->setVisible(true);
    maskLayer->runAction(eng::Sequence::create(
        {eng::FadeTo::create(kMaskInSeconds, 255), eng::CallFunc::create([completion = std::move(completion)] {
             if (completion) completion();
         })}));
}

void NoPhysicsGameView::hideMask(std::function<void()> completion) {
    maskLayer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kMaskHoldSeconds), eng::FadeTo::create(kMaskOutSeconds, 0),
         eng::CallFunc::create([this, completion = std::move(completion)] {
             maskLayer->setVisible(false);
             if (completion) completion();
         })}));
}

void NoPhysicsGameView::gameOver() {
    if (secondChanceApplied || gameOverFlag) return;
    // The delegate is asked just when the game considers a second chance relevant. If it agrees,
    // the run stays open with `gameOverFlag` false until `applySecondChance` or
    // `cancelSecondChance` is called.
    if (secondChanceIsRelevant() && delegate && delegate->noPhysicsGameViewShouldDisplaySecondChance(this)) {
        pauseDisplayStack();
        return;
    }
    gameOverFlag = true;
    if (delegate) delegate->noPhysicsGameViewGameOver(this);
}

void NoPhysicsGameView::pauseDisplayStack() {
    unscheduleUpdate();
}

void NoPhysicsGameView::resumeDisplayStack() {
    scheduleUpdate();
}

void NoPhysicsGameView::updateScore() {
    if (!scoreLabel) return;
    // Large enough for the longest 32-bit value, 11 characters with the sign, and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", score);
    scoreLabel->setString(text);
}

void NoPhysicsGameView::createTutorial(const std::string& text, float width) {
    // A new text replaces the old label. The width is fixed and the height starts at 0, so longer
    // texts wrap and grow, centred at 80 percent of the view's height.
    if (tutorialLabel) tutorialLabel->removeFromParent();
    tutorialLabel = eng::Label::createWithTTF(text, kNumberFont, ScreenManager::sharedInstance()->convertFloat(23.0f, 1.0f),
                                              eng::Size(width, 0.0f), eng::TextHAlignment::Center,
                                              eng::TextVAlignment::Top);
    tutorialLabel->setOverflow(eng::Label::Overflow::ResizeHeight);
    hudNode->addChild(tutorialLabel);
    tutorialLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    tutorialLabel->setPosition(eng::Vec2(viewSize.width * 0.5f, viewSize.height * 0.8f));
    // A label made after `setTheme` has missed its recolouring, so it takes the colour here.
    if (theme) tutorialLabel->setTextColor(labelColour(theme->menuTextColor));
}

eng::Node* NoPhysicsGameView::addFullScreenLayer(int z) {
    eng::Node* layer = fullScreenNode(this, viewSize, z);
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->setPosition(eng::Vec2(0, 0));
    return layer;
}

void NoPhysicsGameView::listenForTaps(std::function<bool(eng::Touch*)> began) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The result of `began` decides: true claims the touch and, with swallowing on, keeps it from
    // listeners further down; false lets it pass.
    listener->onTouchBegan = std::move(began);
    eng::EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(listener, this);
}

float NoPhysicsGameView::randomPercent() {
    // Both bounds can be drawn, which gives 1001 possible values: a draw of 250 becomes 0.25 and
    // 1000 becomes exactly 1.
    return static_cast<float>(eng::SharedRandom::intInRange(0, 1000)) / 1000.0f;
}
