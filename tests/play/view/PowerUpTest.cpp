// The power-up button and its store: the badge of the stock, the type a level offers, the room
// the button takes in the layout, when a tap may open the store, the level standing still while
// the store is up, arming the golden katana and the golden star, the pulse after five restarts.
#include "LevelStoresFixture.h"

#include "core/metrics/ScreenManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "play/powerup/PowerUpStoreView.h"
#include "play/powerup/PowerUpView.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <algorithm>

namespace {

using namespace stores_test;

// Drives the power-up button and its store through a live play view and checks what each action
// leaves behind. A tap goes through buttonAction, which asks the view whether the power-up can be
// used and then puts a store on the scene; the store reports back through the button, the view
// arms the hero, and apply later takes one from the stock. The tests read that chain from the
// view, the hero, the stock counts and the scene's children, so the order of load, tap, step and
// check matters.
const char kSwordLevel[] =
    R"({"poly": [{"t": 0, "ki": true, "ce": [-150, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})";
// Differs from the sword level in one key, "kis" in place of "ki"; the shape and its place are the
// same, so a different power-up on offer can come from that key alone.
const char kThrowingLevel[] =
    R"({"poly": [{"t": 0, "kis": true, "ce": [-150, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})";

// Shared state for the button tests. Stock is set through katana.count, and a test that changes it
// after the badge was built calls updateBadge or loads a level before it looks at the button.
class PowerUp : public LevelStoresOf<440, 570> {
  protected:
    // The base class has to run first because it makes the view. The visibility update comes last,
    // since setting showPowerUpButton is a plain assignment and the button is brought in line with
    // it by that call.
    void SetUp() override {
        LevelStoresOf::SetUp();
        view->showPowerUpButton = true;
        view->par = 2;
        view->updateButtonVisibility();
    }
    PowerUpView* button() const { return view->powerUpView; }
    // The store on the scene, or none.
    PowerUpStoreView* store() const {
        // Searches the scene's direct children and returns the first store found. A store left
        // over from an earlier step would therefore be returned in place of a newer one, which is
        // why tests close a store and step before opening the next.
        for (eng::Node* child : scene()->children()) {
            if (auto* s = dynamic_cast<PowerUpStoreView*>(child)) return s;
        }
        return nullptr;
    }
    // Looks one level down and gives null when there is no label. The tests use that null as the
    // sign of a badge with the plus icon instead of a number.
    static eng::Label* labelIn(eng::Node* node) {
        for (eng::Node* child : node->children()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label;
        }
        return nullptr;
    }
};

// A fresh view laid out with the power-up button shown: the screen is 440 wide and 570 high, so
// the height term decides the scale once the button's room is taken off.
TEST_F(PowerUp, AShownButtonReservesRoomAtTheBottomAndTheHeightTermDecidesTheScale) {
    ForwardRefPtr<GameView> fresh = freshLaidOutView(false);
    ScreenManager* screen = ScreenManager::sharedInstance();
    // The layout gives up only 0.8 of the button's width as height, although the button itself is
    // a full square of that width.
    const float reserve = 0.8f * screen->convertFloatWithSmallScreenRatio(35, 50);
    const float free = 570 - fresh->levelBottomPadding - reserve - fresh->levelTopPadding;
    // Without paddings and reserve the height term would be 570 / 568, just above 1. It drops
    // below 1 as soon as the three together take more than 2 points, which the next check relies
    // on.
    EXPECT_FLOAT_EQ(GameView::finalScale, free / 568);
    EXPECT_LT(GameView::finalScale, 1.0f);
    // The level's origin is the middle of the free band, so half of the band is added on top of
    // everything reserved below it.
    EXPECT_FLOAT_EQ(fresh->levelOrigin.y, fresh->levelBottomPadding + reserve + 0.5f * free);
    // Beside the right edge, above the bottom padding; the button at its fixed place inside.
    const float pw = screen->convertFloatWithSmallScreenRatio(35, 50);
    const float margin = screen->convertFloat(6, 1);
    PowerUpView* pu = fresh->powerUpView;
    EXPECT_EQ(pu->getFrame().size, eng::Size(pw, pw));
    EXPECT_EQ(pu->anchorPoint(), Vec2(1.0f, 0.5f));
    // With the anchor at (1, 0.5) the position names the middle of the right edge: x is the
    // margin's inner side, and y needs half the button's height on top of the margin and the
    // padding.
    EXPECT_EQ(pu->position(), Vec2(440 - margin, margin + fresh->levelBottomPadding + 0.5f * pw));
    EXPECT_EQ(pu->button->position(), Vec2(50, 240));
    EXPECT_FLOAT_EQ(pu->button->cornerRadius, 0.22f * pw);
    fresh->removeFromParent();
}

TEST_F(PowerUp, TheBadgeShowsThePlusWithoutStockAndGrowsForTwoDigits) {
    load(kSwordLevel);
    const eng::Size b = button()->getBounds().size;
    struct Case {
        int count;
        float factor;  // of the label's larger side; 0: the plus icon's badge
    };
    // The order goes from no label to one digit, to two digits and back to one, so the badge has
    // to shrink again as well as grow. For a label whose larger side is 20, a count of 9 gives a
    // diameter of 22 and a count of 10 gives 27.
    for (const Case c : {Case{0, 0.0f}, Case{9, 1.1f}, Case{10, 1.35f}, Case{1, 1.1f}}) {
        SCOPED_TRACE(c.count);
        katana.count = c.count;
        button()->updateBadge();
        BackgroundColorView* badge = button()->badge;
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->parent(), button()->button);
        EXPECT_TRUE(badge->round);
        EXPECT_EQ(badge->fillColor, Color4F(0, 0, 0, 1));
        // The badge sits near the button's upper left corner, measured from the button's own
        // bounds, so its place stays the same whatever its diameter.
        EXPECT_EQ(badge->position(), Vec2(0.1f * b.width, 0.9f * b.height));
        const float d = badge->getFrame().size.width;
        eng::Label* label = labelIn(badge);
        if (c.factor == 0.0f) {
            EXPECT_FLOAT_EQ(d, 0.38f * b.width);
            EXPECT_FALSE(label);
            ASSERT_EQ(badge->children().size(), 1u);
            // The icon is 0.7 of the badge, which is 0.38 of the button's width, so about 0.27 of
            // that width in the end.
            EXPECT_EQ(badge->children()[0]->contentSize(), eng::Size(0.7f * d, 0.7f * d));
        } else {
            ASSERT_TRUE(label);
            EXPECT_EQ(label->string(), std::to_string(c.count));
            const eng::Size t = label->contentSize();
            EXPECT_FLOAT_EQ(d, std::max(t.width, t.height) * c.factor);
            EXPECT_EQ(label->position(), Vec2(0.5f * d, 0.5f * d));
        }
    }
    // One badge at a time.
    int badges = 0;
    // The comparison adds 1 for a badge and 0 for any other child. After four updates a badge that
    // was not taken away would push the sum above 1.
    for (eng::Node* child : button()->button->children()) badges += dynamic_cast<BackgroundColorView*>(child) != nullptr;
    EXPECT_EQ(badges, 1);
}

