/*
 * Runs a modal popup through four phases: idle, sliding in, shown and sliding out. A show adds the
 * popup to a scene, lays it out, then animates the dim layer and the panel together; the action at
 * the end of each slide moves the phase on and tells the subclass hooks and the delegate. One
 * input block is held while a slide runs on stage, and leaving the stage drops it. Buttons have to
 * be created before the show, because that is when the layout places them.
 */
#include "ui/popup/PopupView.h"

#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "services/consent/GDPRManager.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "themes/level/Theme.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by the dim layer's fade and the panel's slide, so both end together.
constexpr float kSlideSeconds = 0.3f;
constexpr uint8_t kDimOpacity = 200;
// Keeps the corner buttons above content that subclasses add to the same node at lower orders.
constexpr int kButtonZOrder = 1000;

float smallScreenLength(float length) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(length);
}

// A corner button of the card: the given icon at half its side.
IconSpriteButtonWithHighlightedAlpha* cornerButton(IconSprite::IconViewType type,
                                                   std::function<void()> onClick) {
    IconSpriteButtonWithHighlightedAlpha* button = IconSpriteButtonWithHighlightedAlpha::create();
    if (!button) return nullptr;
    button->setType(type, 0.5f);
    button->clickCallback = [onClick = std::move(onClick)](eng::Ref*) { onClick(); };
    return button;
}

// Frame (0, 0, 0.88 × side, 0.88 × side), centred on `centre`.
void placeCornerButton(IconSpriteButtonWithHighlightedAlpha* button, float side, const eng::Vec2& centre) {
    button->setFrame(eng::Rect(0, 0, 0.88f * side, 0.88f * side));
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(centre);
}

// Counterpart of raiseBlock: hideStatic calls the two as a pair, so its begin is matched by
// exactly one end.
void releaseBlock() {
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
}
void raiseBlock() {
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
}

}  // namespace

PopupView* PopupView::create() {
    return eng::createAutoreleased<PopupView>();
}

// Both listeners capture this popup, so they must leave the dispatcher before it is gone;
// otherwise the next notification would call into freed memory.
PopupView::~PopupView() {
    inputBlock_.set(false);
    auto* dispatcher = eng::EventDispatcher::instance();
    if (consentBannerListener) dispatcher->removeEventListener(consentBannerListener);
    if (adBannerListener) dispatcher->removeEventListener(adBannerListener);
}

// The background and the content go into the panel's masked node, not the panel itself, so that
// the mask set in layout applies to both. The popup starts invisible and show reveals it once
// everything is placed.
bool PopupView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);

    dimLayer = eng::ColorLayer::create({0, 0, 0, 255});
    addChild(dimLayer);

    panel = MaskedView::create();
    if (!panel) return false;
    addChild(panel);

    panelBackground = eng::ColorLayer::create({255, 255, 255, 255});
    panel->getMaskedNode()->addChild(panelBackground);
    contentNode = NodeWithTopPadding::create();
    if (!contentNode) return false;
    panel->getMaskedNode()->addChild(contentNode);

    smallMargin = smallScreenLength(3);
    setVisible(false);
    return true;
}

void PopupView::setTheme(Theme* newTheme) {
    theme = newTheme;
    // Colours only a button that already exists, and createQuit does not apply the theme itself:
    // call createQuit first, then setTheme.
    if (quitButton && theme) quitButton->setColor(theme->menuTextColor);
}

float PopupView::layoutContent(float width) {
    (void)width;
    return 0.0f;
}

void PopupView::layoutFullScreen(const eng::Size& size) {
    (void)size;
}

void PopupView::closeNativeAd() {
    if (!GameLogic::instance()->resultPanelShown) QuarixSdk::sharedInstance()->closeAd("load_msg");
}

void PopupView::quitAction() {
    closeNativeAd();
    hide();
}

// Only a sheet moves its content for the top padding. A card takes the padding into account in
// layout, through its shown position.
void PopupView::updateForBanners() {
    if (!fullScreen) return;
    contentNode->updateTopPadding(ViewUtils::completeTopPadding());
}

float PopupView::quitSize() const {
    return smallScreenLength(35);
}

float PopupView::leftSize() const {
    return smallScreenLength(35);
}

// The click goes through the virtual quitAction, so a subclass's override applies. The button has
// no frame until layout runs.
void PopupView::createQuit() {
    quitButton = cornerButton(IconSprite::IconViewTypeThinCross, [this] { quitAction(); });
    if (quitButton) contentNode->addChild(quitButton, kButtonZOrder);
}

