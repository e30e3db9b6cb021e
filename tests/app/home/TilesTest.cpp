// The home mode tiles: their pictures, titles, buttons, counter, badge and lock overlay, how the
// play and grid buttons start a level or open the list, and the menu and skin tiles.
#include "app/home/GameModeView.h"
#include "app/home/MenuModeView.h"
#include "app/home/ModeViewNewBadge.h"
#include "app/home/SkinMenuModeView.h"
#include "app/levels/LevelBasedModePopup.h"
#include "core/colors/ColorManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/Label.h"
#include "model/seasons/SeasonDescriptor.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/app/screens/TextContrast.h"
#include "themes/character/CharacterTheme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

namespace {

using home_test::Home;
using shell_test::near;

// Adds nothing to its base: the list test needs only an object whose address it can compare with
// the popup's delegate.
class RecordingPopupDelegate : public PopupViewDelegate {};

// Builds tiles with the values the home view gives them. The helpers fill a tile's fields first
// and call setFrame last, because the frame lays out title, buttons, picture and counter from what
// is set by then. They return null when create fails, so the tests assert on the result.
class Tiles : public Home {
  protected:
    void SetUp() override {
        Home::SetUp();
        // Returning early keeps the pictures from being written after the base has skipped or
        // failed.
        if (IsSkipped() || HasFatalFailure()) return;
        // A picture wider in proportion than the tiles (3 : 1) and one narrower (1 : 1).
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("wide.png"), 90, 30, {200, 60, 60, 255},
                                                    {60, 200, 60, 255}, {60, 60, 200, 255},
                                                    {200, 200, 60, 255}));
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("square.png"), 40, 40, {200, 60, 60, 255},
                                                    {60, 200, 60, 255}, {60, 60, 200, 255},
                                                    {200, 200, 60, 255}));
    }
    // The home view's classic tile, framed at `frame` on the scene.
    GameModeView* classicTile(const eng::Rect& frame, bool themed = true) {
        GameModeView* tile = GameModeView::create();
        if (!tile) return nullptr;
        tile->world = classic.world.get();
        tile->pictureName = "classic_mode_main.png";
        tile->title = "Classic";
        tile->eventName = "Open Classic";
        tile->themed = themed;
        tile->addCount(ElementViewTypeGoldStar);
        scene()->addChild(tile);
        // A frame's y is the tile's top edge, with the height going down from it, while positions
        // inside the tile count up from its bottom.
        tile->setFrame(frame);
        return tile;
    }
    // The home view's skin tile, as wide as the tiles under it, at the top of the screen.
    SkinMenuModeView* skinTile() {
        SkinMenuModeView* skins = SkinMenuModeView::create();
        if (!skins) return nullptr;
        skins->pictureName = "skin_mode_v2.png";
        skins->title = "Skins";
        skins->centredTitle = true;
        scene()->addChild(skins);
        // The top edge at 558 leaves 10 points to the top of the 568-point screen, and the bottom
        // edge is at 448.
        skins->setFrame(eng::Rect(10, 558, 300, 110));
        return skins;
    }
    // The home view's throwing-star tile: its world, badge key and 80-star lock.
    GameModeView* starTile(const eng::Rect& frame) {
        GameModeView* tile = GameModeView::create();
        if (!tile) return nullptr;
        tile->world = stars.world.get();
        tile->pictureName = "shuriken_mode_main.png";
        tile->title = "Throwing stars";
        tile->eventName = "Open Shurikens";
        tile->badgeKey = "SHURIKEN_MODE_BADGE";
        tile->addCount(ElementViewTypeGoldStar);
        tile->contentLock = starLock;
        // Needs contentLock to be set. It runs while the tile still has no size, so a closed
        // lock's overlay has to take its size from the frame that follows.
        tile->updateContentLock();
        scene()->addChild(tile);
        tile->setFrame(frame);
        return tile;
    }
    // Finds the first list among the scene's direct children, or null. Tests that open several
    // lists close each one before the next, or an old list would be found again.
    LevelBasedModePopup* shownList() const {
        for (eng::Node* child : scene()->children())
            if (auto* popup = dynamic_cast<LevelBasedModePopup*>(child)) return popup;
        return nullptr;
    }
    // The badge's text sits inside its masked node, not among the badge's own children; null if
    // there is none.
    static eng::Label* badgeLabel(ModeViewNewBadge* badge) {
        for (eng::Node* child : badge->getMaskedNode()->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label;
        return nullptr;
    }
    // The picture is the first sprite directly inside the tile's mask; null for a tile without
    // one.
    static eng::Sprite* picture(GameModeView* tile) {
        for (eng::Node* child : tile->mask->getMaskedNode()->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) return sprite;
        return nullptr;
    }
    // A key that was never written and one stored as false both read as false.
    bool badgeStored() const { return eng::SettingsStore::shared().getBool("SHURIKEN_MODE_BADGE", false); }
};

