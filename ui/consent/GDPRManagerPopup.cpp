/*
 * Runs the consent dialog as a small state machine: idle, sliding in, shown, sliding out, idle
 * again. Showing attaches the popup to the running scene, builds the panel and its first pages and
 * starts the slide; closing announces the result before the panel moves, and the popup is removed
 * when the slide ends. The input block follows the phase and the stage: it is raised for a slide
 * on stage and dropped when the slide ends or the popup leaves. Pages live in the panel, with a
 * parallel stack deciding which one is visible.
 */
#include "ui/consent/GDPRManagerPopup.h"

#include "core/metrics/DeviceInfo.h"
#include "core/sound/SoundManager.h"
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "services/consent/GDPRManager.h"
#include "services/consent/GDPRManagerPopupDelegate.h"
#include "ui/consent/GDPRManagerPopupPage.h"
#include "ui/views/BackgroundColorView.h"

namespace {

constexpr float kEaseRate = 2.0f;

eng::Size screenSize() {
    return DeviceInfo::getInstance()->visibleSize;
}

}  // namespace

GDPRManagerPopup* GDPRManagerPopup::create() {
    return eng::createAutoreleased<GDPRManagerPopup>();
}

GDPRManagerPopup::~GDPRManagerPopup() {
    // Covers a popup destroyed while its block is still raised.
    inputBlock_.set(false);
}

bool GDPRManagerPopup::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    return true;
}

bool GDPRManagerPopup::show() {
    if (phase_ != Phase::Idle || parent()) {
        eng::log("GDPRManagerPopup: already shown");
        return false;
    }
    eng::Scene* scene = eng::Director::instance()->runningScene();
    if (!scene) {
        eng::log("GDPRManagerPopup: no running scene to show the consent popup on");
        return false;
    }
    // Set before joining the scene, because entering the stage reads the phase to decide whether
    // to block input.
    phase_ = Phase::Showing;
    scene->addChild(this, Z_ORDER);
    eng::EventDispatcher::instance()->dispatchCustomEvent(DID_OPEN_SETTINGS_NOTIFICATION);
    // Off stage (a scene not entered yet) the slide waits, and so does the block: onEnter raises it.
    if (isRunning()) inputBlock_.set(true);
    SoundManager::sharedInstance()->playPopupOpen();

    const eng::Size S = screenSize();
    setPosition(eng::Vec2(0, 0));
    setAnchorPoint(eng::Vec2(0, 0));
    setContentSize(S);

    container = BackgroundColorView::create();
    if (container) {
        container->fillColor = eng::Color4F(1, 1, 1, 1);
        addChild(container);
        container->setFrame(eng::Rect(0, 0, S.width, S.height));
        // The slide moves the panel by its centre, so the anchor is changed after the frame has
        // been set.
        container->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    if (openedFromSettings) {
        // The settings page goes on top; popping it reveals the explanation.
        pushPage(GDPRManagerPopupPageTypeExplanation);
        pushPage(GDPRManagerPopupPageTypeSettings);
    } else {
        pushPage(GDPRManagerPopupPageTypeMain);
    }
    // Without a panel there is no slide to end the showing phase, so it is completed directly.
    if (!container) {
        showCompleted();
        return true;
    }
    // On a screen 800 high the centre goes from -400, where the panel's top edge just touches the
    // bottom of the screen, up to 400.
    container->setPosition(eng::Vec2(S.width / 2, -S.height / 2));
    container->runAction(eng::Sequence::create(
        {eng::EaseIn::create(eng::MoveTo::create(SLIDE_SECONDS, eng::Vec2(S.width / 2, S.height / 2)), kEaseRate),
         eng::CallFunc::create([this] { showCompleted(); })}));
    return true;
}

void GDPRManagerPopup::showCompleted() {
    phase_ = Phase::Shown;
    inputBlock_.set(false);
}

void GDPRManagerPopup::pushPage(GDPRManagerPopupPageType type) {
    if (!container) return;
    GDPRManagerPopupPage* page = GDPRManagerPopupPage::create();
    if (!page) {
        eng::log("GDPRManagerPopup: a consent page could not be built");
        return;
    }
    // Type and popup are filled in before the frame call, so they are already there when the page
    // is laid out.
    page->pageType = type;
    page->popup = this;
    container->addChild(page);
    page->setFrame(container->getInvertedBounds());
    pages.push_back(page);
    updateVisibility();
}

void GDPRManagerPopup::popPage() {
    // Popping the last page leaves an empty panel on screen; closing the popup is a separate call.
    if (pages.empty()) return;
    GDPRManagerPopupPage* page = pages.back();
    pages.pop_back();
    // The page's own button may be calling: keep it until the frame ends.
    page->retain();
    page->removeFromParent();
    page->autorelease();
    updateVisibility();
}

void GDPRManagerPopup::updateVisibility() {
    for (GDPRManagerPopupPage* page : pages) page->setVisible(false);
    if (!pages.empty()) pages.back()->setVisible(true);
}

void GDPRManagerPopup::notifyAndHide() {
    if (phase_ == Phase::Idle || phase_ == Phase::Hiding) return;
    const bool interruptsShow = phase_ == Phase::Showing;
    // Changed before the event and the delegate call, so a second close made from either returns
    // at the check above.
    phase_ = Phase::Hiding;
    // Stopping the slide also cancels its final callback, which would otherwise mark the popup as
    // shown and lift the block while it is closing.
    if (interruptsShow && container) container->stopAllActions();  // its block carries over

    eng::EventDispatcher::instance()->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    if (popupDelegate) popupDelegate->varoGDPRManagerPopupDidFinish(this);
    if (isRunning()) inputBlock_.set(true);
    SoundManager::sharedInstance()->playPopupClose();
    if (!container) {
        hideCompleted();
        return;
    }
    const eng::Size S = screenSize();
    // Starts from wherever the panel is: interrupted at a centre of 100 on a screen 800 high, it
    // travels from 100 to -400 and still takes the full slide time.
    container->runAction(eng::Sequence::create(
        {eng::EaseOut::create(eng::MoveTo::create(SLIDE_SECONDS, eng::Vec2(S.width / 2, -S.height / 2)), kEaseRate),
         eng::CallFunc::create([this] { hideCompleted(); })}));
}

void GDPRManagerPopup::hideCompleted() {
    // Cleared before removal, so the slide counts as over by the time the popup leaves the stage
    // and the delegate hears that it is hidden.
    phase_ = Phase::Idle;
    // The scene may hold the last reference: keep the popup until the frame ends.
    retain();
    removeFromParent();
    inputBlock_.set(false);
    if (popupDelegate) popupDelegate->varoGDPRManagerPopupDidHide(this);
    autorelease();
}

void GDPRManagerPopup::onEnter() {
    eng::Widget::onEnter();
    // A slide started off stage runs from now on: input waits for its end.
    if (phase_ == Phase::Showing || phase_ == Phase::Hiding) inputBlock_.set(true);
}

void GDPRManagerPopup::onExit() {
    // Off the stage the slide stops where it is and its end never comes: its block ends here (it
    // is raised again if the popup comes back mid-slide).
    inputBlock_.set(false);
    eng::Widget::onExit();
}