TEST_F(PowerUp, AThrowingLevelOffersTheGoldenStarAndASwordLevelTheKatana) {
    load(kThrowingLevel);
    EXPECT_EQ(button()->type, PowerUpTypeGoldenShuriken);
    EXPECT_EQ(button()->button->pictureFile, "PowerUps/golden_shuriken_powerups_button.png");
    load(kSwordLevel);
    EXPECT_EQ(button()->type, PowerUpTypeGoldenKatana);
    EXPECT_EQ(button()->button->pictureFile, "PowerUps/golden_katana_powerups_button.png");
    LevelDescriptor level;
    view->levelDescriptor = &level;
    // The descriptor is handed to the view before the load, and the button must hold the same
    // pointer afterwards, not a copy.
    load(kSwordLevel);
    EXPECT_EQ(button()->level, &level);
    view->levelDescriptor = nullptr;
}

TEST_F(PowerUp, ATapOpensTheStoreOnlyWhenThePowerUpCanBeUsed) {
    struct Case {
        const char* what;
        std::function<void(GameView*)> setUp;
    };
    // Each case changes one thing on a freshly loaded level. The saved weapon stands for an armed
    // golden star, because that power-up leaves activePowerUp at 0.
    const Case refused[] = {
        {"a golden star armed",
         [](GameView* v) { v->hero->savedWeapon = Weapon::create(); }},
        {"a stroke in progress", [](GameView* v) { v->touchState = 1; }},
        {"no life left", [](GameView* v) { v->lives.clear(); }},
        {"the level done", [](GameView* v) { v->levelDone = true; }},
        {"a power-up armed", [](GameView* v) { v->activePowerUp = 5; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        load(kSwordLevel);
        // Proves that the load has undone what the previous case did, such as the emptied lives or
        // the finished level. Without it a refusal could come from the wrong cause.
        ASSERT_TRUE(view->powerUpViewCanBeUsed(button()));
        c.setUp(view.get());
        EXPECT_FALSE(view->powerUpViewCanBeUsed(button()));
        // The button's action is called even though the view refuses, to show that the action asks
        // the view itself and doesn't rely on the caller.
        button()->buttonAction();
        EXPECT_FALSE(store());
        if (view->hero) view->hero->savedWeapon.reset();
    }
}

// From the tap until the card has slid out the level stands still: no step, no frame counted.
TEST_F(PowerUp, TheLevelStandsStillWhileTheStoreIsUpAndTheCloseButtonArmsNothing) {
    katana.count = 2;
    load(kSwordLevel);
    step(2);
    // Taken right before the tap with no step between, so any frame counted while the store is up
    // shows as a difference.
    const float frames = view->frameCount;
    button()->buttonAction();
    PowerUpStoreView* shown = store();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->type, PowerUpTypeGoldenKatana);
    EXPECT_EQ(shown->delegate, button());
    // Read before any step, so this is the scale at which the card starts.
    EXPECT_FLOAT_EQ(shown->panel->scale(), 0.75f);
    step(40);
    EXPECT_EQ(view->frameCount, frames);
    shown->quitAction();
    step(10);  // still sliding out
    EXPECT_EQ(view->frameCount, frames);
    step(20);
    EXPECT_FALSE(store());
    // The slide ends somewhere within the last 20 steps and the level may have run for some of
    // them, so a new starting count is taken instead of comparing with the old one.
    const float after = view->frameCount;
    step(3);
    EXPECT_EQ(view->frameCount, after + 3);
    EXPECT_EQ(view->activePowerUp, 0);
    EXPECT_EQ(katana.count, 2);
}

TEST_F(PowerUp, TheCardStacksItsButtonDescriptionAndPicture) {
    std::filesystem::create_directories(tempPath("PowerUps"));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("PowerUps/golden_katana_tutorial.png"), 200, 120,
                                            Color4B(255, 200, 0, 255)));
    writeStrings(R"({"golden.katana.description": "One stroke that cuts everything in its way.",
                     "golden.katana.use": "Use"})");
    // The two counts cover both forms of the action button: 3 for using the stock and 0 for having
    // none.
    for (int count : {3, 0}) {
        SCOPED_TRACE(count);
        katana.count = count;
        load(kSwordLevel);
        button()->buttonAction();
        PowerUpStoreView* shown = store();
        ASSERT_TRUE(shown);
        step(30);
        const float w = shown->contentNode->contentSize().width;
        const float q = shown->quitSize();
        MaskedButtonWithBackground* use = nullptr;
        eng::Label* description = nullptr;
        eng::Sprite* picture = nullptr;
        for (eng::Node* child : shown->contentNode->children()) {
            // The close button is a child of the same node, so it is ruled out by address; what
            // remains is the card's action button.
            if (auto* b = dynamic_cast<MaskedButtonWithBackground*>(child); b && b != (void*)shown->quitButton)
                use = b;
            if (auto* l = dynamic_cast<eng::Label*>(child)) description = l;
            if (auto* s = dynamic_cast<eng::Sprite*>(child)) picture = s;
        }
        ASSERT_TRUE(use);
        ASSERT_TRUE(description);
        ASSERT_TRUE(picture);
        const float bh = use->getFrame().size.height;
        // The card is built from the bottom up with gaps of 0.3 q. With q = 40, a button height of
        // 50 and a description height of 30, the button sits at 12, the description at 50 + 24 =
        // 74, the picture at 50 + 36 + 30 - 20 = 96, and the content height is 116 plus the
        // picture's height.
        EXPECT_EQ(use->position(), Vec2(0.5f * w, 0.3f * q));
        EXPECT_FLOAT_EQ(use->getFrame().size.width, w - 0.6f * q);
        EXPECT_EQ(description->position(), Vec2(0.5f * w, bh + 0.6f * q));
        const float dh = description->contentSize().height;
        EXPECT_GT(dh, 0.0f);
        EXPECT_FLOAT_EQ(picture->contentSize().width, w);
        EXPECT_FLOAT_EQ(picture->position().y, bh + 0.9f * q + dh - 20);
        EXPECT_FLOAT_EQ(shown->contentNode->contentSize().height, bh + 0.9f * q + dh + picture->contentSize().height);
        if (count == 0) {
            // Without stock the height follows the label, with the same padding above and below;
            // with stock it has a minimum instead.
            EXPECT_FLOAT_EQ(bh, 2 * ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(16) +
                                    labelIn(use)->contentSize().height);
        } else {
            EXPECT_GE(bh, ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(50));
        }
        dumpFrame(count ? "power_up_store_stock" : "power_up_store_video");
        // Closes the card and lets it slide out before the next pass, as store() would otherwise
        // find this one first and the second count would be measured on the wrong card.
        shown->quitAction();
        step(30);
    }
}

