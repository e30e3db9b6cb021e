/*
 * Keeps a menu card in step with the operation the event manager names as displayable. setFrame
 * makes the masked card and calls updateLastHitlist, the one place where content is built; the two
 * dispatcher events and the countdown's state callback lead to that method too. It compares the
 * operation by pointer and either renews the rank badge alone or rebuilds contentNode. Until
 * setFrame has run there is no card, and these calls return without effect. The badge hangs on the
 * button itself, not on the card, so the card's mask does not cut it.
 */
#include "minigames/operations/OperationMenuButton.h"

#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "model/events/EventManager.h"
#include "model/events/LocalizationDescriptor.h"
#include "model/events/ModelEvents.h"
#include "model/events/OperationDescriptor.h"
#include "themes/manager/ThemeManager.h"
#include "ui/timer/IntervalTimer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shared by the card's mask and, at 0.85 of its value, by the timer box, so both corners scale
// together.
float cornerRadius() {
    return ScreenManager::sharedInstance()->convertFloat(16, 1);
}

// A width of 0 leaves the text on its natural width; above 0 the text wraps and the label grows in
// height, which the caller must then check. The shadow falls a tenth of the font size below the
// text, 2 for a size of 20.
eng::Label* shadowedTitle(const std::string& text, float fontSize, float width, eng::TextHAlignment alignment) {
    eng::Label* label = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName, fontSize,
                                                      eng::Size(width, 0), alignment, eng::TextVAlignment::Center);
    if (!label) return nullptr;
    if (width > 0) label->setOverflow(eng::Label::Overflow::ResizeHeight);
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * fontSize), 0);
    return label;
}

}  // namespace

OperationMenuButton* OperationMenuButton::create() {
    return eng::createAutoreleased<OperationMenuButton>();
}

// Both listeners capture this, so they must leave the dispatcher before the button is gone. The
// dispatcher stays null when the widget's own init failed, and then there is nothing to remove.
OperationMenuButton::~OperationMenuButton() {
    clickCallback = nullptr;
    if (listenerDispatcher_) {
        if (operationListener_) listenerDispatcher_->removeEventListener(operationListener_);
        if (serverDateListener_) listenerDispatcher_->removeEventListener(serverDateListener_);
    }
}

bool OperationMenuButton::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    listenerDispatcher_ = &ModelEvents::dispatcher();
    // An event may arrive before the first setFrame; updateLastHitlist then finds no card and
    // returns.
    operationListener_ = listenerDispatcher_->addCustomEventListener(OperationDescriptor::kNewOperationEvent,
                                                                      [this](eng::EventCustom*) { updateLastHitlist(); });
    serverDateListener_ =
        listenerDispatcher_->addCustomEventListener(kServerDateEvent, [this](eng::EventCustom*) { updateLastHitlist(); });
    return true;
}

void OperationMenuButton::OnButtonClicked(eng::Ref* sender) {
    if (clickCallback) clickCallback(sender);
}

void OperationMenuButton::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);
    if (card) card->removeFromParent();
    // The content lives in the card: a new card starts without any.
    contentNode = nullptr;
    intervalTimer = nullptr;
    timerBox = nullptr;
    picture = nullptr;
    titleLabel = nullptr;
    rankBadge = nullptr;
    operation = nullptr;
    card = MaskedView::create();
    if (card) {
        card->round(invertedBounds, cornerRadius(), MaskedView::AllCorners);
        addChild(card);
    }
    updateLastHitlist();
}

// The border belongs to the current card. setFrame replaces the card, so a border has to be added
// again after each new frame.
void OperationMenuButton::addBorder(float width, const eng::Color4F& colour) {
    if (card) card->addBorder(width, colour);
}

