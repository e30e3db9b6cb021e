// The season's gift ladder: its bands by numbers (columns, row widths, stripes, the tick, the first
// cell's place), the scroll window and the card's height, the cells' pictures and captions, and
// which tiles offer it.
#include "app/home/GameModeView.h"
#include "app/seasons/SeasonModeRewardPopupView.h"
#include "app/seasons/SeasonModeRewardPopupViewReward.h"
#include "engine/draw2d/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "model/records/CharacterDescriptor.h"
#include "tests/app/seasons/SeasonsFixture.h"
#include "themes/character/CharacterTheme.h"
#include "ui/bars/TitleBarView.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"

#include <cmath>

namespace {

using seasons_test::Seasons;
using shell_test::near;

// Covers the ladder at three levels: the whole popup laid out from a season's gifts, single cells
// placed on the scene by hand, and the tiles that offer the button. Sizes are checked as multiples
// of one unit taken from the card's width, so the expectations follow the layout rule and not
// rounded pixels.
class RewardLadder : public Seasons {
  protected:
    // The season is set before the theme and before showing, so its gifts are there when the
    // ladder is laid out. Gives null when creation fails.
    SeasonModeRewardPopupView* open(SeasonDescriptor* season) {
        SeasonModeRewardPopupView* popup = SeasonModeRewardPopupView::create();
        if (!popup) return nullptr;
        popup->season = season;
        popup->setTheme(levelTheme(0));
        showAndSettle(popup);
        return popup;
    }
    // The card's width on this screen (0.8 × 320, rounded).
    static constexpr float kWidth = 256;
};

// A band is a run of neighbouring gifts with the same star number, so eight gifts make four bands
// here. Equal numbers further apart are neither merged nor sorted.
TEST_F(RewardLadder, FourBandsLaidOutByNumbers) {
    SeasonDescriptor* season = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    CharacterDescriptor* skin = lockedCharacter();
    ASSERT_NE(skin, nullptr);
    // Band 0 (claimed): two gifts at 5 stars. Band 1: four at 10. Band 2: one at 20. Band 3: one at
    // 5 again, apart from band 0 because band 1 stands between them.
    addGift(season, GiftTypeCoins, 100, 5)->claimed = true;
    // Both gifts of the band are marked, so the band as a whole counts as claimed.
    addGift(season, GiftTypeTickets, 1, 5)->claimed = true;
    addGift(season, GiftTypeCoins, 600, 10);
    addGift(season, GiftTypeTickets, 3, 10);
    addGift(season, GiftTypeRandomCharacter, 0, 10, skin->theme->type);
    addGift(season, GiftTypeCoins, 50, 10);
    addGift(season, GiftTypeTickets, 2, 20);
    addGift(season, GiftTypeCoins, 200, 5);
    SeasonModeRewardPopupView* popup = open(season);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->groups.size(), 4u);

