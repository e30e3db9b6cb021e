// The level-list popup: a world's whole pages with their themes and the coming-soon band, the
// header's progress, what a level scene's leaving redraws, the close cross, a season with fewer
// page themes than pages, and the four mission tabs with their slide.
#include "app/levels/LevelBasedModePopup.h"
#include "app/levels/LevelCardView.h"
#include "app/levels/LevelListView.h"
#include "app/levels/WorldLevelListViewV2.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "tests/app/home/HomeFixture.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace {

using home_test::Home;
using shell_test::near;

// Each test opens the popup through open(), reads the tree it builds and then drives it with taps
// or with the event a leaving level scene sends. The geometry checks assume a 320 by 568 screen,
// and blocks() must be back at 0 once an animation ends.
class ModeList : public Home {
  protected:
    // The season has to be in place before initWithType, which chooses the popup's world; for the
    // other types it stays null. The popup is shown and settled before it is returned, so callers
    // can read positions at once. Returns null when creation fails, hence the assertion after each
    // call.
    LevelBasedModePopup* open(LevelBasedModeType type, SeasonDescriptor* season = nullptr) {
        LevelBasedModePopup* popup = LevelBasedModePopup::create();
        if (!popup) return nullptr;
        popup->season = season;
        popup->initWithType(type);
        popup->setTheme(levelTheme(0));
        showAndSettle(popup);
        return popup;
    }
    // Theme types in page order. Each page is dereferenced without a check, so the pages must
    // already have their themes.
    static std::vector<ThemeType> pageThemes(const WorldLevelListViewV2* list) {
        std::vector<ThemeType> types;
        for (const LevelListView* page : list->pages) types.push_back(page->theme->type);
        return types;
    }
    // Callers check the redrawn pages right after this call, without a step, so the popup has to
    // do its work inside the dispatch.
    static void levelSceneLeaves() {
        eng::EventDispatcher::instance()->dispatchCustomEvent(LevelBasedModePopup::kLevelSceneHiddenEvent);
    }
};

TEST_F(ModeList, BothWorldsListTheirWholePagesWithTheirThemes) {
    struct Case {
        const char* what;
        LevelBasedModeType type;
        size_t pages;
        const char* title;
        const char* picture;
    };
    const Case cases[] = {
        {"classic", LevelBasedModeTypeNormal, 21, "Classic", "level_list_classic"},
        {"throwing stars", LevelBasedModeTypeShuriken, 12, "Throwing stars", "level_list_throwing_stars"}};
    // One theme type per classic page, 21 in all. The shorter world is compared with the first 12
    // entries, so its last page has type 17. Type 1 stands at both ends of the table.
    const std::vector<ThemeType> table = {1,  0,  18, 11, 9,  13, 16, 22, 8,  5, 7,
                                          17, 10, 14, 15, 20, 23, 12, 21, 24, 1};
    play(classic, 23, 3);
    play(stars, 5, 2);
    // Index 22 is the 23rd level, so with 20 levels to a page the last one played is on the second
    // page.
    manager->setLastLevel(&classic.at(22));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBasedModePopup* popup = open(c.type);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->list, nullptr);
        EXPECT_EQ(popup->header->title, c.title);
        EXPECT_EQ(pageThemes(popup->list), std::vector<ThemeType>(table.begin(), table.begin() + c.pages));
        EXPECT_EQ(popup->list->comingSoon, true);
        EXPECT_TRUE(popup->list->framedPages);
        step();
        dumpFrame(c.picture);
        // The first world's popup is put away before the next one opens, so the second picture
        // shows one popup.
        popup->hideStatic();
        step();
    }
}