void PopupView::createLeftButton(IconSprite::IconViewType type, std::function<void()> callback) {
    // The button calls leftAction, which looks up leftCallback at the time of the click. Storing
    // the callback after the button is made is therefore fine, and replacing it later takes
    // effect.
    leftButton = cornerButton(type, [this] { leftAction(); });
    if (leftButton) contentNode->addChild(leftButton, kButtonZOrder);
    leftCallback = std::move(callback);
}

void PopupView::leftAction() {
    if (leftCallback) leftCallback();
}

void PopupView::delayQuitButton() {
    if (!quitButton) return;
    quitButton->setVisible(false);
    eng::Node* button = quitButton;
    // Runs on the popup itself, so the stopAllActions calls in hide, made on the panel and the dim
    // layer, do not cancel it.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(3.3f), eng::CallFunc::create([button] { button->setVisible(true); })}));
}

void PopupView::createGDPRBannerEvent() {
    // A second registration replaces the first (which would outlive the popup otherwise).
    auto* dispatcher = eng::EventDispatcher::instance();
    if (consentBannerListener) dispatcher->removeEventListener(consentBannerListener);
    consentBannerListener = dispatcher->addCustomEventListener(
        GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION, [this](eng::EventCustom*) { updateForBanners(); });
}

void PopupView::createAdBannerEvent() {
    auto* dispatcher = eng::EventDispatcher::instance();
    if (adBannerListener) dispatcher->removeEventListener(adBannerListener);
    adBannerListener = dispatcher->addCustomEventListener("did_update_remove_ads_notification",
                                                          [this](eng::EventCustom*) { updateForBanners(); });
}

bool PopupView::onTouchBegan(eng::Touch* touch) {
    return Widget::onTouchBegan(touch);
}
void PopupView::onTouchMoved(eng::Touch* touch) {
    Widget::onTouchMoved(touch);
}
void PopupView::onTouchEnded(eng::Touch* touch) {
    Widget::onTouchEnded(touch);
}
void PopupView::onTouchCancelled(eng::Touch* touch) {
    Widget::onTouchCancelled(touch);
}

// Measures the card or sheet first, then derives the rest positions and the corner buttons from
// its size. It leaves the panel's position alone: show puts the panel at the hidden position and
// slides it from there.
void PopupView::layout() {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    setContentSize(screen);
    dimLayer->setContentSize(screen);

    const float radius = smallScreenLength(16);
    // Set before layoutContent or layoutFullScreen is called, so that a subclass can use it for
    // its own corners.
    innerCornerRadius = 0.9f * radius;
    float w, h;
    if (fullScreen) {
        w = W;
        h = H;
        // A sheet's size is known in advance, so the content node has it before the subclass lays
        // itself out; a card has to ask layoutContent for its height first.
        contentNode->setContentSize({w, h});
        panelBackground->setContentSize({w, h});
        layoutFullScreen({W, H});
        contentNode->setInitialPosition({0, h});
        panel->rect(eng::Rect(0, 0, w, h));
    } else {
        // Rounded to a whole width: a screen 390 wide gives 273 with the factor 0.7 and 312 with
        // 0.8.
        w = std::round(W * ScreenManager::sharedInstance()->selectFloat(0.7f, 0.8f));
        h = layoutContent(w);
        contentNode->setContentSize({w, h});
        panelBackground->setContentSize({w, h});
        contentNode->setInitialPosition({0, h});
        panel->round(eng::Rect(0, 0, w, h), radius, MaskedView::AllCorners);
    }

    const float q = quitSize();
    const float l = leftSize();
    panelBackground->setAnchorPoint({0, 0});
    panelBackground->setPosition({0, 0});
    panel->setAnchorPoint({0.5f, 0.5f});

    if (fullScreen) {
        shownPosition = {W / 2, H / 2};
    } else {
        // A popup on top ignores the top padding and may use the full height up to the screen's
        // edge.
        const float top = onTop ? 0.0f : ViewUtils::completeTopPadding();
        const float bottom = ViewUtils::completeBottomPadding();
        // Raised above the middle, but a tall card would take its close button past the top.
        const float raised = bottom + (H - bottom - top) / 2 + 0.2f * H;
        // With H 800, top 40 and bottom 20, raised is 20 + 370 + 160 = 550. A card 300 high may
        // have its centre as high as 610, so it stays at 550; one 600 high is held at 460, its
        // upper edge at 760.
        shownPosition = {W / 2, std::min(raised, H - top - h / 2)};
    }
    // The panel is anchored at its middle, so a panel no taller than the screen lies wholly below
    // the bottom edge here.
    hiddenPosition = {W / 2, -H / 2};

    // Each button is centred in a square at its corner: with q 35 the frame is 30.8 wide, its
    // centre 17.5 from the right and upper edges, leaving 2.1 around it.
    if (quitButton) placeCornerButton(quitButton, q, {w - q / 2, h - q / 2});
    if (leftButton) placeCornerButton(leftButton, l, {l / 2, h - l / 2});
}