void OperationMenuButton::updateLastHitlist() {
    if (!card) return;
    OperationDescriptor* op = EventManager::sharedInstance()->lastDisplayableOperation();
    // The contentNode test matters when no operation is displayable: both pointers are then null
    // and equal, yet the first call must still build the generic content. As only pointers are
    // compared, a changed title or banner of the same operation does not cause a rebuild.
    if (contentNode && op == operation) {
        updateRankBadge();
        return;
    }
    // Picture, title, timer box and timer are inside the node, so their pointers must be cleared
    // together with it.
    if (contentNode) {
        contentNode->removeFromParent();
        contentNode = nullptr;
        intervalTimer = nullptr;
        timerBox = nullptr;
        picture = nullptr;
        titleLabel = nullptr;
    }
    operation = op;
    const float W = bounds.size.width, H = bounds.size.height;
    const float f = ScreenManager::sharedInstance()->convertFloatWithSmallScreenRatio(14, 16);
    contentNode = eng::Node::create();
    contentNode->setContentSize(bounds.size);
    contentNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    contentNode->setPosition(eng::Vec2(W / 2, H / 2));
    card->getMaskedNode()->addChild(contentNode);

    if (op) {
        picture = eng::Sprite::create(op->getBannerResourcePath());
        if (picture) {
            SpriteWithRatio::fitSpriteInRect(picture, bounds, true);
            contentNode->addChild(picture);
        }
        // Frames hang from their top edge. With W = 400 and H = 100, t is 120 and m is 15: the box
        // spans x 265 to 385 and y 15 to 85, leaving the same margin to the right, above and
        // below.
        const float t = 0.3f * W, m = 0.15f * H;
        timerBox = BackgroundColorView::create();
        if (timerBox) {
            timerBox->fillColor = eng::Color4F(1, 1, 1, 0.6f);
            timerBox->cornerRadius = 0.85f * cornerRadius();
            timerBox->setFrame(eng::Rect(W - t - m, H - m, t, H - 2 * m));
            contentNode->addChild(timerBox);
            intervalTimer = IntervalTimer::create();
            if (intervalTimer) {
                // The callback, dates and font are in place before the timer can start.
                intervalTimer->stateCallback = [this](IntervalTimer* timer) { handleTimerStateChange(timer); };
                intervalTimer->startDate = op->startDate;
                intervalTimer->endDate = op->endDate;
                intervalTimer->fontSize = 0.4f * timerBox->getBounds().size.height;
                intervalTimer->setFrame(timerBox->getInvertedBounds());
                timerBox->addChild(intervalTimer);
                // A timer built while the card is hidden stays stopped; setTimerVisible(true)
                // starts it later.
                if (timerVisible) intervalTimer->start();
            }
        }
        LocalizationDescriptor* texts = op->getLocalizationForLocale();
        // The left inset equals the gap above a single line of size f: H = 100 and f = 20 give 40.
        // With W = 400 the title gets 400 - 120 - 30 - 40 = 210. The lower limit of 1 keeps a
        // narrow card from passing 0 or less, which shadowedTitle would take as no wrapping.
        const float k = (H - f) / 2;
        titleLabel = shadowedTitle(ApplicationUtils::toUppercase(texts ? texts->title : std::string()), f,
                                   std::max(W - t - 2 * m - k, 1.0f), eng::TextHAlignment::Left);
        if (titleLabel) {
            titleLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
            titleLabel->setPosition(eng::Vec2(k, H / 2));
            const float height = titleLabel->contentSize().height;
            // A wrapped title may use 70% of the card's height. At H = 100 a label 140 high is
            // scaled by 0.5, about its left middle, so the inset stays.
            if (height > 0.7f * H) titleLabel->setScale(0.7f * H / height);
            contentNode->addChild(titleLabel);
        }
    } else {
        picture = eng::Sprite::create("hitlist_menu.png");
        if (picture) {
            SpriteWithRatio::fitSpriteInRect(picture, bounds, true);
            contentNode->addChild(picture);
        }
        titleLabel = shadowedTitle(LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("operation.title"),
                                   f, 0, eng::TextHAlignment::Center);
        if (titleLabel) {
            titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            titleLabel->setPosition(eng::Vec2(W / 2, H / 2));
            contentNode->addChild(titleLabel);
        }
    }
    updateRankBadge();
}

// Asks again which operation is to be shown; if it is still the same one, the timer and the
// content stay.
void OperationMenuButton::handleTimerStateChange(eng::Ref*) {
    updateLastHitlist();
}

// The flag is kept even without a timer, since updateLastHitlist reads it when it builds one. An
// unchanged value returns early, so start and stop are not repeated.
void OperationMenuButton::setTimerVisible(bool visible) {
    if (visible == timerVisible) return;
    timerVisible = visible;
    if (intervalTimer) {
        if (visible) {
            intervalTimer->start();
        } else {
            intervalTimer->stop();
        }
    }
    updateRankBadge();
}

// Drops the old badge first, so each early return below leaves the button without one.
void OperationMenuButton::updateRankBadge() {
    if (rankBadge) {
        rankBadge->removeFromParent();
        rankBadge = nullptr;
    }
    if (!operation || !operation->playing || !card) return;
    // The opponents are sorted before the rank is read.
    operation->updateSortedOpponents(true);
    const int rank = operation->getLeaderboardRank();
    // The last place still counts: with a capacity of 50, rank 50 gets a badge and 51 does not.
    if (rank > operation->getCapacity()) return;
    const eng::Rect frame = card->getFrame();
    const float c = 0.4f * frame.size.height;
    // The card's frame measures from its top edge.
    const float x = frame.origin.x + frame.size.width, y = frame.origin.y;
    // For a card 100 high, c is 40: the badge's centre lies 14 inside the top right corner and its
    // font size is 32.
    rankBadge = addBadgeToNode(this, rank, eng::Vec2(x - 0.35f * c, y - 0.35f * c), 0.8f * c, true);
}

BackgroundColorView* OperationMenuButton::addBadgeToNode(eng::Node* node, int value, const eng::Vec2& position,
                                                         float fontSize, bool rank) {
    if (!node) return nullptr;
    BackgroundColorView* badge = BackgroundColorView::create();
    if (!badge) return nullptr;
    badge->fillColor = ThemeManager::sharedInstance()->yellowColor;
    badge->round = true;
    node->addChild(badge);
    char text[32];
    std::snprintf(text, sizeof text, rank ? "#%i" : "%i", value);
    eng::Label* label = ApplicationUtils::createLabel(text, "fonts/hanzi2.TTF", fontSize, eng::Size(0, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    // The side comes from the measured label, so the label is made before the badge gets its
    // frame. A label of 12 × 20 gives 27 for a rank and 22 for a plain 7.
    float side = 0;
    if (label) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        badge->addChild(label);
        const eng::Size size = label->contentSize();
        side = std::max(size.width, size.height) * (value > 9 || rank ? 1.35f : 1.1f);
    }
    badge->setFrame(eng::Rect(0, side, side, side));
    // Anchor and position follow setFrame so that the requested centre is what holds in the end.
    badge->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (label) label->setPosition(eng::Vec2(side / 2, side / 2));
    badge->setPosition(position);
    return badge;
}