    // The unit u is 256 / 3.5, about 73.14. A cell is then 0.7u = 51.2 wide and the gap between
    // cells 0.07u = 5.12.
    const float w = kWidth, u = w / 3.5f;
    struct Band {
        int stars;
        bool claimed;
        int columns, rows, cells;
        float rowWidth, top;
        bool striped;
    };
    // The ladder climbs from the bottom. Each band is 0.2u plus one u per row high, so the tops
    // add up: 1.2u, then 2.2u more for two rows makes 3.4u, then 4.6u and 5.8u. A claimed band has
    // two columns, the others three. The row width counts the cells really there, so a lone gift
    // has 0.7u. Stripes fall on every second band, starting with the first.
    const Band bands[] = {
        {5, true, 2, 1, 2, 2 * 0.7f * u + 0.07f * u, 1.2f * u, true},
        {10, false, 3, 2, 4, 3 * 0.7f * u + 2 * 0.07f * u, 3.4f * u, false},
        {20, false, 3, 1, 1, 0.7f * u, 4.6f * u, true},
        {5, false, 3, 1, 1, 0.7f * u, 5.8f * u, false},
    };
    for (size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        const Band& b = bands[g];
        const SeasonModeRewardPopupView::Group& group = popup->groups[g];
        EXPECT_EQ(group.starsNeeded, b.stars);
        EXPECT_EQ(group.claimed, b.claimed);
        EXPECT_EQ(group.columns, b.columns);
        EXPECT_EQ(group.rows, b.rows);
        // Must hold before going on, as the first cell is read below.
        ASSERT_EQ(group.cells.size(), static_cast<size_t>(b.cells));
        EXPECT_NEAR(group.rowWidth, b.rowWidth, 1e-3f);
        EXPECT_NEAR(group.top, b.top, 1e-3f);
        EXPECT_EQ(group.stripe != nullptr, b.striped);
        if (group.stripe) {
            EXPECT_EQ(group.stripe->fillColor, Utils::ColorManager::colorForHex("eeeeee"));
            EXPECT_TRUE(near(group.stripe->position(), eng::Vec2(0, b.top)));  // by its top-left corner
            // The stripe hangs down from the band's top and fills the band to its full height and
            // the card's full width.
            EXPECT_TRUE(near(group.stripe->contentSize(), eng::Size(w, 0.2f * u + b.rows * u)));
        }
        ASSERT_NE(group.counter, nullptr);
        EXPECT_EQ(group.counter->text, std::to_string(b.stars));
        EXPECT_EQ(group.counter->type, ElementViewTypeStar);
        EXPECT_NEAR(group.counter->fontSize, 0.4f * u, 1e-3f);
        EXPECT_TRUE(near(group.counter->position(), eng::Vec2(0.5f * u, b.top - 0.1f * u)));
        EXPECT_EQ(group.tick != nullptr, b.claimed);
        // The first u from the left belongs to the star counter. A claimed band also gives up
        // 0.35u on the right to its tick, which leaves about 157.3 instead of 182.9.
        const float available = b.claimed ? w - 1.35f * u : w - u;
        // The row is centred in what is left. Band 0 is 107.52 wide, so it starts at 73.14 +
        // (157.26 − 107.52) / 2, about 98. Band 1 is 163.84 wide and starts at about 82.7.
        const float x0 = u + (available - b.rowWidth) / 2;
        EXPECT_TRUE(near(group.cells[0]->position(), eng::Vec2(x0, b.top - 0.1f * u)));
        EXPECT_TRUE(near(group.cells[0]->contentSize(), eng::Size(0.7f * u, u)));
    }
    // The tick of the claimed band, level with the middle of its counter.
    const SeasonModeRewardPopupView::Group& claimed = popup->groups[0];
    // The tick fills 0.85 of its 0.35u strip, about 21.8, and its right edge keeps half a strip,
    // 12.8, from the card's edge.
    const float side = 0.85f * 0.35f * u;
    EXPECT_TRUE(near(claimed.tick->contentSize(), eng::Size(side, side)));
    EXPECT_TRUE(near(claimed.tick->anchorPoint(), eng::Vec2(1.0f, 0.5f)));
    EXPECT_TRUE(near(claimed.tick->position(),
                     eng::Vec2(w - 0.175f * u, 1.2f * u - 0.1f * u - claimed.counter->contentSize().height / 2)));
    // The second row of band 1: its first cell one u lower, under the first column.
    const SeasonModeRewardPopupView::Group& four = popup->groups[1];
    // The fourth gift does not fit into three columns and wraps. A row that is not full starts
    // under the first column and is not centred by itself.
    EXPECT_TRUE(near(four.cells[3]->position(), eng::Vec2(four.cells[0]->position().x, 3.4f * u - 1.1f * u)));
    // One cell and one gap: 0.7u + 0.07u, about 56.3.
    EXPECT_NEAR(four.cells[1]->position().x - four.cells[0]->position().x, 0.77f * u, 1e-3f);

