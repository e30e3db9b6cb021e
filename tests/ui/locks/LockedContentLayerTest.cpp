/*
 * Checks the overlay that veils a locked item and shows what opens it: a padlock, alone or with a
 * count, a text or a price button. A fixture helper builds an item and its overlay in a fixed
 * order ending with setFrame(), which does the layout; the fixture also owns the locks, since
 * overlays only point at them. A purchase takes the coins and saves the user before the delegate
 * hears of it, and writes the lock's row afterwards. The tests follow that path through a
 * recording delegate, the user object and direct SQL queries.
 */
#include "../../model/levels/TestWorld.h"
#include "../bars/BarPictures.h"
#include "../world/WidgetWorld.h"

#include "core/input/InteractionsManager.h"
#include "core/metrics/ScreenManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/shop/BundleDescriptor.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/locks/LockedContentLayerDelegate.h"
#include "ui/views/BackgroundColorView.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

// The overlay's measures follow from this: a count icon of 0.85 × 40 = 34, a padlock of 1.5 × 40 =
// 60 and a gap of 0.3 × 40 = 12.
constexpr float kFontSize = 40;

// What the owner of an overlay hears, in order; `onUnlocked` runs inside the first call.
class RecordingDelegate : public LockedContentLayerDelegate {
  public:
    void lockedContentLayerIsUnlockedFromOutside(LockedContentLayer* layer) override {
        calls.push_back("unlocked");
        layers.push_back(layer);
        // Runs after both records are made, so the call is on the list even when the callback
        // takes the overlay away.
        if (onUnlocked) onUnlocked();
    }
    void lockedContentLayerNoCoins(LockedContentLayer* layer) override {
        calls.push_back("no coins");
        layers.push_back(layer);
    }
    std::vector<std::string> calls;
    // Kept for comparing addresses only; a layer may be gone by the time a test looks here.
    std::vector<LockedContentLayer*> layers;
    std::function<void()> onUnlocked;
};

// A 1080 × 1920 screen with a progress database of its own, the classic world to hold stars, the
// padlock, coin and victory pictures, and the purchase sound.
class LockOverlay : public widget_test::WidgetWorld {
  protected:
    LockOverlay() : WidgetWorld(1080, 1920) {}

    void SetUp() override {
        WidgetWorld::SetUp();
        widget_test::writeBarPictures(tempDir());
        // A padlock: a ring above a block, white so that the overlay's tint shows.
        ASSERT_TRUE(eng::testkit::writePng(tempPath("IconViewTypePadlock.png"), 64, 64, [](int x, int y) {
            const eng::Color4B white{255, 255, 255, 255}, clear{0, 0, 0, 0};
            // The block is 48 pixels wide and 34 high. The ring, between radii 13 and 20 around
            // (32, 28), is cut off at y = 28, so only its upper half stands on the block; y runs
            // downwards in the picture.
            if (y >= 28 && y < 62 && x >= 8 && x < 56) return white;
            const int dx = x - 32, dy = y - 28;
            const int d = dx * dx + dy * dy;
            return (y < 28 && d <= 20 * 20 && d >= 13 * 13) ? white : clear;
        }));
        audio->addSound("win-star.ogg", 0.5f);
        // The manager gets a plain pointer while the fixture's test world keeps ownership. Through
        // it, the stars given out by setStars() reach the total that the overlay shows.
        manager->worlds.push_back(classic.world.get());
    }
    void TearDown() override {
        for (ContentLockedDescriptor* lock : locks) delete lock;
        WidgetWorld::TearDown();
    }

