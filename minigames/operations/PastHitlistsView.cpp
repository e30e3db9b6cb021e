/*
 * Lists the ended operations as cards in a scroll container and passes a tap on a claim button to
 * the operation it belongs to. Each layout drops the views of the one before and rebuilds them
 * from the event manager's operations. A card's height follows from its texts, so a first pass
 * builds each card from its bottom edge up and adds up the heights, and a second pass places the
 * finished cards from the top down. The claim button carries its operation's id as a tag, which is
 * all the tap handler needs to find the operation again. The current operation has to be set
 * before the layout runs, since that is where it is filtered out.
 */
#include "minigames/operations/PastHitlistsView.h"

#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "minigames/operations/OperationMenuButton.h"
#include "minigames/operations/OperationView.h"
#include "model/events/EventManager.h"
#include "model/events/LocalizationDescriptor.h"
#include "model/events/OperationDescriptor.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>

namespace {

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1);
}
float smallScreen(float points) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(points);
}

// Height 0 together with ResizeHeight lets the text wrap at `width` and grow as tall as it needs,
// so callers read the height back from the content size. The bottom-left anchor lets them stack
// labels upwards from a y position. Null when the label cannot be made.
eng::Label* cardLabel(const std::string& text, float fontSize, float width) {
    eng::Label* label =
        ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName, fontSize,
                                      eng::Size(width, 0), eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (!label) return nullptr;
    label->setOverflow(eng::Label::Overflow::ResizeHeight);
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * fontSize), 0);
    label->setAnchorPoint(eng::Vec2(0, 0));
    return label;
}

}  // namespace

PastHitlistsView* PastHitlistsView::create() {
    return eng::createAutoreleased<PastHitlistsView>();
}

bool PastHitlistsView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    header = HeaderBarView::createForListPopup(this, contentNode);
    if (header) {
        header->titleBar->addTickets();
        header->updateTitle(LocalizationManager::sharedInstance()->getLocalizedString("operation.title"));
    }
    return true;
}

void PastHitlistsView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
}

// An operation is listed only if it passes all four tests; a null `current` leaves none out. The
// stable sort keeps the manager's order between operations that compare as equal.
std::vector<OperationDescriptor*> PastHitlistsView::listedOperations(OperationDescriptor* current) {
    std::vector<OperationDescriptor*> listed;
    for (OperationDescriptor* op : EventManager::sharedInstance()->operations) {
        if (op != current && op->isReady() && op->isDateComplete() && op->playing) listed.push_back(op);
    }
    // Newest start first, whatever order the manager keeps.
    std::stable_sort(listed.begin(), listed.end(), compareAchievable);
    return listed;
}