// The stock falls only when the armed power-up is spent; the badge keeps the old count till then.
TEST_F(PowerUp, UsingAStoredKatanaArmsItAndLeavesTheStockUntilItIsSpent) {
    katana.count = 1;
    load(kSwordLevel);
    // Must exist before the tap, because the ad's line is logged while the store opens.
    eng::LogCapture log;
    button()->buttonAction();
    PowerUpStoreView* shown = store();
    ASSERT_TRUE(shown);
    // The popups' native ad, in the box W × H ÷ 2 centred at (W ÷ 2, 0.3 × W).
    auto logged = [&log](const std::string& line) {
        const auto& lines = log.lines();
        return std::count(lines.begin(), lines.end(), line);
    };
    // For the 440 × 570 screen the box is 570 / 2 = 285 high and its centre is at 0.3 × 440 = 132.
    // Exactly one such line is expected, so a second request would fail too.
    EXPECT_EQ(logged("QuarixSdk::openOriginAd,name=load_msg,width=440.000000,height=285.000000,x=220.000000,"
                     "y=132.000000"),
              1);
    step(30);
    shown->useAction();
    EXPECT_GE(logged("QuarixSdk::closeAd,name=load_msg"), 1);
    EXPECT_EQ(view->activePowerUp, PowerUpTypeGoldenKatana);
    EXPECT_EQ(katana.count, 1);
    EXPECT_EQ(labelIn(button()->badge)->string(), "1");
    ASSERT_TRUE(view->hero);
    ASSERT_EQ(view->hero->swordTextures.size(), 2u);
    EXPECT_EQ(view->hero->currentSword.get(), view->hero->swordTextures.at(1));  // the golden katana
    // The mask is switched on at once but starts fully transparent; it reaches full opacity within
    // the 12 steps below.
    EXPECT_TRUE(view->focusMask->isVisible());
    EXPECT_EQ(view->focusMask->opacity(), 0);
    step(12);
    EXPECT_EQ(view->focusMask->opacity(), 255);
    EXPECT_FALSE(view->powerUpViewCanBeUsed(button()));
    // Spent: one less, stored, and the badge shows it.
    button()->apply(PowerUpTypeGoldenKatana);
    EXPECT_EQ(katana.count, 0);
    // Reads the count from storage as well, since the one in memory could be right without having
    // been saved.
    EXPECT_EQ(storedCount(PowerUpTypeGoldenKatana), 0);
    EXPECT_FALSE(labelIn(button()->badge));
    // The stock never falls below 0.
    button()->apply(PowerUpTypeGoldenKatana);
    EXPECT_EQ(katana.count, 0);
}