TEST_F(Tiles, TheHomeTilesAsTheyLook) {
    scene()->addChild(eng::ColorLayer::create({235, 235, 240, 255}, 320, 568), -1);
    // Twelve levels with 3 stars make 36, short of the 80 the star world asks for, so its tile
    // starts with the overlay.
    play(classic, 12, 3);
    play(stars, 0, 0);
    SkinMenuModeView* skins = skinTile();
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(ThemeManager::sharedInstance()->killerTheme, nullptr);
    // The portrait is not part of the tile's own layout: it is added by this call, which needs the
    // killer theme asserted above.
    skins->updateKiller();
    ASSERT_NE(skins->killerSprite, nullptr);
    // The portrait is a square as high as the tile, 110 points, with its middle at 54 across and
    // 55 up.
    EXPECT_TRUE(near(skins->killerSprite->contentSize(), eng::Size(110, 110)));
    EXPECT_TRUE(near(skins->killerSprite->position(), eng::Vec2(0.18f * 300, 55)));
    // Tiles follow each other 10 points apart: the skin tile ends at 448, this one runs from 438
    // to 238, and the classic one starts at 228.
    GameModeView* locked = starTile(eng::Rect(10, 438, 300, 200));
    GameModeView* tile = classicTile(eng::Rect(10, 228, 300, 200));
    ASSERT_TRUE(locked && tile);
    ASSERT_NE(locked->lockLayer, nullptr);
    step();
    dumpFrame("home_tiles_locked_star_world");

    // The lock opens (80 stars): overlay gone, "NEW" badge, both counts.
    play(classic, 27, 3);
    // The call does more than answer: when 27 * 3 = 81 stars open the lock, it also sets off the
    // overlay's removal checked next, so it has to come first.
    EXPECT_TRUE(starLock->unLocked());
    EXPECT_EQ(locked->lockLayer, nullptr);
    EXPECT_TRUE(locked->newBadge->isVisible());
    play(stars, 4, 2);
    // New stars do not reach the counters on their own; each tile has to be told to count again.
    locked->updateCount();
    tile->updateCount();
    step();
    dumpFrame("home_tiles_open_star_world_with_badge");
}

TEST_F(Tiles, BadgeAndCounterSitByTheirNumbers) {
    play(classic, 5, 3);
    struct Case {
        const char* what;
        bool titled;
    };
    for (const Case& c : {Case{"with a title", true}, Case{"without a title", false}}) {
        SCOPED_TRACE(c.what);
        GameModeView* tile = GameModeView::create();
        ASSERT_NE(tile, nullptr);
        tile->world = classic.world.get();
        if (c.titled) tile->title = "Classic";
        tile->addCount(ElementViewTypeGoldStar);
        scene()->addChild(tile);
        tile->setFrame(eng::Rect(10, 400, 300, 200));

        ModeViewNewBadge* badge = tile->newBadge;
        eng::Label* label = badgeLabel(badge);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), "NEW");
        const float inset = 0.2f * 13;
        // The text gets 2.6 points above and below and 5.2 on either side. A label of 24 by 14
        // makes a badge of 34.4 by 19.2, placed at (274.2, 193.28), near the tile's top right
        // corner.
        const eng::Size b(label->contentSize().width + 4 * inset, label->contentSize().height + 2 * inset);
        EXPECT_TRUE(near(badge->contentSize(), b));
        // Just under half the height, so the ends look almost fully round.
        EXPECT_NEAR(badge->cornerRadius, 0.49f * b.height, 1e-3f);
        EXPECT_TRUE(near(badge->position(), eng::Vec2(300 - 0.75f * b.width, 200 - 0.35f * b.height)));
        // This tile has no badge key, so the badge is laid out but stays hidden.
        EXPECT_FALSE(badge->isVisible());

        ElementCountView* counter = tile->countView;
        ASSERT_NE(counter, nullptr);
        EXPECT_TRUE(counter->isVisible());
        // Five levels with 3 stars each.
        EXPECT_EQ(counter->text, "15");
        EXPECT_FLOAT_EQ(counter->fontSize, 0.8f * 20);
        const eng::Size m = counter->minimumSize();
        // For a minimum size of 40 by 20 the counter is 48 by 24 with a corner radius of 4.8.
        EXPECT_TRUE(near(counter->contentSize(), eng::Size(m.width + 0.4f * m.height, 1.2f * m.height)));
        // Anchored at the middle of its right edge, the counter grows to the left as its number
        // gets longer.
        EXPECT_TRUE(near(counter->anchorPoint(), eng::Vec2(1.0f, 0.5f)));
        // With a title the counter shares the title's line, 12.8 points from the right edge.
        // Without one it touches the right edge at a height of 184.
        const eng::Vec2 place = c.titled ? eng::Vec2(300 - 0.8f * 16, tile->titleLabel->position().y)
                                         : eng::Vec2(300, 200 - 0.8f * 20);
        EXPECT_TRUE(near(counter->position(), place));
        EXPECT_NEAR(counter->getBackground()->cornerRadius, 0.2f * 1.2f * m.height, 1e-3f);
        // Takes this case's tile away so that the next one stands alone in the same frame.
        tile->removeFromParent();
    }
}