    // The fixture owns what this returns and deletes it in TearDown(), so a test must not. Wins
    // and bundle locks still need their duel or bundle set before an overlay is made for them.
    ContentLockedDescriptor* lock(int type, int target, int referenceId = 0) {
        locks.push_back(ContentLockedDescriptor::create(type, target, referenceId));
        return locks.back();
    }
    void setStars(int total) {
        // Clearing every level first makes a call independent of the one before. The total is then
        // dealt out in threes from the first level: 35 gives eleven levels 3 stars and the twelfth
        // 2.
        for (LevelDescriptor* level : classic.world->levels) level->stars = -1;
        for (int i = 0; total > 0; ++i, total -= 3) classic.at(i).stars = total >= 3 ? 3 : total;
    }
    // An overlay on an item of the given frame, set up in the owners' order.
    LockedContentLayer* overlay(ContentLockedDescriptor* content, const eng::Rect& itemFrame,
                                LockedContentLayerDelegate* delegate = nullptr,
                                const eng::Color4B& itemColour = {230, 120, 40, 255}) {
        eng::ColorLayer* item =
            eng::ColorLayer::create(itemColour, itemFrame.size.width, itemFrame.size.height);
        // Frames here start at the top left, but the colour layer is placed by its bottom left
        // corner, so the height comes off: 1500 − 400 = 1100 for kItem.
        item->setPosition(Vec2(itemFrame.origin.x, itemFrame.origin.y - itemFrame.size.height));
        scene()->addChild(item);
        LockedContentLayer* layer = LockedContentLayer::create();
        layer->delegate = delegate;
        layer->setContentLocked(content);
        item->addChild(layer, 50);
        layer->cornerRadius = 0.08f * itemFrame.size.width;
        layer->textConfiguration.fontSize = kFontSize;
        layer->textConfiguration.fontName = "sans-serif";
        layer->numberConfiguration.fontName = "sans-serif";
        // Comes last because the layout uses the fonts, sizes and corner radius set above. The
        // frame is in the item's own coordinates, where the top edge is at y = height.
        layer->setFrame(eng::Rect(0, itemFrame.size.height, itemFrame.size.width, itemFrame.size.height));
        return layer;
    }
    // Looks at direct children only, so a label inside the count view or the price button is not
    // counted.
    static std::vector<eng::Label*> labelsOf(eng::Node* node) {
        std::vector<eng::Label*> found;
        for (eng::Node* child : node->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) found.push_back(label);
        return found;
    }
    // Returns the first column of the query's last row as a number, so it serves for a stored
    // value as well as for a count. It stays at -1 when the database cannot be opened or no row
    // comes back.
    int rowsOf(const std::string& sql) {
        sqlite3* db = nullptr;
        int count = -1;
        // Opened read-only, so that asking never creates the database that a test expects the game
        // to write.
        if (sqlite3_open_v2(tempPath("progress/database.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, sql.c_str(),
                [](void* out, int, char** values, char**) {
                    *static_cast<int*>(out) = std::stoi(values[0]);
                    return 0;
                },
                &count, nullptr);
        }
        // SQLite wants the handle closed even after a failed open; closing null does nothing.
        sqlite3_close(db);
        return count;
    }
    void tap(const Vec2& at) {
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    }
    // The world-space centre of a node's content.
    static Vec2 centreOf(eng::Node* node) {
        // Taps are given in world coordinates, so the centre is worked out in the node's own space
        // and then converted.
        const eng::Size size = node->contentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    TestWorld classic{0, 420, 20};
    std::vector<ContentLockedDescriptor*> locks;
};

// Top left at (100, 1500), so the item covers x from 100 to 700 and y from 1100 to 1500.
const eng::Rect kItem(100, 1500, 600, 400);

TEST_F(LockOverlay, AStarLockCountsTheStarTotal) {
    setStars(35);
    LockedContentLayer* layer = overlay(lock(1, 80), kItem);
    ASSERT_NE(layer->countView, nullptr);
    EXPECT_EQ(layer->countView->type, ElementViewTypeStar);
    ASSERT_NE(layer->countView->icon, nullptr);
    EXPECT_FLOAT_EQ(layer->countView->icon->contentSize().width, 0.85f * kFontSize);
    ASSERT_NE(layer->countView->label, nullptr);
    EXPECT_EQ(layer->countView->label->string(), "35/80");
    EXPECT_EQ(layer->countView->textColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_FALSE(layer->showsText);
    EXPECT_EQ(layer->unlockButton, nullptr);

    setStars(80);
    // The total is counted again on each update; changing the levels alone leaves the label as it
    // was.
    layer->update();
    EXPECT_EQ(layer->countView->label->string(), "80/80");
}

TEST_F(LockOverlay, AnOnlineWinsLockCountsItsDuelsWins) {
    std::unique_ptr<OnlineMiniGameDescriptor> duel(
        OnlineMiniGameDescriptor::create(1, "Duel", "duel", 1, nullptr, nullptr, "duel.png"));
    duel->setWins(4);
    ContentLockedDescriptor* ofDuel = lock(7, 10);
    // The duel is not in the manager's list yet, so the 4 can only come through the lock's own
    // pointer.
    ofDuel->onlineMiniGame = duel.get();
    LockedContentLayer* layer = overlay(ofDuel, kItem);
    ASSERT_NE(layer->countView, nullptr);
    EXPECT_EQ(layer->countView->type, ElementViewTypeVictory);
    EXPECT_EQ(layer->countView->label->string(), "4/10");

    // Without a duel of its own it counts the wins of every duel.
    std::unique_ptr<OnlineMiniGameDescriptor> other(
        OnlineMiniGameDescriptor::create(2, "Other", "other", 2, nullptr, nullptr, "other.png"));
    other->setWins(3);
    manager->onlineMiniGames = {duel.get(), other.get()};
    LockedContentLayer* anyDuel = overlay(lock(7, 10), kItem);
    // 4 + 3 = 7 from the manager's list. After the first duel rises to 6, the two overlays part: 6
    // for its own lock and 6 + 3 = 9 for the other.
    EXPECT_EQ(anyDuel->countView->label->string(), "7/10");
    duel->setWins(6);
    layer->update();
    anyDuel->update();
    EXPECT_EQ(layer->countView->label->string(), "6/10");
    EXPECT_EQ(anyDuel->countView->label->string(), "9/10");
    // The list holds plain pointers to duels that are freed when this test ends, so it must not
    // outlive them.
    manager->onlineMiniGames.clear();
}

TEST_F(LockOverlay, TheExperiencePercentageShowsOnTheNextUnlockableOnly) {
    struct Case {
        const char* name;
        int xp, cost, nextIndex;
        const char* text;  // null: no text
    };
    const Case cases[] = {
        {"half way", 150, 300, 1005, "50%"},
        {"a third of a percent rounds up", 1, 300, 1005, "1%"},
        {"nothing yet", 0, 300, 1005, "0%"},
        {"a cost of 0 has no percentage", 150, 0, 1005, nullptr},
        {"another item is next", 150, 300, 1006, nullptr},
        {"none is next", 150, 300, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's values have to be in place before the overlay is made, because that is when
        // the percentage is worked out.
        user.xp = c.xp;
        user.nextUnlockableCost = c.cost;
        user.nextUnlockableIndex = c.nextIndex;
        // The lock's reference 1005 is compared with the user's next unlockable index; only a
        // match with a cost above 0 gives a text. 1 of 300 is 0.33 % and rounds up to 1 %, while 0
        // stays 0 %.
        LockedContentLayer* layer = overlay(lock(8, 0, 1005), kItem);
        EXPECT_EQ(layer->countView, nullptr);
        EXPECT_EQ(layer->unlockButton, nullptr);
        EXPECT_EQ(layer->showsText, c.text != nullptr);
        if (c.text) {
            ASSERT_NE(layer->textLabel, nullptr);
            EXPECT_EQ(layer->textLabel->string(), c.text);
        } else {
            // The veil and the padlock only.
            EXPECT_EQ(layer->textLabel, nullptr);
            EXPECT_EQ(layer->children().size(), 2u);
        }
        // Worked out once: later changes and updates leave it.
        user.xp = 299;
        // 299 of 300 would round up to 100 %, so an unchanged text shows that update() does not
        // work it out again.
        layer->update();
        if (c.text) {
            EXPECT_EQ(layer->textLabel->string(), c.text);
        }
    }
}

TEST_F(LockOverlay, HintsAndBundleNamesAreShownUnderThePadlock) {
    // The strings are written before any overlay is made, since the hint is looked up while the
    // overlay is built.
    writeStrings(R"({"unlock.daily": "Come back tomorrow", "unlock.gashapon": "Win it at the gashapon",
                    "unlock.scratch": "Scratch to win"})");
    BundleDescriptor bundle;
    bundle.name = "Ninja pack";
    struct Case {
        int type;
        const char* text;
    };
    for (const Case& c : {Case{2, "Come back tomorrow"}, Case{4, "Win it at the gashapon"},
                          Case{5, "Scratch to win"}, Case{3, "Ninja pack"}}) {
        SCOPED_TRACE(c.type);
        ContentLockedDescriptor* hinted = lock(c.type, 0);
        // A bundle lock takes its text from the bundle's name, not from the strings, so the bundle
        // must be set before the overlay reads it.
        if (c.type == 3) hinted->setBundle(&bundle);
        LockedContentLayer* layer = overlay(hinted, kItem);
        ASSERT_TRUE(layer->showsText);
        ASSERT_NE(layer->textLabel, nullptr);
        eng::Label* label = layer->textLabel;
        EXPECT_EQ(label->string(), c.text);
        EXPECT_EQ(label->textColor(), eng::Color4B(255, 255, 255, 255));
        EXPECT_EQ(label->horizontalAlignment(), eng::TextHAlignment::Center);
        // The label is as wide as the item, 600, so its text is centred and wrapped within the
        // whole width.
        EXPECT_FLOAT_EQ(label->contentSize().width, kItem.size.width);
        // Centred, the padlock a gap of 0.2 × its side above the text, the column centred.
        const float s = 1.5f * kFontSize, g = 0.2f * s, h = label->contentSize().height;
        // With both anchors at the bottom centre, these are bottom edges. A label 40 high would
        // give (400 − 60 − 40 − 12) / 2 = 144 for the text and 144 + 40 + 12 = 196 for the
        // padlock.
        const float y = (kItem.size.height - s - h - g) / 2;
        EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(label->position().x, kItem.size.width / 2);
        EXPECT_FLOAT_EQ(label->position().y, y);
        EXPECT_EQ(layer->lockIcon->anchorPoint(), Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(layer->lockIcon->position().x, kItem.size.width / 2);
        EXPECT_FLOAT_EQ(layer->lockIcon->position().y, y + h + g);
    }
}

TEST_F(LockOverlay, TheColumnGeometry) {
    setStars(35);
    LockedContentLayer* layer = overlay(lock(1, 80), kItem);
    const float W = kItem.size.width, H = kItem.size.height;
    const float s = 60, g = 12;  // 1.5 and 0.3 × the font size 40
    EXPECT_EQ(layer->anchorPoint(), Vec2(0, 1));
    EXPECT_EQ(layer->position(), Vec2(0, H));
    EXPECT_EQ(layer->contentSize(), eng::Size(W, H));
    // 0.08 × 600 = 48, copied from the overlay to its veil, which covers the same area in the
    // overlay's own coordinates.
    EXPECT_FLOAT_EQ(layer->backgroundView->cornerRadius, 0.08f * W);
    EXPECT_EQ(layer->backgroundView->getFrame(), eng::Rect(0, H, W, H));
    EXPECT_EQ(layer->backgroundView->fillColor, eng::Color4F(0, 0, 0, 0.6f));
    EXPECT_EQ(layer->lockIcon->contentSize(), eng::Size(s, s));
    EXPECT_EQ(layer->lockIcon->color(), eng::Color3B(255, 255, 255));

    ElementCountView* count = layer->countView;
    const float h = count->minimumSize().height;
    EXPECT_GT(h, 0);
    // The count view gets the full width and its minimum height. It centres its icon and label
    // itself, so the overlay only stacks it under the padlock.
    EXPECT_EQ(count->contentSize(), eng::Size(W, h));
    EXPECT_EQ(count->anchorPoint(), Vec2(0.5f, 0));
    const float y = (H - s - h - g) / 2;
    EXPECT_FLOAT_EQ(count->position().x, W / 2);
    EXPECT_FLOAT_EQ(count->position().y, y);
    EXPECT_FLOAT_EQ(layer->lockIcon->position().x, W / 2);
    EXPECT_FLOAT_EQ(layer->lockIcon->position().y, y + h + g);
}

TEST_F(LockOverlay, TheRowGeometryOfThePriceButton) {
    LockedContentLayer* layer = overlay(lock(0, 100), kItem);
    CountMaskedButtonWithBackground* button = layer->unlockButton;
    ASSERT_NE(button, nullptr);
    const float W = kItem.size.width, H = kItem.size.height;
    const float s = 60, g = 12;
    EXPECT_EQ(button->priceType, ElementViewTypeCoins);
    EXPECT_EQ(button->priceAmount, 100);
    EXPECT_EQ(button->priceFont, "sans-serif");
    EXPECT_FLOAT_EQ(button->priceFontSize, kFontSize);
    const float c = button->requiredHeight();
    EXPECT_GT(c, 0);
    // The padding is a fifth of the content's height, once above and below but twice on the left
    // and right. For a content height of 50 that is p = 10, b = 70 and 40 points of extra width.
    const float p = 0.2f * c, b = c + 2 * p;
    const float bw = button->requiredWidth() + 4 * p;
    // Just under half the height, so the ends are almost full half circles: 0.49 × 70 = 34.3 for a
    // height of 70.
    EXPECT_FLOAT_EQ(button->cornerRadius, 0.49f * b);
    EXPECT_FLOAT_EQ(button->contentSize().width, bw);
    EXPECT_FLOAT_EQ(button->contentSize().height, b);
    EXPECT_EQ(button->normalColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(button->normalBackgroundColor, eng::Color4F(0, 0, 0, 0));
    EXPECT_EQ(button->selectedBackgroundColor, ThemeManager::sharedInstance()->yellowColor);

    // Padlock, gap and button form one row centred in the width. Both are anchored at the middle
    // of their left edge, so the x values are left edges and both share y = H / 2.
    const float x = (W - s - bw - g) / 2;
    EXPECT_EQ(layer->lockIcon->anchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(button->anchorPoint(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(layer->lockIcon->position().x, x);
    EXPECT_FLOAT_EQ(layer->lockIcon->position().y, H / 2);
    EXPECT_FLOAT_EQ(button->position().x, x + g + s);
    EXPECT_FLOAT_EQ(button->position().y, H / 2);

    // The border, convertFloat(3, 1) wide, shows white just inside the button's left edge.
    step();
    const float border = ScreenManager::sharedInstance()->convertFloat(3, 1);
    // A thinner border would leave no whole pixel around the sample taken at half its width.
    ASSERT_GE(border, 2);
    const Vec2 left = button->convertToWorldSpace(Vec2(border / 2, b / 2));
    EXPECT_TRUE(pixelNear(static_cast<int>(left.x), static_cast<int>(left.y), {255, 255, 255, 255}, 40));
    // Inside the border the clear background shows the veil, as just outside the button: no black bar.
    const Vec2 inside = button->convertToWorldSpace(Vec2(border + 2, b / 2));
    // Comparing two pixels, rather than naming a colour, keeps the check right for whatever shade
    // the veil makes of the item.
    const Vec2 outside = button->convertToWorldSpace(Vec2(-border, b / 2));
    EXPECT_TRUE(pixelNear(static_cast<int>(inside.x), static_cast<int>(inside.y),
                          pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), 8));
}

TEST_F(LockOverlay, ARepeatedLayoutLeavesOneLabel) {
    writeStrings(R"({"unlock.daily": "Come back tomorrow"})");
    LockedContentLayer* layer = overlay(lock(2, 0), kItem);
    eng::Label* first = layer->textLabel;
    // Each layout makes a new label for the new width and must take the old one away; laying out
    // the same frame twice would otherwise leave several on top of each other.
    layer->setFrame(eng::Rect(0, 300, 500, 300));
    layer->setFrame(eng::Rect(0, 300, 500, 300));
    ASSERT_EQ(labelsOf(layer).size(), 1u);
    EXPECT_NE(layer->textLabel, first);
    EXPECT_EQ(labelsOf(layer)[0], layer->textLabel);
    EXPECT_FLOAT_EQ(layer->textLabel->contentSize().width, 500);
}

TEST_F(LockOverlay, BuyingWithTooFewCoinsChangesNothing) {
    RecordingDelegate delegate;
    // One coin short of the price, the closest amount that must still be refused.
    user.coins = 99;
    ContentLockedDescriptor* priced = lock(0, 100, 4242);
    LockedContentLayer* layer = overlay(priced, kItem, &delegate);
    step();
    tap(centreOf(layer->unlockButton));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"no coins"});
    EXPECT_EQ(delegate.layers, std::vector<LockedContentLayer*>{layer});
    EXPECT_EQ(user.coins, 99);
    EXPECT_FALSE(priced->isUnlocked);
    EXPECT_EQ(started("win-star.ogg"), 0u);
    // 0 rather than -1 means that the table was there and could be read, but held no row. The user
    // was not saved either.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM ContentLocks"), 0);
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM Users"), 0);
}

TEST_F(LockOverlay, BuyingSpendsPlaysOpensAndStoresTheLockAfterTheDelegateHeardIt) {
    RecordingDelegate delegate;
    // Exactly the price: having as many coins as the lock costs is enough.
    user.coins = 100;
    ContentLockedDescriptor* priced = lock(0, 100, 4242);
    LockedContentLayer* layer = overlay(priced, kItem, &delegate);
    // Starting at -1 keeps a callback that never ran apart from one that found an empty table.
    int rowsWhenHeard = -1, coinsStoredWhenHeard = -1;
    delegate.onUnlocked = [&] {
        rowsWhenHeard = rowsOf("SELECT COUNT(*) FROM ContentLocks");
        coinsStoredWhenHeard = rowsOf("SELECT coins FROM Users");
        // Owners take the overlay away when its lock opens.
        layer->parent()->removeFromParent();
    };
    step();
    tap(centreOf(layer->unlockButton));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"unlocked"});
    EXPECT_EQ(user.coins, 0);
    EXPECT_TRUE(priced->isUnlocked);
    EXPECT_EQ(started("win-star.ogg"), 1u);
    // No lock row yet while the delegate runs; the row counted below is written after it returns.
    EXPECT_EQ(rowsWhenHeard, 0);
    EXPECT_EQ(coinsStoredWhenHeard, 0);  // the user was written first
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM ContentLocks WHERE reference_id=4242"), 1);
    // Together with the line before: one row for this lock, and none for the others.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM ContentLocks"), 1);
    step();
}

TEST_F(LockOverlay, OnlyItsOwnLocksOpeningReachesTheDelegate) {
    RecordingDelegate delegate;
    ContentLockedDescriptor* own = lock(2, 0);
    // Same type, target and reference as the first, so only the object itself tells the two locks
    // apart.
    ContentLockedDescriptor* other = lock(2, 0);
    LockedContentLayer* layer = overlay(own, kItem, &delegate);
    other->forceUnlocked(true);
    EXPECT_TRUE(delegate.calls.empty());
    own->forceUnlocked(true);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"unlocked"});
    EXPECT_EQ(delegate.layers, std::vector<LockedContentLayer*>{layer});
    // It never takes itself away.
    EXPECT_NE(layer->parent(), nullptr);
    EXPECT_TRUE(layer->isVisible());
}

TEST_F(LockOverlay, WithoutADelegateBothEventsAreIgnored) {
    user.coins = 10;
    ContentLockedDescriptor* priced = lock(0, 100, 4242);
    LockedContentLayer* layer = overlay(priced, kItem);
    step();
    tap(centreOf(layer->unlockButton));
    // Sends the unlock event without opening the lock, which is why isUnlocked is still false
    // below. With no delegate, the overlay has to let the event pass.
    priced->notifyUnlock();
    EXPECT_EQ(user.coins, 10);
    EXPECT_FALSE(priced->isUnlocked);
    // And with the coins, it buys all the same.
    user.coins = 150;
    tap(centreOf(layer->unlockButton));
    // 150 − 100 = 50: the purchase does not depend on anyone listening.
    EXPECT_EQ(user.coins, 50);
    EXPECT_TRUE(priced->isUnlocked);
}

TEST_F(LockOverlay, AGoneOverlayHearsNothing) {
    // The delegate outlives the overlay here, so a late call would be recorded and seen.
    RecordingDelegate delegate;
    ContentLockedDescriptor* own = lock(2, 0);
    {
        eng::Node* holder = eng::Node::create();
        scene()->addChild(holder);
        LockedContentLayer* layer = LockedContentLayer::create();
        layer->delegate = &delegate;
        layer->setContentLocked(own);
        holder->addChild(layer);
        // Nothing else keeps the overlay, so taking out the holder ends both; the lock lives on in
        // the fixture and must not reach the old listener.
        holder->removeFromParent();
    }
    step();  // the overlay is freed with its holder
    own->forceUnlocked(true);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(LockOverlay, TheItemUnderTheVeilCannotBeTapped) {
    int clicks = 0;
    TextMaskedButtonWithBackground* item = TextMaskedButtonWithBackground::create();
    item->setText("Play", "sans-serif", 30, -1);
    item->setFrame(kItem);
    item->clickCallback = [&](eng::Ref*) { ++clicks; };
    scene()->addChild(item);
    // 50 points in from the item's top left corner, at (150, 1450), well inside both the button
    // and the later veil.
    const Vec2 inside(kItem.origin.x + 50, kItem.origin.y - 50);
    step();
    tap(inside);
    // Proves that the point hits the button while it is bare; without this, the unchanged count at
    // the end would mean nothing.
    ASSERT_EQ(clicks, 1);

    LockedContentLayer* layer = LockedContentLayer::create();
    layer->setContentLocked(lock(1, 80));
    item->addChild(layer, 50);
    layer->textConfiguration.fontSize = kFontSize;
    // Gives the overlay the button's whole area in the button's own coordinates, so the tapped
    // point is covered.
    layer->setFrame(item->getInvertedBounds());
    step();
    tap(inside);
    EXPECT_EQ(clicks, 1);
}

// Every kind on an item, for people to look at; the veil darkens the item to 40 %.
TEST_F(LockOverlay, EveryKindDrawn) {
    writeStrings(R"({"unlock.daily": "Come back tomorrow", "unlock.gashapon": "Win it at the gashapon",
                    "unlock.scratch": "Scratch to win"})");
    setStars(35);
    // Set before the overlays are made, as the percentage is worked out only once: 150 of 300
    // shows 50 % on the lock with reference 1005, while 1006 gets a bare padlock.
    user.xp = 150;
    user.nextUnlockableCost = 300;
    user.nextUnlockableIndex = 1005;
    std::unique_ptr<OnlineMiniGameDescriptor> duel(
        OnlineMiniGameDescriptor::create(1, "Duel", "duel", 1, nullptr, nullptr, "duel.png"));
    duel->setWins(4);
    BundleDescriptor bundle;
    bundle.name = "Ninja pack";

    ContentLockedDescriptor* wins = lock(7, 10);
    wins->onlineMiniGame = duel.get();
    ContentLockedDescriptor* bundled = lock(3, 0);
    bundled->setBundle(&bundle);
    const std::vector<ContentLockedDescriptor*> kinds = {
        lock(0, 250), lock(1, 80), wins, lock(2, 0), bundled, lock(8, 0, 1005), lock(8, 0, 1006), lock(5, 0)};
    // White makes the veil's share easy to read: black at 0.6 leaves 0.4 × 255 = 102.
    const eng::Color4B white{255, 255, 255, 255};
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Two columns 520 apart and four rows 460 apart. The whole-number division i / 2 keeps a
        // pair on one row: items 6 and 7 both have their top at 1880 − 3 × 460 = 500.
        const float x = 40 + (i % 2) * 520.0f;
        const float top = 1880 - (i / 2) * 460.0f;
        overlay(kinds[i], eng::Rect(x, top, 480, 420), nullptr, white);
    }
    step();
    EXPECT_FALSE(dumpFrame("locked_content_layer_kinds").empty());
    // A corner of the first item, away from the rounded veil's edge and its content: 40 % of white.
    EXPECT_TRUE(pixelNear(40 + 60, 1880 - 210, {102, 102, 102, 255}, 3));
}

}  // namespace