TEST_F(PowerUp, InAThrowingLevelOnlyTheGoldenStarArmsAndTheHeroHoldsItInPlaceOfItsOwn) {
    load(kThrowingLevel);
    ASSERT_TRUE(view->hero);
    // Kept as a bare pointer for identity checks. While the star is armed the hero's savedWeapon
    // holds this same object, so it can be handed back later.
    Weapon* own = view->hero->weapon.get();
    // The wrong power-up for this kind of level must leave everything as it was: nothing armed,
    // the same weapon in hand and no mask.
    view->powerUpViewUse(button(), PowerUpTypeGoldenKatana);
    EXPECT_EQ(view->activePowerUp, 0);
    EXPECT_EQ(view->hero->weapon.get(), own);
    EXPECT_FALSE(view->focusMask->isVisible());

    view->powerUpViewUse(button(), PowerUpTypeGoldenShuriken);
    EXPECT_EQ(view->activePowerUp, 0);  // the saved weapon marks the armed state
    EXPECT_EQ(view->hero->savedWeapon.get(), own);
    Weapon* golden = view->hero->weapon.get();
    ASSERT_TRUE(golden && golden != own);
    EXPECT_EQ(golden->powerUpType, PowerUpTypeGoldenShuriken);
    // The golden star takes its size, hand offset, place and rotation from the weapon it replaces,
    // so the hero's hand needs no adjusting.
    EXPECT_EQ(golden->texture->size, own->texture->size);
    EXPECT_EQ(golden->handOffset, own->handOffset);
    ASSERT_TRUE(golden->texture->polygon && own->texture->polygon);
    EXPECT_EQ(golden->texture->polygon->position, own->texture->polygon->position);
    EXPECT_FLOAT_EQ(golden->texture->polygon->rotation, own->texture->polygon->rotation);
    EXPECT_TRUE(view->focusMask->isVisible());
    EXPECT_FALSE(view->powerUpViewCanBeUsed(button()));
}