TEST_F(Tiles, PlayAndGridButtonsStandCentredAtTheBottom) {
    GameModeView* tile = classicTile(eng::Rect(10, 400, 300, 200));
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->playButton && tile->gridButton);
    // h = 59.4 and L = 35.64; the play button is its text width plus 1.2 * 23.4 = 28.08 points
    // wide.
    const float g = 36, h = 1.65f * g, L = 0.6f * h;
    TextMaskedButtonWithBackground* playButton = tile->playButton;
    EXPECT_EQ(playButton->label->string(), "PLAY");
    EXPECT_TRUE(near(playButton->contentSize(),
                     eng::Size(playButton->requiredTextSize().width + 2 * 0.6f * (h - g), h)));
    EXPECT_NEAR(playButton->cornerRadius, 0.2f * h, 1e-3f);
    // The grid button takes over the play button's width, so a change of the play text's font or
    // wording widens both.
    EXPECT_TRUE(near(tile->gridButton->contentSize(), eng::Size(playButton->contentSize().width, L)));
    EXPECT_TRUE(near(tile->gridButton->anchorPoint(), eng::Vec2(0.5f, 0)));
    // The grid button stands on its bottom edge, 17.82 points above the tile's.
    EXPECT_TRUE(near(tile->gridButton->position(), eng::Vec2(150, 0.5f * L)));
    EXPECT_TRUE(near(playButton->position(), eng::Vec2(150, 1.65f * L)));
    EXPECT_EQ(tile->titleLabel->string(), "Classic");
    EXPECT_TRUE(near(tile->titleLabel->position(),
                     eng::Vec2(150, 200 - 0.8f * tile->titleLabel->contentSize().height)));

    // Any listOnly but 0: no grid button, the play button centred under the title (or at half the
    // tile's height without a title).
    for (bool titled : {true, false}) {
        SCOPED_TRACE(titled);
        GameModeView* only = GameModeView::create();
        ASSERT_NE(only, nullptr);
        only->world = classic.world.get();
        if (titled) only->title = "Classic";
        // A value other than 1 shows that anything but 0 counts as set.
        only->listOnly = 0.5f;
        scene()->addChild(only);
        only->setFrame(eng::Rect(10, 180, 300, 160));
        EXPECT_EQ(only->gridButton, nullptr);
        // Without a title the whole tile height counts, so the button's middle is at 80.
        const float top = titled ? only->titleLabel->position().y : 160.0f;
        EXPECT_TRUE(near(only->playButton->anchorPoint(), eng::Vec2(0.5f, 0.5f)));
        EXPECT_TRUE(near(only->playButton->position(), eng::Vec2(150, top / 2)));
        only->removeFromParent();
    }
}