    // Taller than the card is wide: a w × w window that scrolls.
    const float L = 5.8f * u;
    EXPECT_NEAR(popup->ladderHeight, L, 1e-3f);
    // The ladder is 5.8u, about 424, and the card 256 wide, so the window stops at 256 while the
    // inner container keeps the full height.
    EXPECT_TRUE(near(popup->scrollView->contentSize(), eng::Size(w, w)));
    EXPECT_TRUE(near(popup->scrollView->innerContainerSize(), eng::Size(w, L)));
    const float q = popup->quitSize();
    EXPECT_TRUE(near(popup->scrollView->position(), eng::Vec2(w / 2, 0.3f * q)));
    EXPECT_EQ(popup->titleLabel->string(), "Season rewards");
    // From the bottom up: a gap of 0.3q, the window, another 0.3q, then the title. That puts the
    // title at 0.6q + w.
    EXPECT_TRUE(near(popup->titleLabel->position(), eng::Vec2(w / 2, 0.6f * q + w)));
    // The top of the title. Its height depends on the font, so it is read from the label instead
    // of being worked out.
    const float t = 0.6f * q + w + popup->titleLabel->contentSize().height;
    EXPECT_TRUE(near(popup->titleBar->position(), eng::Vec2(0, t + 1.15f * q)));
    EXPECT_NE(popup->titleBar->coinCounter, nullptr);
    EXPECT_NE(popup->titleBar->ticketCounter, nullptr);
    EXPECT_TRUE(near(popup->contentNode->contentSize(), eng::Size(w, t + 1.15f * q)));
    step();
    dumpFrame("season_reward_ladder_four_bands");
}

TEST_F(RewardLadder, AShortLadderMakesAShorterCard) {
    SeasonDescriptor* season = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    addGift(season, GiftTypeCoins, 600, 3);
    SeasonModeRewardPopupView* popup = open(season);
    ASSERT_NE(popup, nullptr);
    // A single row gives 1.2u, about 87.8, which is below the card's width. The window then takes
    // the ladder's own height, and L replaces w in the sums of the four-band card.
    const float w = kWidth, u = w / 3.5f, L = 1.2f * u, q = popup->quitSize();
    EXPECT_TRUE(near(popup->scrollView->contentSize(), eng::Size(w, L)));
    const float t = 0.6f * q + L + popup->titleLabel->contentSize().height;
    EXPECT_TRUE(near(popup->contentNode->contentSize(), eng::Size(w, t + 1.15f * q)));
    step();
    dumpFrame("season_reward_ladder_one_band");
}