TEST_F(PowerUp, TheFifthRestartStartsThePulseAndACompletionStopsIt) {
    load(kSwordLevel);
    view->resetsLeft = -1;
    for (int restart = 1; restart <= 6; ++restart) {
        SCOPED_TRACE(restart);
        view->resetAction();
        // Expected from the fifth restart on, so the sixth must have a pulse too and not end the
        // one before it.
        EXPECT_EQ(button()->pulse != nullptr, restart >= 5);
        step(30);
    }
    // Both halves of the pulse, 0.18 s each.
    view->restartCount = 4;
    // Setting the count to 4 makes this the fifth restart again, which starts a new pulse at a
    // known moment for the timing below.
    view->resetAction();
    // At 60 frames a second 0.18 s is 10.8 frames, so 11 steps just complete a half: up to 1.1
    // first, then down to 0.99. The tolerance takes up the small overrun.
    step(11);
    EXPECT_NEAR(button()->button->scale(), 1.1f, 0.01f);
    step(11);
    EXPECT_NEAR(button()->button->scale(), 0.99f, 0.01f);
    // Moves on into the next swing, so that a pulse still running would visibly change the scale
    // after the level is complete.
    step(5);
    const float scale = button()->button->scale();
    view->allVictimsKilled = true;
    view->checkIfLevelIsComplete();
    EXPECT_FALSE(button()->pulse);
    step(5);
    // Stopping leaves the button at the scale it had at that moment; it isn't set back to 1.
    EXPECT_EQ(button()->button->scale(), scale);
    // A hidden button never pulses.
    view->showPowerUpButton = false;
    view->updateButtonVisibility();
    load(kSwordLevel);
    view->restartCount = 4;
    view->resetAction();
    EXPECT_FALSE(button()->pulse);
}

TEST_F(PowerUp, TheHelpPromptOpensTheStoreOnlyForAShownButton) {
    load(kSwordLevel);
    // The hidden button is tried first, because once a store is open the check for none could no
    // longer succeed.
    view->showPowerUpButton = false;
    view->updateButtonVisibility();
    view->showHelpPopup();
    EXPECT_FALSE(store());
    view->showPowerUpButton = true;
    view->updateButtonVisibility();
    view->showHelpPopup();
    EXPECT_TRUE(store());
}