void PastHitlistsView::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    const float gap = converted(10), inset = 1.5f * gap;
    // Removing the container takes its cards, badges and buttons with it, so every pointer and
    // list that refers to them is reset here, before the early returns below. The header is made
    // once in `init` and is only laid out again.
    if (container) container->removeFromParent();
    if (noneLabel) noneLabel->removeFromParent();
    container = nullptr;
    noneLabel = nullptr;
    claimButton = nullptr;
    cards.clear();
    rankBadges.clear();

    float headerHeight = 0;
    if (header) {
        header->layout(W);
        header->setAnchorPoint(eng::Vec2(0.5f, 1));
        header->setPosition(eng::Vec2(W / 2, H));
        headerHeight = header->contentSize().height;
    }
    const std::vector<OperationDescriptor*> listed = listedOperations(currentOperation);
    if (listed.empty()) {
        noneLabel = ApplicationUtils::createLabel(
            LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("operation.none"),
            SettingsManager::sharedInstance()->boldFontName, smallScreen(20), eng::Size(0.8f * W, 0),
            eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        if (noneLabel) {
            noneLabel->setOverflow(eng::Label::Overflow::ResizeHeight);
            noneLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
            noneLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            noneLabel->setPosition(eng::Vec2(W / 2, H / 2));
            contentNode->addChild(noneLabel);
        }
        return;
    }

    container = ScrollViewContainerWithBottomPadding::create();
    if (!container) return;
    contentNode->addChild(container);
    container->setContentSize(eng::Size(W, H - headerHeight));
    container->setPosition(eng::Vec2(0, H - headerHeight));
    // A new container has no paddings yet, and the call does nothing for the list while
    // `container` is null, so it has to come after the creation.
    updateForBanners();

    const float w = W - 2 * gap;
    const float titleSize = smallScreen(22), descriptionSize = smallScreen(14);
    // Starts at one gap, and each card adds a gap and its height. With a gap of 10 and cards of
    // 135 and 200 the total is 10 + 145 + 210 = 365.
    float total = gap;
    for (OperationDescriptor* op : listed) {
        // Kept ahead of the rank query further down, which feeds the badge.
        op->updateSortedOpponents(true);
        LocalizationDescriptor* texts = op->getLocalizationForLocale();
        eng::Widget* card = eng::Widget::create();
        if (!card) continue;
        card->setAnchorPoint(eng::Vec2(0, 1));
        container->contentWidget->addChild(card);
        MaskedView* mask = MaskedView::create();
        if (mask) card->addChild(mask);
        // The y of the next free spot in the card, growing upwards: claim button first, then
        // description, then title.
        float cursor = inset;

        if (op->rewardsPending()) {
            const float b = smallScreen(45);
            TextMaskedButtonWithBackground* button = TextMaskedButtonWithBackground::create();
            if (button) {
                button->cornerRadius = 0.2f * b;
                // `buttonAction` reads this same qualified member to find the operation, so the
                // two places must stay in step.
                button->FrameCompatible::tag = op->id;
                button->clickCallback = [this](eng::Ref* sender) { buttonAction(sender); };
                button->setText(LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("reward.claim"),
                                SettingsManager::sharedInstance()->boldFontName, 0.5f * b, 0);
                button->setBackgroundColors(eng::Color4F(0, 0, 0, 1), eng::Color4F(1, 1, 1, 1));
                button->setColors(eng::Color4F(1, 1, 1, 1), eng::Color4F(0, 0, 0, 1));
                // The frame's y is its top edge. With an inset of 15 and b = 45 the button spans
                // 15 to 60, and the cursor then moves on to 75.
                button->setFrame(eng::Rect(inset, cursor + b, w - 2 * inset, b));
                button->addBorder(converted(3), eng::Color4F(0, 0, 0, 1));
                if (mask) {
                    mask->getMaskedNode()->addChild(button);
                } else {
                    card->addChild(button);
                }
                // Holds the button of the last card with rewards due, when several have one. The
                // tap handler therefore works from its sender and not from this field.
                claimButton = button;
            }
            cursor += b + inset;
        }
        const std::string description = texts ? texts->description : std::string();
        // An empty description takes no room at all, so the title moves down into its place.
        if (!description.empty()) {
            if (eng::Label* label = cardLabel(ApplicationUtils::toUppercase(description), descriptionSize, w - 2 * inset)) {
                label->setPosition(eng::Vec2(inset, cursor));
                card->addChild(label);
                cursor += 0.2f * descriptionSize + label->contentSize().height;
            }
        }
        float titleHeight = 0;
        if (eng::Label* title = cardLabel(ApplicationUtils::toUppercase(texts ? texts->title : std::string()),
                                          titleSize, w - 2 * inset)) {
            title->setPosition(eng::Vec2(inset, cursor));
            card->addChild(title);
            titleHeight = title->contentSize().height;
        }
        // The minimum keeps the picture visible behind short texts. At a scale of 1, a cursor of
        // 15, a gap of 10 and a title of 26 give 51, so the card becomes 135 high.
        const float cardHeight = std::max(cursor + gap + titleHeight, smallScreen(135));

        BackgroundColorView* badge = nullptr;
        const int rank = op->getLeaderboardRank();
        // A rank beyond the capacity has no place on the leaderboard and gets no badge.
        if (rank <= op->getCapacity()) {
            badge = OperationMenuButton::addBadgeToNode(card, rank, eng::Vec2(0, 0), 1.1f * titleSize, true);
            if (badge) {
                badge->setAnchorPoint(eng::Vec2(1, 1));
                badge->setPosition(eng::Vec2(w - inset, cardHeight - inset));
            }
        }
        // Null is stored as well, so that `rankBadges` and `cards` share their indices.
        rankBadges.push_back(badge);

        card->setContentSize(eng::Size(w, cardHeight));
        if (mask) {
            mask->round(eng::Rect(0, cardHeight, w, cardHeight), converted(16), MaskedView::AllCorners);
            if (eng::Sprite* picture = eng::Sprite::create(op->getPictureResourcePath())) {
                // The picture covers the card and may be larger than it. As it sits in the
                // bottom-left corner, the excess lies at the top or right, where the mask cuts it
                // off. Its z-order of -2 keeps it behind the claim button in the same masked node.
                OperationView::fitSpriteSize(picture, eng::Size(w, cardHeight));
                picture->setAnchorPoint(eng::Vec2(0, 0));
                picture->setPosition(eng::Vec2(0, 0));
                mask->getMaskedNode()->addChild(picture, -2);
            }
        }
        total += gap + cardHeight;
        cards.push_back(card);
    }
    container->updateContentHeight(total);
    // Cards are anchored at their top left, so `top` is a card's upper edge. In the example of 365
    // the first card spans 365 to 230 and the second 220 to 20.
    float top = total;
    for (eng::Widget* card : cards) {
        card->setPosition(eng::Vec2(gap, top));
        top -= card->contentSize().height + gap;
    }
}

void PastHitlistsView::updateForBanners() {
    PopupView::updateForBanners();
    if (!container) return;
    container->updateTopPadding(ViewUtils::completeTopPadding());
    container->updateBottomPadding(ViewUtils::completeBottomPadding());
}

void PastHitlistsView::titleBarViewRightButtonAction(TitleBarView*) {
    hide();
}

// The button is disabled before the claim starts, so a second tap cannot repeat it, and it stays
// so until a layout builds the cards again. A sender of another type is ignored, and an id the
// manager no longer knows claims nothing.
void PastHitlistsView::buttonAction(eng::Ref* sender) {
    auto* button = dynamic_cast<TextMaskedButtonWithBackground*>(sender);
    if (!button) return;
    button->setEnabled(false);
    claimedOperation = EventManager::sharedInstance()->operationForId(button->FrameCompatible::tag);
    if (claimedOperation) OperationView::checkPendingRewards(claimedOperation);
}
