/*
 * Lays out a season's gifts as a ladder of bands inside a scroll view, with the title and the
 * currency bar above. The layout drops what an earlier one built, splits the gift list into runs
 * of equal threshold, stacks one band per run from the bottom up, and then sizes the scroll view
 * to the height reached. Bands and cells are measured in u, a fraction of the card's width, while
 * the spacing around the window follows the quit button's size.
 */
#include "app/seasons/SeasonModeRewardPopupView.h"

#include "app/seasons/SeasonModeRewardPopupViewReward.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"
#include "ui/bars/TitleBarView.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <algorithm>

namespace {

const eng::Color4F kBlack(0, 0, 0, 1);

}  // namespace

SeasonModeRewardPopupView* SeasonModeRewardPopupView::create() {
    return eng::createAutoreleased<SeasonModeRewardPopupView>();
}

bool SeasonModeRewardPopupView::init() {
    if (!PopupView::init()) return false;
    onTop = true;
    createQuit();
    return true;
}

float SeasonModeRewardPopupView::layoutContent(float w) {
    // The ladder is a child of the scroll view and leaves with it, so it is only reset below.
    for (eng::Node* old : {static_cast<eng::Node*>(scrollView), static_cast<eng::Node*>(titleLabel),
                           static_cast<eng::Node*>(titleBar)})
        if (old) old->removeFromParent();
    scrollView = nullptr;
    ladder = nullptr;
    titleLabel = nullptr;
    titleBar = nullptr;
    groups.clear();

    const float q = quitSize();
    // A card 350 wide gives u = 100, the value used in the examples below.
    const float u = w / 3.5f;
    const std::string titleFont = SettingsManager::sharedInstance()->boldFontName;

    scrollView = eng::ScrollView::create();
    if (!scrollView) return 0.0f;
    scrollView->setDirection(eng::ScrollView::Direction::VERTICAL);
    scrollView->setTouchEnabled(true);
    scrollView->setBounceEnabled(true);
    scrollView->setInertiaScrollEnabled(true);
    scrollView->setScrollBarEnabled(false);
    scrollView->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    contentNode->addChild(scrollView);
    ladder = eng::Node::create();
    scrollView->addChild(ladder);

    // Consecutive gifts of one threshold form a band, the first band at the ladder's bottom.
    std::vector<std::vector<SeasonGiftDescriptor*>> runs;
    if (season) {
        for (SeasonGiftDescriptor* gift : season->gifts) {
            if (!gift) continue;
            // Only neighbours are joined: thresholds 3, 3, 5, 3 give three runs. A run is made
            // just before its first gift goes in, so front() always finds one.
            if (runs.empty() || runs.back().front()->starsNeeded != gift->starsNeeded) runs.emplace_back();
            runs.back().push_back(gift);
        }
    }
    float L = 0.0f;
    for (size_t g = 0; g < runs.size(); ++g) {
        const std::vector<SeasonGiftDescriptor*>& run = runs[g];
        Group group;
        const int n = static_cast<int>(run.size());
        group.starsNeeded = run.front()->starsNeeded;
        // The first gift's flag stands for the whole band.
        group.claimed = run.front()->claimed;
        group.columns = group.claimed ? 2 : 3;
        // Width left for the cells: 250 of 350 beside the counter, or 215 when a claimed band also
        // keeps room for the tick.
        const float available = group.claimed ? w - 1.35f * u : w - u;
        // Rounded up: four gifts in three columns take two rows.
        group.rows = (n + group.columns - 1) / group.columns;
        const int across = group.rows == 1 ? n : group.columns;
        // Cells are 0.7 u wide with gaps of 0.07 u: three across take 210 + 14 = 224. A single
        // short row counts just its own gifts and so stays centred.
        group.rowWidth = static_cast<float>(across) * 0.7f * u + static_cast<float>(across - 1) * 0.07f * u;
        group.height = 0.2f * u + static_cast<float>(group.rows) * u;
        // Added before the top is taken, as y runs upwards: bands of 120 and 220 have their tops
        // at 120 and 340.
        L += group.height;
        group.top = L;

        if (g % 2 == 0) {
            group.stripe = BackgroundColorView::create();
            if (group.stripe) {
                group.stripe->fillColor = Utils::ColorManager::colorForHex("eeeeee");
                ladder->addChild(group.stripe, -1);
                group.stripe->setFrame(eng::Rect(0, group.top, w, group.height));
            }
        }

        group.counter = ElementCountView::create();
        float counterHeight = 0.0f;
        if (group.counter) {
            group.counter->setType(ElementViewTypeStar);
            group.counter->setTextColor(kBlack);
            group.counter->setCountSimple(group.starsNeeded);
            group.counter->setFont(titleFont, 0.4f * u);
            group.counter->update();
            group.counter->setFrame();
            group.counter->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
            group.counter->setPosition(eng::Vec2(0.5f * u, group.top - 0.1f * u));
            ladder->addChild(group.counter);
            counterHeight = group.counter->contentSize().height;
        }

        if (group.claimed) {
            group.tick = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
            if (group.tick) {
                IconSprite::updateSpriteColor(kBlack, group.tick);
                const float side = 0.85f * 0.35f * u;
                group.tick->setContentSize(eng::Size(side, side));
                group.tick->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
                group.tick->setPosition(eng::Vec2(w - 0.175f * u, group.top - 0.1f * u - counterHeight / 2));
                ladder->addChild(group.tick);
            }
        }

        // Centres the row in the free width: 100 + (250 − 224) / 2 = 113.
        const float x0 = u + (available - group.rowWidth) / 2;
        for (int i = 0; i < n; ++i) {
            SeasonModeRewardPopupViewReward* cell = SeasonModeRewardPopupViewReward::create();
            if (!cell) continue;
            // Set before the frame, because the cell builds its picture and caption from the gift
            // when framed.
            cell->gift = run[static_cast<size_t>(i)];
            // With three columns, index 4 lands in row 1, column 1, counted from 0 and from the
            // top. A cell that could not be made leaves its place empty.
            const int row = i / group.columns, column = i % group.columns;
            ladder->addChild(cell);
            cell->setFrame(eng::Rect(x0 + static_cast<float>(column) * 0.77f * u,
                                     group.top - 0.1f * u - static_cast<float>(row) * u, 0.7f * u, u));
            group.cells.push_back(cell);
        }
        groups.push_back(std::move(group));
    }
    ladderHeight = L;

    // A ladder of 340 on a card 350 wide shows whole; one of 900 gets a window of 350 and scrolls.
    const float window = std::min(L, w);
    scrollView->setContentSize(eng::Size(w, window));
    scrollView->setPosition(eng::Vec2(w / 2, 0.3f * q));
    scrollView->setInnerContainerSize(eng::Size(w, L));
    ladder->setContentSize(eng::Size(w, L));
    ladder->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    ladder->setPosition(eng::Vec2(w / 2, L));

    const float titleSize = ScreenManager::sharedInstance()->convertFloatWithSmallScreenRatio(18, 22);
    // The window starts 0.3 q up and the title 0.3 q above its top edge, which makes 0.6 q.
    float t = 0.6f * q + window;
    titleLabel = ApplicationUtils::createLabel(
        LocalizationManager::sharedInstance()->getLocalizedString("operation.reward.title"), titleFont, titleSize,
        eng::Size(0, 0), eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    if (titleLabel) {
        titleLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
        titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        titleLabel->setPosition(eng::Vec2(w / 2, t));
        contentNode->addChild(titleLabel);
        t += titleLabel->contentSize().height;
    }

    titleBar = TitleBarView::create();
    if (titleBar) {
        contentNode->addChild(titleBar);
        titleBar->addCoins();
        titleBar->addTickets();
        // The frame's y is its top edge, so the bar fills 1.15 q from t upwards; the returned
        // height counts that space even without a bar.
        titleBar->setFrame(eng::Rect(0, t + 1.15f * q, w, 1.15f * q));
    }
    return t + 1.15f * q;
}
