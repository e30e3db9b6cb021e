// The level pages and the mission cards: page geometry, what each level's circle shows, the stars,
// the cards' tick, padlock and number, the taps that start a level and the notifications that
// mark the views to redraw.
#include "app/levels/LevelCardView.h"
#include "app/levels/LevelListView.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/events/ModelEvents.h"
#include "tests/app/home/HomeFixture.h"
#include "ui/buttons/ButtonLabels.h"

#include <cmath>

namespace {

using home_test::bridgeCall;
using home_test::Calls;
using home_test::Home;
using shell_test::near;

// The helpers build a real page or card on the scene, and the tests then read its fields, the
// pixels of the drawn frame or the launch requests its taps cause. A level's descriptor is shared
// state: a page writes each level's cell into it, and the tap helpers read that cell back. Pixel
// checks need a step() first, because update() prepares a drawing and the step puts it on screen.
class LevelLists : public Home {
  protected:
    void SetUp() override {
        Home::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function, so it has to
        // be tested here before the fixture is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // A theme without a picture: the page's ground is its plain background colour.
        plain.backgroundColor = Utils::ColorManager::colorStructForHex("3a6ea5");
        plain.buttonColor = {0.95f, 0.2f, 0.2f, 1.0f};
        plain.setMenuTextColor({0.05f, 0.05f, 0.05f, 1.0f});
        // Played circles and outlines take their colours from the body theme, so it has to exist
        // before a page is drawn with this theme.
        plain.createPhysicsThemes();
        plain.type = 7;
    }
    // Builds a page the way a list would: its inputs first, then the height that layout() works
    // out for the width, then the place on the scene. It is drawn at once by update(), so fields
    // can be read without a step. Drawing options such as `baked` must be set before that call.
    LevelListView* page(TestWorld& world, int index, Theme* theme, float width, const eng::Vec2& topLeft,
                        bool baked = true, float radius = 0) {
        LevelListView* view = LevelListView::create();
        if (!view) return nullptr;
        view->bakesLevels = baked;
        view->cornerRadius = radius;
        const int perPage = world.world->levelsPerPage;
        view->levelsPerPage = perPage;
        view->pageIndex = index;
        view->theme = theme;
        // Page 1 with 20 levels to a page takes the levels at indices 20 to 39.
        view->addLevels(world.world->getLevels(index * perPage, perPage));
        view->setContentSize(eng::Size(width, view->layout(width)));
        // With this anchor the position is the page's top left corner, and the page extends
        // downwards from it.
        view->setAnchorPoint(eng::Vec2(0, 1));
        view->setPosition(topLeft);
        scene()->addChild(view);
        view->update();
        return view;
    }
    // The level and the theme must be set before setFrame, which lays out and draws the card; the
    // tests read its icons right after this returns.
    LevelCardView* card(LevelDescriptor* level, Theme* theme, const eng::Rect& frame) {
        LevelCardView* view = LevelCardView::create();
        if (!view) return nullptr;
        view->level = level;
        view->theme = theme;
        view->cornerRadius = 0.1f * frame.size.width;
        scene()->addChild(view);
        view->setFrame(frame);
        return view;
    }
    // A screen point inside the level's circle, `fromCentre` cells off its centre.
    static eng::Vec2 inCircle(const LevelListView* view, const LevelDescriptor& level, eng::Vec2 fromCentre) {
        // The frame is in the page's own coordinates and is filled in by the page, so the page
        // must have been built first. An offset of {0, -0.35} lies below the centre, clear of the
        // number and of the stars above it, and still within the radius of half a cell.
        const eng::Rect& r = level.listFrame;
        return view->convertToWorldSpace(
            eng::Vec2(r.midX() + fromCentre.x * r.size.width, r.midY() + fromCentre.y * r.size.height));
    }
    // The fraction is dropped, so the pixel read is the one that contains the point.
    eng::Color4B at(const eng::Vec2& point) const {
        return pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    }
    static eng::Color4B bytesOf(const eng::Color4F& colour) { return ButtonLabels::bytes(colour); }