TEST_F(ModeList, PagesStackUnderTheHeaderAndEndInTheComingSoonBand) {
    TestWorld small{0, 45, 20};
    // The popup finds its world through the manager, so the small world must replace entry 0
    // before open().
    manager->worlds[0] = small.world.get();
    play(small, 7, 3);
    // A weaker later result must not lower the total: 7 levels at 3 stars stay 21 in the header,
    // where taking over this 1 star would give 19.
    small.at(3).setStars(1);
    LevelBasedModePopup* popup = open(LevelBasedModeTypeNormal);
    ASSERT_NE(popup, nullptr);
    WorldLevelListViewV2* list = popup->list;
    ASSERT_EQ(list->pageCount, 2);  // 45 levels: the last 5 are not listed
    ASSERT_EQ(list->pages.size(), 2u);
    EXPECT_EQ(list->pages[1]->levels.back(), &small.at(39));

    const float W = 320, H = 568;
    const float hH = popup->header->contentSize().height;
    EXPECT_TRUE(near(list->position(), eng::Vec2(0, H - hH)));
    EXPECT_TRUE(near(list->contentSize(), eng::Size(W, H - hH)));
    // A page is inset by the margin on both sides: 320 - 2 * 10 = 300 wide.
    const float m = 10, pw = W - 2 * m;
    const float ph = list->pages[0]->layout(pw);
    // Each page brings one margin above it, and the band below takes 70% of the visible list
    // height.
    const float total = 2 * (m + ph) + 0.7f * (H - hH);
    EXPECT_FLOAT_EQ(list->container->contentHeight, total);
    // The content's y axis points up, so the first page hangs from the full content height and the
    // second one margin and one page lower.
    EXPECT_TRUE(near(list->pages[0]->position(), eng::Vec2(m, total)));
    EXPECT_TRUE(near(list->pages[1]->position(), eng::Vec2(m, total - m - ph)));
    EXPECT_FLOAT_EQ(list->pages[0]->cornerRadius, 16);
    ASSERT_NE(list->noteLabel, nullptr);
    EXPECT_EQ(list->noteLabel->string(), "More levels soon");
    // Half of the band's 0.7 share, which centres the note in it.
    EXPECT_TRUE(near(list->noteLabel->position(), eng::Vec2(W / 2, 0.35f * (H - hH))));
    EXPECT_EQ(list->noteLabel->textColor(), eng::Color4B(0, 0, 0, 255));

    // Header: completed levels of all, stars.
    EXPECT_EQ(popup->header->progressionLabel->string(), "7/45");
    EXPECT_EQ(popup->header->starCounter->text, "21");
}

TEST_F(ModeList, AfterALevelOnlyTheMarkedPagesRedrawAndTheHeaderFollows) {
    play(classic, 3, 1);
    LevelBasedModePopup* popup = open(LevelBasedModeTypeNormal);
    ASSERT_NE(popup, nullptr);
    // A redraw gives a page a new texture (the sprite of its background and levels); the pages
    // more than a page's length below the screen hold none.
    std::vector<eng::Sprite*> before;
    for (LevelListView* page : popup->list->pages) {
        before.push_back(page->backgroundSprite);
        // The old sprites are kept alive so that a new one cannot be allocated at a freed address
        // and pass for unchanged in the comparison below.
        if (page->backgroundSprite) page->backgroundSprite->retain();
    }
    ASSERT_NE(before[0], nullptr);
    EXPECT_EQ(before.back(), nullptr);
    // A level of page 1 is won with 3 stars and stored.
    classic.at(2).setStars(3);
    manager->persistLevelDescriptor(&classic.at(2));
    levelSceneLeaves();
    size_t redrawn = 0;
    // A page without a texture before and after compares null with null and counts as not redrawn.
    for (size_t i = 0; i < popup->list->pages.size(); ++i) {
        if (popup->list->pages[i]->backgroundSprite != before[i]) ++redrawn;
        EXPECT_FALSE(popup->list->pages[i]->needsUpdate);
    }
    EXPECT_EQ(redrawn, 1u);
    EXPECT_NE(popup->list->pages[0]->backgroundSprite, before[0]);
    for (eng::Sprite* sprite : before)
        if (sprite) sprite->release();
    EXPECT_EQ(popup->header->progressionLabel->string(), "3/420");
    // Two levels keep their 1 star and the third now has 3: 1 + 1 + 3 = 5.
    EXPECT_EQ(popup->header->starCounter->text, "5");
}

TEST_F(ModeList, TheCloseCrossHidesThePopup) {
    LevelBasedModePopup* popup = open(LevelBasedModeTypeShuriken);
    ASSERT_NE(popup, nullptr);
    TitleBarView* bar = popup->header->titleBar;
    ASSERT_NE(bar->rightButton, nullptr);
    ASSERT_NE(bar->coinCounter, nullptr);
    ASSERT_NE(bar->shopButton, nullptr);
    tap(bar->rightButton);
    // Enough frames for the hiding to finish; the popup must then be off the scene and have given
    // back its touch blocks.
    step(25);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(blocks(), 0);
}