TEST_F(Tiles, ThemedAndPlainButtonsTakeTheirColours) {
    GameModeView* themed = classicTile(eng::Rect(0, 568, 320, 200), true);
    GameModeView* plain = classicTile(eng::Rect(0, 300, 320, 200), false);
    ASSERT_TRUE(themed && plain);
    // The probes read pixels, so a frame has to be drawn first.
    step();
    Theme* theme = levelTheme(0);
    const eng::Color4F blood = Utils::ColorManager::colorForColorStruct(theme->character->savedBloodColor);
    // The border is the fill colour with 0.2 taken off its components, which makes it a darker
    // shade of the same colour.
    const eng::Color4F rim = Utils::ColorManager::addOffsetToComponentsOfColor(-0.2f, blood);
    // Probes inside each play button, left of its text: past the 3-point border, and on it.
    auto probe = [&](GameModeView* tile, float fromLeft) {
        const eng::Node* button = tile->playButton;
        return pixel(
            static_cast<int>(button->convertToWorldSpace(eng::Vec2(fromLeft, 0)).x),
            static_cast<int>(button->convertToWorldSpace(eng::Vec2(0, button->contentSize().height / 2)).y));
    };
    EXPECT_TRUE(eng::testkit::colorNear(probe(themed, 6), ButtonLabels::bytes(blood), 3));
    EXPECT_TRUE(eng::testkit::colorNear(probe(themed, 1.5f), ButtonLabels::bytes(rim), 3));
    // The plain button stays black, whatever the level's theme is.
    EXPECT_TRUE(eng::testkit::colorNear(probe(plain, 6), {0, 0, 0, 255}, 3));
    EXPECT_EQ(themed->playButton->normalColor, theme->buttonColor);
    EXPECT_EQ(themed->playButton->selectedBackgroundColor, ThemeManager::sharedInstance()->yellowColor);
    EXPECT_EQ(themed->gridButton->normalBackgroundColor, eng::Color4F(0, 0, 0, 1));
    EXPECT_EQ(themed->gridButton->selectedBackgroundColor, theme->highlightColor);
    EXPECT_EQ(plain->playButton->selectedBackgroundColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(plain->playButton->selectedColor, eng::Color4F(0, 0, 0, 1));
    // Of the plain tile's two buttons, only the play button has a border.
    EXPECT_EQ(plain->gridButton->maskView->borderSprite, nullptr);
    EXPECT_NE(plain->playButton->maskView->borderSprite, nullptr);
    dumpFrame("home_tiles_themed_and_plain_buttons");
}

// To cover 300 by 200, the 3 : 1 picture has to grow to at least 600 by 200 and the square one to
// 300 by 300. What sticks out is spread evenly, as the picture stays centred.
TEST_F(Tiles, APictureCoversTheTileWhateverItsProportions) {
    for (const char* name : {"wide.png", "square.png"}) {
        SCOPED_TRACE(name);
        GameModeView* tile = GameModeView::create();
        ASSERT_NE(tile, nullptr);
        tile->pictureName = name;
        scene()->addChild(tile);
        tile->setFrame(eng::Rect(10, 400, 300, 200));
        eng::Sprite* sprite = picture(tile);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GE(sprite->contentSize().width, 300 - 1e-3f);
        EXPECT_GE(sprite->contentSize().height, 200 - 1e-3f);
        EXPECT_TRUE(near(sprite->position(), eng::Vec2(150, 100)));
        tile->removeFromParent();
    }
}

TEST_F(Tiles, TheLockOverlayAndTheBadgeFollowTheLock) {
    struct Case {
        const char* what;
        int starsBefore;  // classic levels won with 3 stars before the frame
        bool storedBefore;
        bool openLater;
        bool overlay, badge;
    };
    // The badge needs both an open lock and a key not stored yet; the overlay depends on the lock
    // alone. 27 levels make 81 stars and open it, 0 levels leave it closed.
    const Case cases[] = {
        {"closed at the frame", 0, false, false, true, false},
        {"open at the frame", 27, false, false, false, true},
        {"opened later through the overlay", 0, false, true, false, true},
        {"opened later, the key stored before", 0, true, true, false, false},
        {"open at the frame, the key stored before", 27, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stars, lock state and stored key outlive a tile, so each case puts them back first. play
        // sets only the levels it wins, and would leave the 27 of an earlier case in place.
        for (LevelDescriptor* level : classic.world->levels) level->stars = -1;
        starLock->isUnlocked = false;
        eng::SettingsStore::shared().deleteKey("SHURIKEN_MODE_BADGE");
        if (c.storedBefore) eng::SettingsStore::shared().setBool("SHURIKEN_MODE_BADGE", true);
        play(classic, c.starsBefore, 3);
        GameModeView* tile = starTile(eng::Rect(10, 400, 300, 200));
        ASSERT_NE(tile, nullptr);
        if (c.openLater) {
            ASSERT_NE(tile->lockLayer, nullptr);
            // The overlay's text is a fifth of the tile's height, 40 points here.
            EXPECT_FLOAT_EQ(tile->lockLayer->textConfiguration.fontSize, 0.2f * 200);
            EXPECT_EQ(tile->lockLayer->numberConfiguration.fontName, "fonts/hanzi2.TTF");
            EXPECT_TRUE(near(tile->lockLayer->contentSize(), eng::Size(300, 200)));
            play(classic, 27, 3);
            EXPECT_TRUE(starLock->unLocked());  // posts; the overlay tells the tile
        }
        EXPECT_EQ(tile->lockLayer != nullptr, c.overlay);
        EXPECT_EQ(tile->newBadge->isVisible(), c.badge);
        if (c.overlay) EXPECT_EQ(tile->lockLayer->parent(), tile);
        // The key becomes active when the lock is open, even if it was stored before: in the last
        // two cases it is set although no badge shows.
        EXPECT_EQ(tile->activeBadgeKey, c.overlay ? "" : "SHURIKEN_MODE_BADGE");
        step();
        tile->removeFromParent();
    }
}

TEST_F(Tiles, APlayOrGridTapStoresTheArmedBadgeKey) {
    // With 81 stars the lock is already open when the tile is framed, so there is no overlay to
    // stop the taps.
    play(classic, 27, 3);
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "play");
        // Each tap stores the key, and a stored key would keep the next tile's badge hidden.
        eng::SettingsStore::shared().deleteKey("SHURIKEN_MODE_BADGE");
        GameModeView* tile = starTile(eng::Rect(10, 400, 300, 200));
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->newBadge->isVisible());
        EXPECT_FALSE(badgeStored());
        step();
        if (grid) {
            tap(tile->gridButton);
        } else {
            // The play road is tried without pushing: the level cannot be loaded here.
            missingPacks = [](LevelDescriptor*) { return true; };
            tap(tile->playButton);
        }
        // The badge goes with the tap itself: on the play road this holds although the level could
        // not be loaded.
        EXPECT_FALSE(tile->newBadge->isVisible());
        EXPECT_TRUE(badgeStored());
        if (LevelBasedModePopup* popup = shownList()) popup->hideStatic();
        tile->removeFromParent();
        // Gives the removed list and tile time to finish before the second pass taps the same
        // spot.
        step(30);
    }
}

