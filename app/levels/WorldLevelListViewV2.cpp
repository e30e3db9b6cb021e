/*
 * Fills one scroll container with either level pages or mission cards and keeps them placed and
 * drawn. An initialiser creates the children without placing them; `setFrame` then computes sizes
 * and positions from the frame's width and height, and `update` later redraws without moving
 * anything. The `missions` flag, set by `initializeMissions`, decides which of the two child lists
 * the other methods work on. Content y counts from the bottom up, so the layout needs the total
 * height before it can place the first child at the top.
 */
#include "app/levels/WorldLevelListViewV2.h"

#include "app/levels/LevelCardView.h"
#include "app/levels/LevelListView.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/PageThemes.h"
#include "model/levels/WorldDescriptor.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace {

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1.0f);
}

// Entry i of the table; outside it the first entry, or 0 for an empty table.
Theme* themeAt(const std::vector<ThemeType>& themes, size_t i) {
    return ThemeManager::sharedInstance()->themeForType(
        PageThemes::themeInTable(themes.data(), themes.size(), static_cast<int>(i)));
}

}  // namespace

WorldLevelListViewV2* WorldLevelListViewV2::create() {
    return eng::createAutoreleased<WorldLevelListViewV2>();
}

bool WorldLevelListViewV2::init() {
    return eng::Node::init();
}

bool WorldLevelListViewV2::makeContainer() {
    // One container serves both initialisers; it is made on first need and stays even when no
    // world is given.
    if (container) return true;
    container = ScrollViewContainerWithBottomPadding::create();
    if (!container) return false;
    addChild(container);
    return true;
}

void WorldLevelListViewV2::initialize(WorldDescriptor* newWorld, const std::vector<ThemeType>& themes,
                                      bool framed) {
    world = newWorld;
    framedPages = framed;
    if (!makeContainer() || !world) return;
    const int perPage = world->levelsPerPage;
    // Integer division drops an incomplete last page: 50 levels at 20 to a page give 2 pages. A
    // page size of 0 gives no pages instead of a division by zero.
    pageCount = perPage > 0 ? world->numberOfLevels() / perPage : 0;
    for (int i = 0; i < pageCount; ++i) {
        LevelListView* page = LevelListView::create();
        // A page that cannot be made is skipped, so `pages` may be shorter than `pageCount`. Theme
        // and levels follow i, not the place in `pages`, and stay right for the pages after it.
        if (!page) continue;
        page->hideLockedNumbers = false;
        page->pageIndex = i;
        page->levelsPerPage = perPage;
        page->theme = themeAt(themes, static_cast<size_t>(i));
        page->addLevels(world->getLevels(i * perPage, perPage));
        container->contentWidget->addChild(page);
        pages.push_back(page);
    }
}

void WorldLevelListViewV2::initializeMissions(WorldDescriptor* newWorld,
                                              const std::vector<ThemeType>& themes) {
    missions = true;
    world = newWorld;
    if (!makeContainer() || !world) return;
    for (size_t k = 0; k < world->levels.size(); ++k) {
        LevelCardView* card = LevelCardView::create();
        if (!card) continue;
        card->theme = themeAt(themes, k);
        card->level = world->levels[k];
        container->contentWidget->addChild(card);
        cards.push_back(card);
    }
}

void WorldLevelListViewV2::addComingSoon() {
    // Reads `missions`, so call it after the initialiser. The note itself is built by the next
    // `setFrame`.
    comingSoon = !missions;
}

void WorldLevelListViewV2::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    if (!container) return;
    const float W = frame.size.width, H = frame.size.height;
    container->setContentSize(frame.size);
    container->setPosition(eng::Vec2(0, H));

    if (missions) {
        const float m = converted(10);
        // Three columns with a margin before, between and after them: W = 340 and m = 10 give
        // cards 100 wide and 155 high.
        const float cw = (W - 4 * m) / 3, ch = 1.55f * cw;
        const int count = static_cast<int>(cards.size());
        // Rounds up, so a partly filled row counts as a row: 7 cards take 3 rows, and no cards
        // take 0.
        const int rows = (count + 2) / 3;
        const float contentHeight = rows * ch + rows * m;
        for (int k = 0; k < count; ++k) {
            LevelCardView* card = cards[static_cast<size_t>(k)];
            card->cornerRadius = 0.1f * cw;
            // The first row gets y = contentHeight, so y is a card's top edge and each row's
            // margin lies below it. With cards of 100 × 155, m = 10 and 3 rows, contentHeight is
            // 495 and card 4 (column 1, row 1) goes to x = 120, y = 330.
            card->setFrame(eng::Rect(m + (k % 3) * (cw + m), contentHeight - (k / 3) * (m + ch), cw, ch));
        }
        container->updateContentHeight(contentHeight);
        return;
    }

    const float m = framedPages ? converted(10) : 0.0f;
    const float pw = W - 2 * m;
    float total = 0;
    // First pass: measures the pages only. Their heights must be summed, and stored as content
    // sizes, before the second pass can count down from the top.
    for (LevelListView* page : pages) {
        const float h = page->layout(pw);
        page->setContentSize(eng::Size(pw, h));
        total += m + h;
    }
    if (comingSoon) {
        // Each layout makes a new label because its width depends on W; the old one goes first, or
        // the notes would pile up.
        if (noteLabel) noteLabel->removeFromParent();
        noteLabel = ApplicationUtils::createLabel(
            LocalizationManager::sharedInstance()->getLocalizedString("game.soon"),
            SettingsManager::sharedInstance()->boldFontName, converted(26), eng::Size(0.8f * W, 0),
            eng::TextHAlignment::Center, eng::TextVAlignment::Top);
        if (noteLabel) {
            noteLabel->setOverflow(eng::Label::Overflow::ResizeHeight);
            noteLabel->setTextColor(framedPages ? eng::Color4B(0, 0, 0, 255)
                                                : eng::Color4B(255, 255, 255, 255));
            container->contentWidget->addChild(noteLabel);
            noteLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        }
        // The note's strip fills the content from y = 0 to 0.7 × H, below the last page, and the
        // label is centred in it at 0.35 × H. The strip is kept even if the label could not be
        // made.
        total += 0.7f * H;
    }
    container->updateContentHeight(total);
    float top = total;
    for (LevelListView* page : pages) {
        page->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        page->setPosition(eng::Vec2(m, top));
        // Set before `update`, the only call that redraws the page, so that this drawing has the
        // new radius.
        if (framedPages) page->cornerRadius = converted(16);
        page->update();
        top -= m + page->contentSize().height;
    }
    if (noteLabel) noteLabel->setPosition(eng::Vec2(W / 2, 0.35f * H));
}

void WorldLevelListViewV2::update(bool force) {
    if (missions) {
        for (LevelCardView* card : cards)
            if (force || card->needsUpdate) card->update();
        return;
    }
    for (LevelListView* page : pages)
        if (force || page->needsUpdate) page->update();
}

void WorldLevelListViewV2::updateTopPadding(float padding) {
    // A padding given before the container exists is dropped, not kept for later.
    if (container) container->updateTopPadding(padding);
}

void WorldLevelListViewV2::updateBottomPadding(float padding) {
    if (container) container->updateBottomPadding(padding);
}