void PopupView::show(eng::Scene* scene) {
    // Only an idle popup can be shown. Both ways of hiding return it to Idle, so the same popup
    // may be shown again later.
    if (phase_ != Phase::Idle) return;
    if (!scene) scene = eng::Director::instance()->runningScene();
    if (!scene) return;
    if (delegate) delegate->popupViewWillShow(this);
    // Set before addChild, since joining a running scene leads to onEnter, which reads the phase
    // to decide whether to block input.
    phase_ = Phase::Showing;
    scene->addChild(this, onTop ? 1000 : 100);
    // Off stage (a scene not running yet) the slide waits paused, and so does the block: it is
    // raised when the popup enters the stage (onEnter), never before.
    if (isRunning()) inputBlock_.set(true);
    SoundManager::sharedInstance()->playPopupOpen();
    setPosition({0, 0});
    setAnchorPoint({0, 0});
    layout();
    // Comes after layout, which has just given the content its initial position.
    updateForBanners();

    // The start state, transparent and below the screen, is set while the popup is still
    // invisible, so no frame shows the panel elsewhere.
    dimLayer->setOpacity(0);
    panel->setPosition(hiddenPosition);
    setVisible(true);
    dimLayer->runAction(eng::FadeTo::create(kSlideSeconds, kDimOpacity));
    panel->runAction(
        eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(kSlideSeconds, shownPosition), 2.0f),
                               eng::CallFunc::create([this] { showCompleted(); })}));
}

void PopupView::showCompleted() {
    phase_ = Phase::Shown;
    // Hidden only now: during the slide the covered view can still be seen around the panel.
    if (coveredView) coveredView->setVisible(false);
    didShow();
    if (delegate) delegate->popupViewDidShow(this);
    inputBlock_.set(false);
}

void PopupView::hide() {
    if (phase_ == Phase::Hiding || phase_ == Phase::Idle) return;
    // Read before the phase is overwritten on the next line.
    const bool interruptsShow = phase_ == Phase::Showing;
    phase_ = Phase::Hiding;
    closeNativeAd();
    if (interruptsShow) {
        // The slide-in's block carries over to the hide, which releases it once at its end.
        panel->stopAllActions();
        dimLayer->stopAllActions();
    }
    if (isRunning()) inputBlock_.set(true);
    SoundManager::sharedInstance()->playPopupClose();
    // Shown before the slide starts, because the departing panel uncovers it.
    if (coveredView) coveredView->setVisible(true);
    willHide();
    if (delegate) delegate->popupViewWillHide(this);
    // Both actions start from the current opacity and position, so an interrupted slide-in turns
    // back from where it had got to.
    dimLayer->runAction(eng::FadeTo::create(kSlideSeconds, 0));
    panel->runAction(
        eng::Sequence::create({eng::EaseOut::create(eng::MoveTo::create(kSlideSeconds, hiddenPosition), 2.0f),
                               eng::CallFunc::create([this] { hideCompleted(); })}));
}

void PopupView::onEnter() {
    Widget::onEnter();
    // A slide shown or hidden off stage starts now: input waits for its end.
    if (phase_ == Phase::Showing || phase_ == Phase::Hiding) inputBlock_.set(true);
}

void PopupView::onExit() {
    // Off the stage (removed, or its scene replaced or covered) the slide stops where it is, so
    // its block ends here; it is raised again if the popup comes back mid-slide.
    inputBlock_.set(false);
    Widget::onExit();
}

void PopupView::hideCompleted() {
    // The phase is still Hiding during these two callbacks, so a show or hide made from them
    // returns at once. It becomes Idle only afterwards.
    if (delegate) delegate->popupViewDidHide(this);
    didHide();
    phase_ = Phase::Idle;
    // The parent may hold the last reference: keep the popup until the frame ends.
    retain();
    removeFromParent();
    inputBlock_.set(false);
    eng::Director::instance()->purgeCachedData();
    autorelease();
}

void PopupView::hideStatic() {
    // Idle from the start, so a hide made from one of the callbacks below does nothing.
    phase_ = Phase::Idle;
    // A block separate from inputBlock_, which onExit clears during the removal. This one spans
    // the callbacks and the removal and needs the explicit release further down.
    raiseBlock();
    if (coveredView) coveredView->setVisible(true);
    willHide();
    if (delegate) {
        delegate->popupViewWillHide(this);
        delegate->popupViewDidHide(this);
    }
    didHide();
    retain();
    // The removal stops a slide still running; its block and its hold end here too.
    removeFromParent();
    inputBlock_.set(false);
    releaseBlock();
    eng::Director::instance()->purgeCachedData();
    autorelease();
}