TEST_F(Tiles, TheCounterShowsOnlyAPositiveCount) {
    GameModeView* tile = classicTile(eng::Rect(10, 400, 300, 200));
    ASSERT_NE(tile, nullptr);
    ElementCountView* counter = tile->countView;
    // Nothing is won yet, and a count of 0 hides the counter and leaves it without a font size.
    EXPECT_FALSE(counter->isVisible());
    EXPECT_EQ(counter->fontSize, 0.0f);  // never laid out
    play(classic, 2, 2);
    // Two levels with 2 stars each: the update shows the counter and also does the layout that was
    // left out at the frame.
    tile->updateCount();
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->text, "4");
    EXPECT_FLOAT_EQ(counter->fontSize, 16);
    // A tile without world or season counts nothing.
    GameModeView* empty = GameModeView::create();
    ASSERT_NE(empty, nullptr);
    // A missing world and season is a valid state with a count of 0, not an error.
    EXPECT_EQ(empty->getCount(), 0.0f);
}

TEST_F(Tiles, SetVisibleLeavesATileVisible) {
    GameModeView* tile = classicTile(eng::Rect(10, 400, 300, 200));
    ASSERT_NE(tile, nullptr);
    // The tile does not follow setVisible, so code that wants it gone has to remove it or cover
    // it.
    tile->setVisible(false);
    EXPECT_TRUE(tile->isVisible());
}