    Theme plain;
};

TEST_F(LevelLists, PageGeometry) {
    struct Case {
        int perPage;
        float width;
        int rows;
    };
    // At width 300 a cell is 300 * 0.75 * 0.25 = 56.25, and 20 levels make 5 rows: 2 * 56.25 + 5 *
    // 56.25 + 4 * 6 = 417.75 high. At 200 the cell shrinks to 37.5 while the gap stays 6.
    for (const Case& c : {Case{20, 300, 5}, Case{20, 200, 5}, Case{16, 300, 4}, Case{16, 200, 4}}) {
        SCOPED_TRACE(testing::Message() << c.perPage << " at " << c.width);
        LevelListView* view = LevelListView::create();
        ASSERT_NE(view, nullptr);
        // The number of levels per page is the one input layout() needs besides the width; no
        // theme, levels or parent are set.
        view->levelsPerPage = c.perPage;
        const float height = view->layout(c.width);
        const float cell = c.width * 0.75f * 0.25f;
        EXPECT_EQ(view->columns, 4);
        EXPECT_EQ(view->rows, c.rows);
        EXPECT_FLOAT_EQ(view->cellSize, cell);
        EXPECT_FLOAT_EQ(view->gap, 6);
        EXPECT_FLOAT_EQ(view->topMargin, cell);
        EXPECT_FLOAT_EQ(height, 2 * cell + c.rows * cell + (c.rows - 1) * 6);
        EXPECT_FLOAT_EQ(view->height, height);
    }
}

TEST_F(LevelLists, EachCircleShowsItsLevelsState) {
    classic.at(0).setStars(3);
    classic.at(1).setStars(0);
    // Zero stars is still a finished level. The next level has the same stars but was skipped, and
    // must look unplayed.
    classic.at(2).setStars(0);
    classic.at(2).skipped = true;
    classic.at(3).locked = false;  // opened, never finished
    manager->setLastLevel(&classic.at(1));
    LevelListView* view = page(classic, 0, &plain, 300, eng::Vec2(10, 560));
    ASSERT_NE(view, nullptr);
    step();
    dumpFrame("level_page_states");

    const eng::Color4B played =
        bytesOf(Utils::ColorManager::colorForColorStruct(plain.physicsBodyTheme->mainColor));
    const eng::Color4B unplayed = bytesOf(plain.menuTextColor);
    const eng::Color4B ground = bytesOf(Utils::ColorManager::colorForColorStruct(plain.backgroundColor));
    // A locked circle is the ground with a fifth of the text colour over it: a ground red of 58
    // becomes about 0.8 * 58 + 0.2 * 13 = 49.
    const eng::Color4B shaded(static_cast<uint8_t>(0.8f * ground.r + 0.2f * unplayed.r),
                              static_cast<uint8_t>(0.8f * ground.g + 0.2f * unplayed.g),
                              static_cast<uint8_t>(0.8f * ground.b + 0.2f * unplayed.b), 255);
    struct Case {
        const char* what;
        int position;
        eng::Color4B fill;
    };
    // The fill depends on a level being finished and not skipped. The number of stars plays no
    // part, as the second and third rows show.
    const Case cases[] = {{"won with stars", 0, played},
                          {"won with 0 stars", 1, played},
                          {"skipped with 0 stars", 2, unplayed},
                          {"never finished", 3, unplayed},
                          {"locked", 4, shaded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(
            eng::testkit::colorNear(at(inCircle(view, classic.at(c.position), {0, -0.35f})), c.fill, 4));
    }
    // The ring: the last level played in the button text colour, the others in the painter's
    // outline colour; none around a locked level.
    const float lw = 0.05f * view->cellSize;
    // The probe sits in the outer half of the line. With a cell of 56.25 the line is about 2.8
    // wide and its middle is 26.7 from the centre; one more gives 27.7, still short of the edge at
    // 28.1.
    const float ring = (0.5f * view->cellSize - lw / 2 + 1) / view->cellSize;
    // The line is only a few pixels wide and its edges blend with their surroundings, so the
    // tolerance is 40 here against 4 for the fills.
    EXPECT_TRUE(eng::testkit::colorNear(at(inCircle(view, classic.at(1), {-ring, 0})),
                                        bytesOf(plain.buttonColor), 40));
    EXPECT_TRUE(eng::testkit::colorNear(
        at(inCircle(view, classic.at(0), {-ring, 0})),
        bytesOf(Utils::ColorManager::colorForColorStruct(plain.physicsBodyTheme->thirdColor)), 40));
    // The ground between circles: the background colour (no picture), veiled with itself.
    const eng::Rect& first = classic.at(0).listFrame;
    EXPECT_TRUE(eng::testkit::colorNear(
        at(view->convertToWorldSpace(eng::Vec2(first.maxX() + view->gap / 2, first.midY()))), ground, 3));
}

TEST_F(LevelLists, NumbersAndCellsFollowTheGrid) {
    classic.at(20).locked = false;
    // Drawn as vector nodes, where the numbers can be read back.
    LevelListView* view = page(classic, 1, levelTheme(0), 300, eng::Vec2(10, 560), false);
    ASSERT_NE(view, nullptr);
    const float c = view->cellSize, g = view->gap;
    // The grid is centred: four cells of 56.25 and three gaps take 243 of the 300, which leaves
    // 28.5 on each side.
    const float x0 = (300 - (4 * c + 3 * g)) / 2;
    const float H = view->contentSize().height;
    // The first cell, the end of the first row, the start of the second and the last cell.
    for (int i : {0, 3, 4, 19}) {
        SCOPED_TRACE(i);
        const eng::Rect& r = classic.at(20 + i).listFrame;
        // The origin is the cell's lower left corner, hence the second c after the top margin. For
        // i = 19, column 3 and row 4, that is x = 28.5 + 3 * 62.25 = 215.25 and y = 417.75 - 56.25
        // - 249 - 56.25 = 56.25, so the bottom margin equals the top one.
        EXPECT_TRUE(near(r.origin, eng::Vec2(x0 + (i % 4) * (c + g), H - c - (i / 4) * (c + g) - c)));
        EXPECT_TRUE(near(r.size, eng::Size(c, c)));
        EXPECT_EQ(classic.at(20 + i).themeType, 0);
    }
    std::vector<std::string> numbers;
    // The drawing mixes shapes and labels among its children. The labels come in level order, so
    // the first and the last one give the page's range.
    for (eng::Node* child : view->levelsContext->getDrawable()->children())
        if (auto* label = dynamic_cast<eng::Label*>(child)) numbers.push_back(label->string());
    // All 20 numbers are expected although this test opens just the first level of the page; a
    // locked card, by contrast, shows no number.
    ASSERT_EQ(numbers.size(), 20u);
    EXPECT_EQ(numbers.front(), "21");
    EXPECT_EQ(numbers.back(), "40");
    // Without a theme or without levels nothing is drawn.
    LevelListView* bare = LevelListView::create();
    ASSERT_NE(bare, nullptr);
    bare->levelsPerPage = 20;
    // The page gets a real size, so a missing drawing cannot be put down to an empty rectangle.
    bare->setContentSize(eng::Size(300, bare->layout(300)));
    bare->update();
    EXPECT_EQ(bare->levelsContext, nullptr);
    EXPECT_EQ(bare->backgroundSprite, nullptr);
}

TEST_F(LevelLists, ABakedPageIsTheVectorPage) {
    // One page drawn both ways in the same place: its levels rendered into its texture with the
    // background, and as vector drawing over the background's texture. Pixel for pixel the same,
    // also after a level's state changes and the page is drawn again.
    classic.at(0).setStars(3);
    classic.at(1).setStars(1);
    classic.at(2).setStars(0);
    classic.at(2).skipped = true;
    classic.at(3).locked = false;
    manager->setLastLevel(&classic.at(1));
    struct Case {
        const char* what;
        Theme* theme;
        float width, radius;
        eng::Vec2 topLeft;
    };
    // The last two cases put the page where a texture and direct drawing could part: a width that
    // ends within a pixel, and a page reaching up to 800 on a screen 568 high, so that its upper
    // rows are cut off.
    const Case cases[] = {
        {"plain ground", &plain, 300, 0, {10, 560}},
        {"the theme's picture, rounded corners", levelTheme(0), 300, 16, {10, 560}},
        {"a page of a fractional width", levelTheme(1), 297.5f, 16, {11, 540}},
        {"half of it above the screen", levelTheme(0), 300, 0, {10, 800}},
    };
    // The levels are shared by the cases and stay won, so each case moves on to the next index,
    // from 4 to 7. A level already won would not change the picture enough to test the redraw.
    int won = 4;  // a locked level each case wins
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelListView* view = page(classic, 0, c.theme, c.width, c.topLeft, true, c.radius);
        ASSERT_NE(view, nullptr);
        // Switches one and the same view between the two ways of drawing, so place, theme and
        // levels cannot differ. The view is left in the mode asked for last.
        auto frame = [&](bool baked) {
            view->bakesLevels = baked;
            view->update();
            step();
            return eng::testkit::readFrame(frameWidth(), frameHeight());
        };
        const std::vector<eng::Color4B> baked = frame(true);
        EXPECT_TRUE(eng::testkit::framesNear(baked, frame(false), frameWidth()));
        // A level won since: the next drawing of either kind shows it alike.
        classic.at(won++).setStars(2);
        const std::vector<eng::Color4B> again = frame(true);
        // The new result must be visible first; otherwise the comparison that follows could pass
        // with two stale pictures.
        EXPECT_FALSE(eng::testkit::framesNear(again, baked, frameWidth()));
        EXPECT_TRUE(eng::testkit::framesNear(again, frame(false), frameWidth()));
        // The next case's page would otherwise be drawn over this one.
        view->removeFromParent();
    }
    dumpFrame("level_page_vector");
}

TEST_F(LevelLists, OnlyPagesInOrNextToTheScreenHoldTheirTexture) {
    // A page more than its own length from the screen lets its texture go; one coming within that
    // distance is baked before it shows, and shows the same picture as before.
    classic.at(0).setStars(2);
    LevelListView* view = page(classic, 0, levelTheme(0), 300, {10, 560}, true, 16);
    ASSERT_NE(view, nullptr);
    step();
    const std::vector<eng::Color4B> before = eng::testkit::readFrame(frameWidth(), frameHeight());
    EXPECT_NE(view->backgroundSprite, nullptr);
    const float H = view->contentSize().height;
    const float top = static_cast<float>(frameHeight());
    struct Case {
        const char* what;
        float y;  // the page's top edge
        bool holds;
    };
    // The position is the top edge, so the page ends H lower. Just above, its bottom is 10 over
    // the screen; just below, its top is H - 10 under it: both are within one page length. The far
    // cases are about two lengths away.
    const Case cases[] = {
        {"far above", top + 3 * H, false},
        {"just above", top + H + 10, true},
        {"far below", -2 * H - 10, false},
        {"just below", -H + 10, true},
        {"back in place", 560, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing but the position changes, and update() is not called: the page has to drop or
        // bake its texture by itself during the step.
        view->setPosition(eng::Vec2(10, c.y));
        step();
        EXPECT_EQ(view->backgroundSprite != nullptr, c.holds);
    }
    // Back in its first place the page has a newly baked texture, which must give the picture
    // taken before the moves.
    EXPECT_TRUE(eng::testkit::framesNear(eng::testkit::readFrame(frameWidth(), frameHeight()), before, frameWidth()));
}

TEST_F(LevelLists, StarsStandOnAnArcAboveTheCircle) {
    const eng::Rect cell(10, 20, 60, 60);
    // The cell's centre is (40, 50) and the arc's radius is 30 - 9 = 21, so a single star stands
    // at (40, 71).
    const float radius = 30 - 1.5f * 6;
    struct Case {
        int stars;
        std::vector<float> degrees;
    };
    // Neighbouring stars are 32.4 degrees apart and centred on 90: two stand at 90 ± 16.2, three
    // at 90 and 90 ± 32.4. The list runs from right to left. A level without stars or never
    // finished, -1, gives no centres.
    const Case cases[] = {{1, {90}}, {2, {73.8f, 106.2f}}, {3, {57.6f, 90, 122.4f}}, {0, {}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        const std::vector<eng::Vec2> centres = LevelListView::starCentres(cell, c.stars);
        ASSERT_EQ(centres.size(), c.degrees.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            const float a = c.degrees[i] * static_cast<float>(M_PI) / 180;
            EXPECT_NEAR(centres[i].x, 40 + radius * std::cos(a), 1e-3f);
            EXPECT_NEAR(centres[i].y, 50 + radius * std::sin(a), 1e-3f);
        }
    }
}

TEST_F(LevelLists, ACardShowsTickPadlockNumberAndStars) {
    struct Case {
        const char* what;
        int stars;
        bool skipped, locked;
        bool tick, padlock;
    };
    // The tick needs a finished level that was not skipped, whatever its stars, and the padlock
    // needs a locked one. An open level that is unfinished or skipped shows neither.
    const Case cases[] = {{"locked", -1, false, true, false, true},
                          {"never finished", -1, false, false, false, false},
                          {"skipped with 0 stars", 0, true, false, false, false},
                          {"won with 0 stars", 0, false, false, true, false},
                          {"won with 2 stars", 2, false, false, true, false}};
    scene()->addChild(eng::ColorLayer::create({235, 235, 240, 255}, 320, 568), -1);
    manager->setLastLevel(&classic.at(8));  // every card is framed
    float x = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDescriptor& level = classic.at(8);
        // The state has to be written before card(), which draws the view from it. All the cards
        // share this one descriptor.
        level.stars = c.stars;
        level.skipped = c.skipped;
        level.locked = c.locked;
        // Cards of 56 at a step of 62 leave 6 between them, and the fifth ends at 8 + 4 * 62 + 56
        // = 312, within the screen's 320.
        LevelCardView* view = card(&level, levelTheme(1), eng::Rect(x, 400, 56, 1.55f * 56));
        ASSERT_NE(view, nullptr);
        x += 62;
        EXPECT_EQ(view->tickIcon->isVisible(), c.tick);
        EXPECT_EQ(view->padlockIcon->isVisible(), c.padlock);
        // Padlock and tick scale with the card's width: 28 is half of 56, and the tick's centre is
        // 0.16875 * 56 = 9.45 above the lower edge.
        EXPECT_TRUE(near(view->padlockIcon->contentSize(), eng::Size(28, 28)));
        EXPECT_TRUE(near(view->tickIcon->position(), eng::Vec2(28, 0.16875f * 56)));
        std::vector<std::string> numbers;
        for (eng::Node* child : view->levelsContext->getDrawable()->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) numbers.push_back(label->string());
        // Index 8 is level 9, padded to two digits. A locked card has the padlock and no number.
        EXPECT_EQ(numbers, c.locked ? std::vector<std::string>{} : std::vector<std::string>{"09"});
        // Remember how this one looks: each card is left on screen.
        level.stars = -1;
        level.skipped = false;
    }
    step();
    dumpFrame("level_cards");
    const std::vector<eng::Vec2> two = LevelCardView::starCentres(56, 86.8f, 2);
    ASSERT_EQ(two.size(), 2u);
    // The stars are a quarter of the width apart, 14. Two of them take 28, which starts at (56 -
    // 28) / 2 = 14, so the centres are at 21 and 35. Their height is 86.8 - 10.5 = 76.3.
    EXPECT_TRUE(near(two[0], eng::Vec2(14 + 7, 86.8f - 0.1875f * 56)));
    EXPECT_TRUE(near(two[1], eng::Vec2(14 + 7 + 14, 86.8f - 0.1875f * 56)));
}

TEST_F(LevelLists, TapsStartOpenLevelsAndAskForTheAdOnPassedOnes) {
    play(classic, 25, 2);  // levels 1 to 25 won, 26 open
    classic.at(419).locked = false;
    classic.at(418).locked = false;
    // The world's last level is won too, so the missing ad request in the last case comes from its
    // place in the world and not from being unplayed.
    classic.at(419).setStars(1);
    missingPacks = [](LevelDescriptor*) { return true; };  // nothing is pushed: the table goes on
    // The pages hold levels 21 to 40 and 401 to 420. At width 150 each is about 221 high, so the
    // upper one ends near 339 and does not reach the lower one, which starts at 300.
    LevelListView* first = page(classic, 1, levelTheme(0), 150, eng::Vec2(10, 560));
    LevelListView* last = page(classic, 20, levelTheme(0), 150, eng::Vec2(10, 300));
    ASSERT_TRUE(first && last);
    step();
    // The answer is tied to the call's arguments: level 21 is allowed its ad, while level 22 gets
    // no such answer and counts as not allowed.
    standin::answer("isAdBeOpenInLevel:activity_win:21", std::string("true"));
    struct Case {
        const char* what;
        LevelListView* view;
        int position;  // −1: the gap beside level 21
        bool blocked;
        Calls calls;
        bool started;
    };
    // Two decisions are told apart here. A passed level asks for the ad, and the answer does not
    // affect whether the level starts. A touch block stops the start but not the ad.
    const Case cases[] = {
        {"a passed level, the ad allowed",
         first,
         20,
         false,
         {bridgeCall("isAdBeOpenInLevel", "\"activity_win\", 21"), bridgeCall("openAd", "\"activity_win\"")},
         true},
        {"a passed level, the ad not allowed",
         first,
         21,
         false,
         {bridgeCall("isAdBeOpenInLevel", "\"activity_win\", 22")},
         true},
        {"the open level not passed yet", first, 25, false, {}, true},
        {"a locked level", first, 26, false, {}, false},
        {"a miss", first, -1, false, {}, false},
        {"under a touch block: the ad, no level",
         first,
         20,
         true,
         {bridgeCall("isAdBeOpenInLevel", "\"activity_win\", 21"), bridgeCall("openAd", "\"activity_win\"")},
         false},
        {"the world's last level asks no ad", last, 419, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests and bridge calls are emptied before each case, so that what is compared below
        // comes from this tap alone.
        requests.clear();
        javaCalls();
        if (c.blocked) InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
        const LevelDescriptor& near21 = classic.at(20);
        const eng::Vec2 point = c.position < 0
                                    ? c.view->convertToWorldSpace(eng::Vec2(
                                          near21.listFrame.maxX() + c.view->gap / 2, near21.listFrame.midY()))
                                    : inCircle(c.view, classic.at(c.position), {0, 0});
        tapAt(point);
        // The block is lifted before the checks, so a failing assertion cannot leave it behind,
        // and the count of blocks can be expected to be 0.
        if (c.blocked) InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
        EXPECT_EQ(javaCalls(), c.calls);
        ASSERT_EQ(requests.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(requests[0].level, &classic.at(c.position));
            // A level started from a page is not a mission; one started from a card is.
            EXPECT_FALSE(requests[0].mission);
        }
        EXPECT_EQ(blocks(), 0);
    }
}

TEST_F(LevelLists, WithoutTheLevelSceneATapStartsNothing) {
    LevelLauncher::setSceneFactory(nullptr);
    // Winning level 1 opens level 2, the one tapped below. That level has not been passed, so no
    // ad comes into it.
    classic.at(0).setStars(2);
    LevelListView* view = page(classic, 0, levelTheme(0), 300, eng::Vec2(10, 560));
    ASSERT_NE(view, nullptr);
    step();
    // Counted beforehand because only the difference matters: the sound plays even though no level
    // can start.
    const size_t opened = started("open.ogg");
    logs().clear();
    tapAt(inCircle(view, classic.at(1), {0, 0}));
    EXPECT_EQ(logs().count("the level scene is not available"), 1u);
    EXPECT_EQ(started("open.ogg"), opened + 1);
    EXPECT_EQ(blocks(), 0);
    // A scene change would take effect in this frame, so the running scene is checked after it.
    step();
    EXPECT_EQ(director()->runningScene(), scene());
}

TEST_F(LevelLists, ACardStartsItsLevelAsAMissionEvenUnderABlock) {
    classic.at(3).locked = false;
    classic.at(4).locked = true;
    missingPacks = [](LevelDescriptor*) { return true; };
    LevelCardView* open = card(&classic.at(3), levelTheme(0), eng::Rect(10, 500, 90, 140));
    LevelCardView* locked = card(&classic.at(4), levelTheme(0), eng::Rect(110, 500, 90, 140));
    ASSERT_TRUE(open && locked);
    step();
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    // The locked card is tapped first, while no request exists yet; the single request found later
    // can then only come from the open card.
    tap(locked);
    EXPECT_TRUE(requests.empty());
    tap(open);
    // Ended before the assertion, which would leave the test on failure with the block still
    // active.
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].level, &classic.at(3));
    EXPECT_TRUE(requests[0].mission);
}

TEST_F(LevelLists, NotificationsMarkOnlyTheViewsHoldingTheirLevels) {
    play(classic, 3, 3);
    // The first page as vector drawing, whose circles' node a redraw replaces.
    LevelListView* first = page(classic, 0, levelTheme(0), 300, eng::Vec2(10, 560), false);
    LevelListView* second = page(classic, 1, levelTheme(0), 300, eng::Vec2(10, 250));
    LevelCardView* card25 = card(&classic.at(25), levelTheme(0), eng::Rect(10, 100, 60, 90));
    LevelCardView* card3 = card(&classic.at(3), levelTheme(0), eng::Rect(80, 100, 60, 90));
    ASSERT_TRUE(first && second && card25 && card3);
    // The marks in a fixed order: first page, second page, card of level 26, card of level 4.
    auto marks = [&] {
        return std::vector<bool>{first->needsUpdate, second->needsUpdate, card25->needsUpdate,
                                 card3->needsUpdate};
    };
    ModelEvents::post(WorldManager::kLevelEvent, &classic.at(3));
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, true}));
    // Drawing a view clears its mark, which gives the next notification a clean start.
    first->update();
    card3->update();
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));

    // The last level moves from page 1 to page 2: both pages redraw their rings.
    manager->setLastLevel(&classic.at(2));
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false}));
    first->update();
    manager->setLastLevel(&classic.at(25));
    // Both the level that loses the ring and the one that gains it are announced. The first page
    // holds index 2, while the second page and one card hold index 25; the card of index 3 is not
    // concerned.
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, false}));
    first->setNeedsUpdate(&classic.at(30));
    second->update();
    EXPECT_FALSE(second->needsUpdate);
    // The redraw keeps the background and rebuilds the circles.
    eng::Sprite* background = first->backgroundSprite;
    Utils::UCGContext* circles = first->levelsContext;
    // Kept alive so that the new node cannot get the same address, and so that the old node's
    // parent can still be read after the redraw.
    circles->retain();
    first->update();
    EXPECT_EQ(first->backgroundSprite, background);
    EXPECT_NE(first->levelsContext, circles);
    // The replaced circles must have left the page, or both drawings would lie on top of each
    // other.
    EXPECT_EQ(circles->parent(), nullptr);
    circles->release();
}

}  // namespace
