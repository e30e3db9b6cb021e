/*
 * Lists the world manager's mini games as a scrolling column and keeps the scores on the cards
 * fresh. `init` makes the header and subscribes to the notification of a closing game scene; the
 * first `layoutFullScreen` then creates the container and its cards, giving each card its
 * descriptor before its frame. From then on the notification leads through `updateProgression` to
 * every card's `updateScore`. The listener holds a plain pointer to the popup and is therefore
 * removed in the destructor.
 */
#include "minigames/list/MiniGamesModePopup.h"

#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "minigames/list/MiniGameItem.h"
#include "minigames/scene/MiniGameScene.h"
#include "model/world/WorldManager.h"
#include "themes/level/Theme.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "ui/views/ViewUtils.h"

MiniGamesModePopup* MiniGamesModePopup::create() {
    return eng::createAutoreleased<MiniGamesModePopup>();
}

MiniGamesModePopup::~MiniGamesModePopup() {
    // Left registered, the listener would call `updateProgression` on a destroyed popup at the
    // next notification.
    if (sceneHiddenListener) eng::EventDispatcher::instance()->removeEventListener(sceneHiddenListener);
}

bool MiniGamesModePopup::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    header = HeaderBarView::createForListPopup(this, contentNode);
    if (header) header->title = LocalizationManager::sharedInstance()->getLocalizedString("games.title");
    sceneHiddenListener = eng::EventDispatcher::instance()->addCustomEventListener(
        MiniGameScene::kHiddenNotification, [this](eng::EventCustom*) { updateProgression(); });
    return true;
}

void MiniGamesModePopup::setTheme(Theme* newTheme) {
    // A null theme still reaches the base class but leaves the header's text colour as it was.
    PopupView::setTheme(newTheme);
    if (header && newTheme) header->setTextColor(newTheme->menuTextColor);
}

void MiniGamesModePopup::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    const float gap = ScreenManager::sharedInstance()->convertFloat(10.0f, 1.0f);
    // 1.
    float h0 = 0.0f;
    if (header) {
        header->layout(W);
        header->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        header->setPosition(eng::Vec2(W / 2.0f, H));
        h0 = header->contentSize().height;
    }
    // 2.
    if (container) return;
    container = ScrollViewContainerWithBottomPadding::create();
    if (!container) return;
    contentNode->addChild(container);
    const float w = W - 2.0f * gap;
    // Cards are 0.8 times as high as they are wide. With W = 420 and a gap of 10, `w` is 400 and
    // `c` is 320, so one card takes 330 points of the column.
    const float c = 0.8f * w;
    // 3.
    float total = 0.0f;
    WorldManager* world = WorldManager::sharedInstance();
    // Both branches yield a temporary vector, so the loop walks a copy of the list, or an empty
    // one without a world manager.
    for (MiniGameDescriptor* game : world ? world->miniGames : std::vector<MiniGameDescriptor*>()) {
        MiniGameItem* card = MiniGameItem::create();
        if (!card) continue;
        // Must come before `setFrame` in the last step, which reads the descriptor while building
        // the card.
        card->miniGame = game;
        container->contentWidget->addChild(card);
        cards.push_back(card);
        // Counted after the null check, so a card that could not be created leaves no hole in the
        // column.
        total += gap + c;
    }
    // 4.
    container->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    container->setContentSize(eng::Size(w, H - h0));
    container->setPosition(eng::Vec2(W / 2.0f, H - h0));
    container->updateContentHeight(total);
    // 5. From the top down, a gap under each card.
    float y = container->contentHeight;
    for (MiniGameItem* card : cards) {
        card->setFrame(eng::Rect(0.0f, y, w, c));
        y -= gap + c;
    }
}

void MiniGamesModePopup::updateForBanners() {
    PopupView::updateForBanners();
    // The banners can change before the first layout, when there is no container to pad.
    if (!container) return;
    container->updateTopPadding(ViewUtils::completeTopPadding());
    container->updateBottomPadding(ViewUtils::completeBottomPadding());
}

void MiniGamesModePopup::titleBarViewRightButtonAction(TitleBarView*) {
    hide();
}

void MiniGamesModePopup::updateProgression() {
    for (MiniGameItem* card : cards) card->updateScore();
}