TEST_F(Tiles, PlayLastLevelStartsTheLastOpenLevelOrOpensTheList) {
    struct Case {
        const char* what;
        bool world;
        float listOnly;
        bool firstLocked;
        bool missingPack;
        bool started, listShown;
    };
    // listOnly is looked at before the levels, so the first case opens the list although a level
    // is open. `started` means that a level was asked for: with its pack missing the request is
    // made, yet neither a scene nor the list follows.
    const Case cases[] = {
        {"listOnly set", true, 1.0f, false, false, false, true},
        {"no open level", true, 0.0f, true, false, false, true},
        {"the level's pack is missing", true, 0.0f, false, true, true, false},
        {"neither world nor season", false, 0.0f, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        requests.clear();
        classic.at(0).locked = c.firstLocked;
        // Both settings are written anew for each case, because the world and the hook are shared
        // by all of them.
        missingPacks = [m = c.missingPack](LevelDescriptor*) { return m; };
        GameModeView* tile = GameModeView::create();
        ASSERT_NE(tile, nullptr);
        if (c.world) tile->world = classic.world.get();
        tile->listOnly = c.listOnly;
        scene()->addChild(tile);
        tile->setFrame(eng::Rect(10, 400, 300, 200));
        tile->playLastLevel();
        EXPECT_EQ(requests.size(), c.started ? 1u : 0u);
        LevelBasedModePopup* popup = shownList();
        EXPECT_EQ(popup != nullptr, c.listShown);
        // Nothing pushed, no block taken.
        EXPECT_EQ(blocks(), c.listShown ? 1 : 0);
        step(25);
        EXPECT_EQ(director()->runningScene(), scene());
        EXPECT_EQ(blocks(), 0);
        if (popup) popup->hideStatic();
        tile->removeFromParent();
        step();
    }
}

TEST_F(Tiles, PlayLastLevelPushesTheLevelSceneWithItsSlideAndBlock) {
    play(classic, 7, 2);
    play(stars, 0, 0);
    eng::SettingsStore::shared().setBool("SHURIKEN_MODE_BADGE", false);
    GameModeView* tile = classicTile(eng::Rect(10, 400, 300, 200));
    ASSERT_NE(tile, nullptr);
    // The classic tile has no badge key of its own, so the key and the badge are armed by hand to
    // see that this road clears them too.
    tile->activeBadgeKey = "SHURIKEN_MODE_BADGE";
    tile->newBadge->setVisible(true);
    // The sound is counted from here, so one played earlier does not matter.
    const size_t opened = started("open.ogg");
    eng::Scene* pushed = nullptr;
    // Stands in for the usual factory: it still records the request but returns an empty scene, so
    // a real push can be followed without loading a level.
    LevelLauncher::setSceneFactory([&](LevelDescriptor* level, bool mission) -> eng::Scene* {
        requests.push_back({level, mission});
        pushed = eng::Scene::create();
        return pushed;
    });
    tile->playLastLevel();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].level, &classic.at(7));
    EXPECT_FALSE(requests[0].mission);
    EXPECT_EQ(started("open.ogg"), opened + 1);
    EXPECT_FALSE(tile->newBadge->isVisible());
    EXPECT_TRUE(badgeStored());
    // The block is taken at once, before the transition's first frame.
    EXPECT_EQ(blocks(), 1);
    step();
    auto* transition = dynamic_cast<eng::SlideInTransition*>(director()->runningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->inScene(), pushed);
    EXPECT_FLOAT_EQ(transition->duration(), 0.3f);
    // Still inside the 0.3 s slide, so the block must hold; the next wait goes past its end.
    wait(0.25f);
    EXPECT_EQ(blocks(), 1);
    wait(0.1f);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(director()->runningScene(), pushed);
    // The home scene stays under the level, ready to come back when the level is popped.
    EXPECT_EQ(sceneDepth(), 2u);
}

TEST_F(Tiles, ALockedStarWorldIsNotEnteredFromItsTile) {
    GameModeView* tile = starTile(eng::Rect(10, 400, 300, 200));
    ASSERT_NE(tile, nullptr);
    // With no stars won the overlay is there, and it has to keep both taps from the buttons under
    // it.
    ASSERT_NE(tile->lockLayer, nullptr);
    step();
    tap(tile->playButton);
    tap(tile->gridButton);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(shownList(), nullptr);
}