TEST_F(PowerUp, TheButtonAndItsBadgeAsDrawn) {
    std::filesystem::create_directories(tempPath("PowerUps"));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("PowerUps/golden_katana_powerups_button.png"), 64, 64,
                                            Color4B(255, 190, 0, 255)));
    // At the screen's middle, so that the picture shows it whole.
    button()->setFrame(eng::Rect(0, 0, 60, 60));
    button()->setAnchorPoint(Vec2(0, 0));
    button()->setPosition(Vec2(120, 40));
    // One picture for each form of the badge: the plus icon, one digit and two digits.
    for (int count : {0, 4, 12}) {
        katana.count = count;
        button()->updateBadge();
        step();
        dumpFrame("power_up_button_" + std::to_string(count) + "");
    }
    // The button's middle shows the power-up's picture (gold), not the black background.
    const Color4B middle = pixel(170, 280);
    // The limits lie well below the file's 255 and 190, yet a black background would miss both.
    EXPECT_GT(middle.r, 150);
    EXPECT_GT(middle.g, 100);
}

}  // namespace

namespace {

using namespace stores_test;

// Runs whole throws by touch, starting from a stock of two stars, so that one spent star differs
// from both none spent and none left.
class GoldenStar : public LevelStoresOf<440, 570> {
  protected:
    void SetUp() override {
        LevelStoresOf::SetUp();
        view->showPowerUpButton = true;
        view->par = 2;
        view->updateButtonVisibility();
        star.count = 2;
    }
    void TearDown() override {
        // Empties the pool before the base class takes its fixture down, so objects waiting for
        // release go while the view is still there.
        eng::AutoreleasePool::current().drain();
        LevelStoresOf::TearDown();
    }
    // Taps one level point, converted to the view and then to the world as the dispatcher expects.
    // Press and release share that point, so there is no drag, and the throw comes with the
    // release.
    void throwAt(Vec2 level) {
        const Vec2 p = view->convertToWorldSpace(viewPoint(level));
        eng::EventDispatcher::instance()->touchBegan(p);
        eng::EventDispatcher::instance()->touchEnded(p);
    }
};

TEST_F(GoldenStar, AThrownGoldenStarIsSpentWithoutAStrokeAndTheOwnWeaponComesBack) {
    load(R"({"poly": [{"t": 0, "kis": true, "ce": [-150, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
    ASSERT_TRUE(view->hero);
    Weapon* own = view->hero->weapon.get();
    view->powerUpViewUse(view->powerUpView, PowerUpTypeGoldenShuriken);
    ASSERT_NE(view->hero->weapon.get(), own);
    throwAt(Vec2(100, 50));
    // The throw costs a star and not a stroke: the stock goes from 2 to 1, in memory and in
    // storage, and strokesUsed stays 0. The saved weapon is then handed back and cleared, which
    // makes the button usable again at once.
    EXPECT_EQ(view->projectiles.size(), 1u);
    EXPECT_EQ(view->strokesUsed, 0);
    EXPECT_EQ(star.count, 1);
    EXPECT_EQ(storedCount(PowerUpTypeGoldenShuriken), 1);
    EXPECT_EQ(view->hero->weapon.get(), own);
    EXPECT_FALSE(view->hero->savedWeapon);
    EXPECT_TRUE(view->powerUpViewCanBeUsed(view->powerUpView));
}

// Mend: with the hero's own body dead nothing is thrown and nothing is spent.
TEST_F(GoldenStar, WithTheHerosBodyDeadNothingIsThrownOrSpentButTheOwnWeaponComesBack) {
    load(R"({"poly": [{"t": 0, "kis": true, "sc": true, "ce": [-150, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
    ASSERT_TRUE(view->hero);
    ASSERT_TRUE(view->heroBody);
    Weapon* own = view->hero->weapon.get();
    view->powerUpViewUse(view->powerUpView, PowerUpTypeGoldenShuriken);
    const Vec2 p = view->convertToWorldSpace(viewPoint(Vec2(100, 50)));
    eng::EventDispatcher::instance()->touchBegan(p);
    // The body dies between press and release, so the touch begins as a normal throw and the
    // release has to notice the change.
    view->heroBody->setKilled(true);
    eng::EventDispatcher::instance()->touchEnded(p);
    EXPECT_TRUE(view->projectiles.empty());
    EXPECT_EQ(star.count, 2);
    // The golden star leaves the hand although the stock is still 2, so it can be armed again
    // later without loss.
    EXPECT_EQ(view->hero->weapon.get(), own);
    EXPECT_FALSE(view->hero->savedWeapon);
}

}  // namespace