TEST_F(ModeList, ASeasonWithFewerPageThemesThanPagesTakesItsFirstTheme) {
    // Three pages of 16 levels, 48 in all, but only two page themes. The third page therefore
    // falls back to type 9, the first in the list.
    home_test::TestSeason halloween(3, 16, {9, 13});
    LevelBasedModePopup* popup = open(LevelBasedModeTypeSeason, halloween.season.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->world, halloween.season.get());
    EXPECT_EQ(popup->header->title, "Halloween");
    EXPECT_EQ(pageThemes(popup->list), (std::vector<ThemeType>{9, 13, 9}));
    EXPECT_EQ(popup->header->progressionLabel->string(), "0/48");
}

TEST_F(ModeList, MissionTabsBuildTheirListsOnFirstShowAndSlide) {
    LevelBasedModePopup* popup = open(LevelBasedModeTypeMissions);
    ASSERT_NE(popup, nullptr);
    // For missions the lists belong to the modes, one each, and the popup's own list stays null.
    EXPECT_EQ(popup->list, nullptr);
    ASSERT_EQ(popup->modes.size(), 4u);
    ASSERT_EQ(popup->tabs.size(), 4u);
    std::vector<std::string> titles;
    for (TextMaskedButtonWithBackground* tab : popup->tabs) titles.push_back(tab->label->string());
    EXPECT_EQ(titles, (std::vector<std::string>{"Classic", "Grenades", "Hostages", "Backfire"}));
    // The tabs stand two by two. Each is (320 - 30) / 2 = 145 wide, so the right column starts at
    // 10 + 145 + 10 = 165, and the list area begins 2 * (10 + 35) = 90 under the header.
    const float m = 10, t = 35, W = 320, H = 568;
    const float hH = popup->header->contentSize().height;
    EXPECT_TRUE(near(popup->tabs[3]->position(), eng::Vec2(m + (W - 3 * m) / 2 + m, H - hH - t - m)));
    EXPECT_TRUE(near(popup->tabs[3]->contentSize(), eng::Size((W - 3 * m) / 2, t)));
    const float y = H - hH - 2 * (m + t);
    EXPECT_TRUE(near(popup->missionListRect.origin, eng::Vec2(0, y)));
    // The worlds do not exist: empty lists, 0 of 0 and no stars in the header.
    EXPECT_EQ(popup->header->progressionLabel->string(), "0/0");
    EXPECT_EQ(popup->header->starCounter->text, "0");
    ASSERT_NE(popup->modes[0]->list, nullptr);
    EXPECT_TRUE(popup->modes[0]->list->cards.empty());
    // Only the mode on show has a list; the others get theirs when their tab is first chosen.
    EXPECT_EQ(popup->modes[1]->list, nullptr);
    EXPECT_EQ(popup->tabs[0]->normalColor, ThemeManager::sharedInstance()->yellowColor);
    dumpFrame("level_list_missions");

    // A tap on the current tab does nothing.
    tap(popup->tabs[0]);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(popup->currentMode, popup->modes[0].get());

    tap(popup->tabs[2]);
    EXPECT_EQ(popup->currentMode, popup->modes[2].get());
    WorldLevelListViewV2* old = popup->modes[0]->list;
    WorldLevelListViewV2* next = popup->modes[2]->list;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(popup->modes[1]->list, nullptr);
    EXPECT_EQ(blocks(), 1);
    // Read before any time passes, so this is still the resting place of a list, the point both
    // lists are measured against.
    const eng::Vec2 p = old->position();
    EXPECT_TRUE(near(next->position(), eng::Vec2(p.x + W, p.y)));  // d = −1: from the right
    EXPECT_TRUE(old->isVisible() && next->isVisible());
    // Taps during the slide are refused.
    tap(popup->tabs[1]);
    EXPECT_EQ(popup->currentMode, popup->modes[2].get());
    wait(0.27f);
    EXPECT_TRUE(near(next->position(), p));
    // The list that left is hidden and put back at the resting place, not left beside the screen.
    EXPECT_TRUE(near(old->position(), p));
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(blocks(), 0);
    // Back to the first: it slides in from the left and is not built again.
    tap(popup->tabs[0]);
    // The same pointer as before shows that the first list was kept while it was hidden.
    EXPECT_EQ(popup->modes[0]->list, old);
    EXPECT_TRUE(near(old->position(), eng::Vec2(p.x - W, p.y)));
    wait(0.27f);
    EXPECT_EQ(blocks(), 0);
    EXPECT_FALSE(next->isVisible());
}

}  // namespace