TEST_F(RewardLadder, CellsShowTheirGiftsPictureAndCaption) {
    SeasonDescriptor* season = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    CharacterDescriptor* skin = lockedCharacter();
    ASSERT_NE(skin, nullptr);
    struct Case {
        GiftType type;
        int amount;
        std::string key;
        const char* picture;
        const char* caption;
        // An alpha of 0 means that the centre is not compared. That is so for the power-up, which
        // has no picture, and for the known skin, whose portrait covers the centre.
        eng::Color4B colour;  // at the picture's centre
    };
    // The amounts sit on both sides of a change of picture: 500 coins show the pile and 499 do
    // not, 2 tickets show the plural picture and 1 the single one. A power-up has only its
    // caption. A skin with an unknown key still gets the plain light blue square.
    const Case cases[] = {
        {GiftTypeCoins, 500, "", "Shop/shop_coin_pile.png", "x500", {240, 200, 40, 255}},
        {GiftTypeCoins, 499, "", "Shop/shop_coins.png", "x499", {200, 140, 20, 255}},
        {GiftTypeTickets, 2, "", "Shop/shop_tickets.png", "x2", {200, 60, 160, 255}},
        {GiftTypeTickets, 1, "", "Shop/shop_ticket.png", "x1", {120, 30, 100, 255}},
        {GiftTypePowerUp, 3, "", "", "x3", {0, 0, 0, 0}},
        {GiftTypeRandomCharacter, 0, skin->theme->type, "", "SKIN", {0, 0, 0, 0}},
        {GiftTypeRandomCharacter, 0, "no_such_skin", "", "SKIN", {0x85, 0xd1, 0xfa, 255}},
    };
    scene()->addChild(eng::ColorLayer::create({255, 255, 255, 255}, 320, 568), -1);
    // The picture is a 40 × 40 square at the top, and the 16 left below it are the caption's: font
    // size 0.7 × 16 = 11.2, centred at y = 8.
    const float cw = 40, ch = 56;
    std::vector<SeasonModeRewardPopupViewReward*> cells;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SeasonGiftDescriptor* gift = addGift(season, c.type, c.amount, 10, c.key);
        SeasonModeRewardPopupViewReward* cell = SeasonModeRewardPopupViewReward::create();
        ASSERT_NE(cell, nullptr);
        cell->gift = gift;
        scene()->addChild(cell);
        // At steps of 45 the seventh cell ends at 4 + 270 + 40 = 314, so all of them fit on the
        // 320 wide screen without touching.
        cell->setFrame(eng::Rect(4 + 45 * static_cast<float>(i), 400, cw, ch));
        cells.push_back(cell);
    }
    // The pixels read below need a drawn frame. Placing all cells first and checking them in a
    // second loop lets one frame serve them all.
    step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SeasonModeRewardPopupViewReward* cell = cells[i];
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(cell->pictureName, c.picture);
        ASSERT_NE(cell->caption, nullptr);
        EXPECT_EQ(cell->caption->string(), c.caption);
        EXPECT_NEAR(cell->caption->fontSize(), 0.7f * (ch - cw), 1e-3f);
        EXPECT_TRUE(near(cell->caption->position(), eng::Vec2(cw / 2, (ch - cw) / 2)));
        // A character gift names no picture file but still has a picture node, so an empty name
        // alone does not mean that nothing is drawn.
        const bool pictured = std::string(c.picture) != "" || c.type == GiftTypeRandomCharacter;
        ASSERT_EQ(cell->picture != nullptr, pictured);
        if (!pictured) continue;
        EXPECT_TRUE(near(cell->picture->contentSize(), eng::Size(cw, cw)));
        EXPECT_TRUE(near(cell->picture->anchorPoint(), eng::Vec2(0, 1)));
        EXPECT_TRUE(near(cell->picture->position(), eng::Vec2(0, ch)));
        if (c.colour.a == 0) continue;
        // The middle of the square in the cell's own coordinates, (20, 36), turned into scene
        // coordinates for the pixel reading.
        const eng::Vec2 centre = cell->convertToWorldSpace(eng::Vec2(cw / 2, ch - cw / 2));
        EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), c.colour, 3));
    }
    // The known skin's portrait stands on the light blue square: its top corner is still blue.
    const eng::Vec2 corner = cells[5]->convertToWorldSpace(eng::Vec2(1.5f, ch - 1.5f));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)),
                                        {0x85, 0xd1, 0xfa, 255}, 3));
    dumpFrame("season_reward_cells");
}

TEST_F(RewardLadder, OnlyASeasonTileWithGiftsHasTheRewardButton) {
    SeasonDescriptor* pumpkin = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    addGift(pumpkin, GiftTypeCoins, 600, 3);
    SeasonDescriptor* bare = addSeason(1001, "Snow", "snow_season.png").season.get();
    struct Case {
        const char* what;
        WorldDescriptor* world;
        SeasonDescriptor* season;
        bool button;
    };
    // The last case sets both a world and a season with gifts. The world decides, and the tile
    // gets no button.
    const Case cases[] = {
        {"a season with a gift", nullptr, pumpkin, true},
        {"a season without gifts", nullptr, bare, false},
        {"a world tile, a season with gifts set too", classic.world.get(), pumpkin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModeView* tile = GameModeView::create();
        ASSERT_NE(tile, nullptr);
        tile->world = c.world;
        tile->season = c.season;
        scene()->addChild(tile);
        // The world and season are set before the tile gets its size, so they are in place when
        // its parts are laid out.
        tile->setFrame(eng::Rect(10, 400, 300, 180));
        EXPECT_EQ(tile->rewardButton != nullptr, c.button);
        // Each tile leaves the scene before the next one takes the same place.
        tile->removeFromParent();
    }
}

}  // namespace
