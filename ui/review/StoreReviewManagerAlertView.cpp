/*
 * Builds a question with two answer buttons inside a panel and slides that panel off the screen
 * when hidden. The owner frames the panel and then calls update, which derives every size from the
 * panel's bounds. Answers go to the delegate and leave the view up; taking it down is a separate
 * hide. From then on the input block follows the view on and off the stage until the slide's last
 * action removes it.
 */
#include "ui/review/StoreReviewManagerAlertView.h"

#include "core/colors/ColorManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/text/Label.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"
#include "services/review/StoreReviewManagerAlertViewDelegate.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideEaseRate = 2.0f;
const eng::Color4F kBlack(0, 0, 0, 1);

// One answer button of the content: the text in upper case, black on light grey, its top-left
// corner at (0, `top`) (content coordinates, y up).
TextMaskedButtonWithBackground* answerButton(const std::string& text, float fontSize, float width,
                                             float height, float top, std::function<void()> action) {
    TextMaskedButtonWithBackground* button = TextMaskedButtonWithBackground::create();
    if (!button) return nullptr;
    button->clickCallback = [action = std::move(action)](eng::Ref*) { action(); };
    button->cornerRadius = 0.2f * height;
    button->setText(ApplicationUtils::toUppercase(text), "sans-serif-medium", fontSize, -1);
    button->setColors(kBlack, kBlack);
    button->setBackgroundColors(Utils::ColorManager::colorForHex("dddddd"),
                                Utils::ColorManager::colorForHex("eeeeee"));
    // The y passed is the button's upper edge, so the button extends downwards from it by its
    // height.
    button->setFrame(eng::Rect(0, top, width, height));
    return button;
}

}  // namespace

StoreReviewManagerAlertView* StoreReviewManagerAlertView::create() {
    return eng::createAutoreleased<StoreReviewManagerAlertView>();
}

StoreReviewManagerAlertView::~StoreReviewManagerAlertView() {
    // Ends a block still held if the view is destroyed in the middle of its slide.
    inputBlock_.set(false);
    // The game's manager must never hide a freed view (the delegate may be gone already: not read).
    if (StoreReviewManager* shared = StoreReviewManager::existingInstance()) shared->forgetAlertView(this);
}

bool StoreReviewManagerAlertView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    setAnchorPoint(eng::Vec2(0, 0));
    setContentSize(DeviceInfo::getInstance()->visibleSize);
    panel = BackgroundColorView::create();
    if (!panel) return false;
    panel->fillColor = eng::Color4F(1, 1, 1, 1);
    addChild(panel);
    return true;
}

void StoreReviewManagerAlertView::show(const std::string& question, const std::string& yes,
                                       const std::string& no) {
    (void)question;
    (void)yes;
    (void)no;
}

void StoreReviewManagerAlertView::update(const std::string& question, const std::string& yes,
                                         const std::string& no) {
    // Removing the old content takes its label and buttons with it, so repeated updates do not
    // pile up.
    if (content) {
        content->removeFromParent();
        content = nullptr;
    }
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float m = screen->convertFloat(16, 1);
    // The bottom inset is reserved only when the banner is disabled; otherwise it is zero.
    const float b =
        VaroManager::sharedInstance()->bannerDisabled ? ApplicationUtils::getBottomPadding() : 0.0f;

    // The panel must have its frame by now: without one there is no room to lay anything out.
    const eng::Rect bounds = panel->getBounds();
    const float W = bounds.size.width, H = bounds.size.height;
    content = eng::Node::create();
    if (!content) return;
    panel->addChild(content);
    content->setAnchorPoint(eng::Vec2(0, 1));
    // For a panel of 360 × 640 with m 16 and b 20, the content is 328 × 588. Its top-left corner
    // sits at (16, 624), so its lower edge is at 36, which is m + b.
    content->setContentSize(eng::Size(W - 2 * m, H - 2 * m - b));
    content->setPosition(eng::Vec2(m, H - m));
    const float cw = content->contentSize().width;
    const float ch = content->contentSize().height;

    const float q = screen->convertFloatWithSmallScreenFactor(28);
    const float f = screen->convertFloatWithSmallScreenFactor(18);
    const float h = 3 * f;

    // The height of 0 leaves the label free to grow downwards as the question wraps at the
    // content's width.
    eng::Label* label =
        eng::Label::createWithSystemFont(question, "sans-serif-light", q, eng::Size(cw, 0),
                                         eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (label) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        label->setAnchorPoint(eng::Vec2(0, 1));
        // Two margins below the content's top, which is itself one margin down, so the text starts
        // three margins below the panel's edge.
        label->setPosition(eng::Vec2(0, ch - 2 * m));
        content->addChild(label);
    }
    // Positions are upper edges: with h 54 and m 16, "no" covers 0 to 54 and "yes" has its top at
    // 124, covering 70 to 124, which leaves a gap of one margin.
    if (auto* button = answerButton(no, f, cw, h, h, [this] { noAction(); })) content->addChild(button);
    if (auto* button = answerButton(yes, f, cw, h, 2 * h + m, [this] { yesAction(); }))
        content->addChild(button);
}

void StoreReviewManagerAlertView::yesAction() {
    if (delegate) delegate->storeReviewManagerAlertViewDidReceiveYes(this);
}

void StoreReviewManagerAlertView::noAction() {
    if (delegate) delegate->storeReviewManagerAlertViewDidReceiveNo(this);
}

void StoreReviewManagerAlertView::hide() {
    // The flag is never cleared, so a view can be hidden once only; asking again takes a new view.
    if (hiding_) return;
    hiding_ = true;
    // Off stage the slide waits, and so does the block: it is raised when the view enters.
    if (isRunning()) inputBlock_.set(true);
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    // Half a screen below the bottom edge, centred across: (200, -400) on a 400 × 800 screen.
    const eng::Vec2 away(screen.width * 0.5f, screen.height * -0.5f);
    panel->runAction(
        eng::Sequence::create({eng::EaseOut::create(eng::MoveTo::create(kSlideSeconds, away), kSlideEaseRate),
                               eng::CallFunc::create([this] { hideCompleted(); })}));
}

void StoreReviewManagerAlertView::hideCompleted() {
    // The parent may hold the last reference: keep the view until the frame ends.
    retain();
    removeFromParent();
    inputBlock_.set(false);
    autorelease();
}

void StoreReviewManagerAlertView::onEnter() {
    Widget::onEnter();
    // Back on stage with its slide still there (taken off without cleanup): input waits again.
    if (hiding_ && panel->numberOfRunningActions() > 0) inputBlock_.set(true);
}

void StoreReviewManagerAlertView::onExit() {
    // Off the stage the slide stops where it is and its end never runs: its block ends here.
    inputBlock_.set(false);
    Widget::onExit();
}