TEST_F(Tiles, OpenLevelListPicksThePopupByTheWorldsPosition) {
    // A third world, neither classic nor throwing stars, shows that the shuriken list is not
    // simply used for whatever is not classic.
    TestWorld other{2, 40, 20};
    home_test::TestSeason halloween(2, 16, {3});
    SeasonDescriptor* season = halloween.season.get();
    RecordingPopupDelegate delegate;
    // Owner and delegate are two different objects, so a popup that mixed them up would be
    // noticed.
    eng::Node* owner = eng::Node::create();
    scene()->addChild(owner);
    struct Case {
        const char* what;
        WorldDescriptor* world;
        SeasonDescriptor* season;
        LevelBasedModeType type;
    };
    const Case cases[] = {{"classic", classic.world.get(), nullptr, LevelBasedModeTypeNormal},
                          {"throwing stars", stars.world.get(), nullptr, LevelBasedModeTypeShuriken},
                          {"another world", other.world.get(), nullptr, LevelBasedModeTypeNormal},
                          {"a season", nullptr, season, LevelBasedModeTypeSeason},
                          {"a world and a season", classic.world.get(), season, LevelBasedModeTypeNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModeView* tile = GameModeView::create();
        ASSERT_NE(tile, nullptr);
        tile->world = c.world;
        tile->season = c.season;
        tile->popupOwner = owner;
        tile->popupDelegate = &delegate;
        scene()->addChild(tile);
        tile->setFrame(eng::Rect(10, 400, 300, 200));
        tile->openLevelList();
        LevelBasedModePopup* popup = shownList();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->type, c.type);
        EXPECT_EQ(popup->coveredView, owner);
        EXPECT_EQ(popup->delegate, &delegate);
        // A world wins over a season: with both set the list is a normal one and gets no season at
        // all.
        EXPECT_EQ(popup->season, c.world ? nullptr : c.season);
        // The theme is the same in all the cases, also for a season without a world.
        EXPECT_EQ(popup->theme, levelTheme(0));
        // Closes the list before the next case, or shownList would find it again.
        popup->hideStatic();
        tile->removeFromParent();
        step();
    }
}

TEST_F(Tiles, AMenuTileRunsItsActionOnce) {
    MenuModeView* tile = MenuModeView::create();
    ASSERT_NE(tile, nullptr);
    tile->title = "Skins";
    scene()->addChild(tile);
    tile->setFrame(eng::Rect(10, 400, 300, 120));
    ASSERT_NE(tile->titleLabel, nullptr);
    EXPECT_TRUE(near(tile->titleLabel->position(),
                     eng::Vec2(150, 120 - 0.8f * tile->titleLabel->contentSize().height)));
    EXPECT_EQ(tile->titleLabel->localZOrder(), 2);
    step();
    // This tap comes before the badge is shown, so the key is still unstored below.
    tap(tile);  // no action: ignored
    std::vector<eng::Ref*> senders;
    // Showing the badge only arms the key; it is stored by the tap that runs the action.
    tile->showNewBadge("SHURIKEN_MODE_BADGE");
    EXPECT_TRUE(tile->newBadge->isVisible());
    EXPECT_FALSE(badgeStored());
    tile->clickAction = [&](eng::Ref* sender) { senders.push_back(sender); };
    tap(tile);
    // One entry proves that the earlier tap was dropped, not kept until an action was set.
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], tile);
    EXPECT_FALSE(tile->newBadge->isVisible());
    EXPECT_TRUE(badgeStored());
}

// The skin tile's centred title stands on the wardrobe's wall, clear of the hanging clothes and of
// the hero's portrait: with the title hidden, no outline of the game's picture shows in its box.
TEST_F(Tiles, TheSkinTilesTitleStandsClearOfTheClothes) {
    SkinMenuModeView* skins = skinTile();
    ASSERT_NE(skins, nullptr);
    // Adds the hero's portrait, so that the check covers it along with the clothes.
    skins->updateKiller();
    ASSERT_NE(skins->titleLabel, nullptr);
    // The helper gets a way to draw frames itself, since the title has to be hidden before the
    // picture under it can be read.
    EXPECT_EQ(screens_test::pictureInkUnder(skins->titleLabel, [this] { step(); }, frameWidth(), frameHeight()), 0);
}

}  // namespace
