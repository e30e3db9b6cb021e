/*
 * Runs one play of the capsule machine as a chain in which each stage starts the next: the button
 * spends and stores the ticket, the shake ends by starting the capsule's drop, and the drop ends
 * by drawing and granting the gift. Where a node needed for an animation is absent, the chain
 * skips ahead to the gift, so a spent ticket is still answered. The input block is taken after the
 * ticket is spent and given back once the gift is handled or the popup leaves the stage. The
 * layout builds the nodes these stages use and builds them once.
 */
#include "screens/gashapon/VendingMachineView.h"

#include "app/preview/ThemeView.h"
#include "core/drawing/UCGDrawing.h"
#include "core/metrics/ScreenManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/draw2d/Sprite.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/gifts/RandomGiftManager.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/common/CardParts.h"
#include "screens/common/ClosingTitleBar.h"
#include "screens/rewards/CharacterPopupView.h"
#include "screens/rewards/RewardPopupView.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"

namespace {

const char kMachinePicture[] = "Gashapon/gashapon.png";
const char kBallPicture[] = "Gashapon/gashapon_ball.png";

struct GiftRow {
    GiftType type;
    int amount;
    // A share relative to the other rows, not a percentage; leaving a row out of the draw raises
    // the chances of the rest.
    int weight;
};
// 500 coins 3 in 9 (the first gift also wins the draw's extra outcome), 100 coins, 2 tickets
// 1 in 9 each, a character 4 in 9.
constexpr GiftRow kGiftTable[] = {
    {GiftTypeCoins, 500, 2},
    {GiftTypeCoins, 100, 1},
    {GiftTypeTickets, 2, 1},
    {GiftTypeRandomCharacter, 1, 4},
};

// Along x, then the same steps mirrored: -x, +2x, -2x, +2x, -2x, +2x, -x (0.3 s in all).
eng::FiniteTimeAction* shake(float x, std::function<void()> done) {
    // The steps must add up to zero. For x = 10 the offset runs -10, 10, -10, 10, -10, 10 and back
    // to 0.
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::MoveBy::create(0.025f, eng::Vec2(-x, 0)));
    // The number of swings has to be odd: after five the node stands at +x, which the closing -x
    // step brings home. An even number would leave it 2x off.
    for (int i = 0; i < 5; ++i) steps.push_back(eng::MoveBy::create(0.05f, eng::Vec2(i % 2 == 0 ? 2 * x : -2 * x, 0)));
    steps.push_back(eng::MoveBy::create(0.025f, eng::Vec2(-x, 0)));
    steps.push_back(eng::CallFunc::create(std::move(done)));
    return eng::Sequence::create(steps);
}

}  // namespace

VendingMachineView* VendingMachineView::create() {
    return eng::createAutoreleased<VendingMachineView>();
}

bool VendingMachineView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    titleBar = addClosingTitleBar(this, this, true);
    if (!titleBar) return false;
    // The table's order is kept, because the first gift has the extra outcome. Shared ownership
    // lets a reward popup hold a record after the machine is gone.
    for (const GiftRow& row : kGiftTable)
        gifts.emplace_back(RandomGiftDescriptor::gift(row.type, 0, row.amount, row.weight, ""));
    return true;
}

void VendingMachineView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
}

void VendingMachineView::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    const float barHeight = TitleBarView::barHeight();
    // The bar is framed on each call, before the check that stops the rest from being built twice.
    titleBar->setFrame(eng::Rect(0, H, W, barHeight));
    // Built once: the screen keeps its size.
    if (machinePanel) return;

    ScreenManager* screen = ScreenManager::sharedInstance();
    // The panel's top edge, 5% of the screen's height below the bar: with H = 1000 and a bar of
    // 100 it lies at y = 850. The panel hangs down from there and the play button sits g below its
    // lower edge.
    const float y0 = 0.95f * H - barHeight;
    const float g = screen->convertFloat(10, 1);
    const float m = W * screen->selectFloat(0.5f, 0.7f);
    const float panelHeight = 1.6f * m;

    machinePanel = MaskedView::create();
    if (!machinePanel) return;
    machinePanel->round(eng::Rect((W - m) / 2, y0, m, panelHeight), screen->convertFloat(16, 1),
                        MaskedView::AllCorners);
    contentNode->addChild(machinePanel);
    eng::Node* inside = machinePanel->getMaskedNode();

    float ground = 0;
    scenery = ThemeView::create();
    if (scenery) {
        scenery->setContentSize(eng::Size(m, panelHeight));
        scenery->setAnchorPoint(eng::Vec2(0, 0));
        scenery->setPosition(eng::Vec2(0, 0));
        scenery->scale = 1.25f;
        scenery->bottomInset = 0.1f * panelHeight;
        inside->addChild(scenery);
        // The size, scale and inset are set first, and `groundLine` is read only after this call.
        scenery->updateForTheme(theme);
        ground = scenery->groundLine;
    } else {
        // Uses the same scale and inset as the scenery above, so the machine stands at the same
        // height without it. Change both places together.
        ground = ThemeView::geometryFor(m, panelHeight, 1.25f, 0.1f * panelHeight).groundLine;
    }

    // The machine stands on the scenery's ground: b is its bottom edge in the panel.
    const float b = panelHeight - ground;
    machine = eng::Sprite::create(kMachinePicture);
    machine->setContentSize(eng::Size(m, m));
    machine->setAnchorPoint(eng::Vec2(0, 0));
    machine->setPosition(eng::Vec2(0, b));
    // Order 10 draws the machine over the capsules, which are added without an order, and under
    // the chute at 20.
    inside->addChild(machine, 10);

    // The glass over the upper half of the machine; five capsules fill its width.
    const float glassWidth = 0.44f * m, glassHeight = 0.5f * m;
    const eng::Vec2 glassOrigin((m - glassWidth) / 2, b + 0.5f * m);
    balls = eng::Node::create();
    balls->setContentSize(eng::Size(glassWidth, glassHeight));
    balls->setAnchorPoint(eng::Vec2(0, 0));
    balls->setPosition(glassOrigin);
    inside->addChild(balls);
    const float c = 0.2f * glassWidth;
    // Rows of five and four alternate, the four sitting over the gaps between the five, which
    // makes 18. Rows are 0.9 c apart, so they overlap slightly. With c = 8.8 the stack is 3.7 c,
    // about 32.6 high, and stays within a glass of 50.
    for (int row = 0; row < 4; ++row) {
        const float y = c / 2 + 0.9f * c * static_cast<float>(row);
        if (row % 2 == 0) {
            for (int k = 0; k < 5; ++k) addBall((0.5f + static_cast<float>(k)) * c, y, c);
        } else {
            for (int k = 1; k <= 4; ++k) addBall(static_cast<float>(k) * c, y, c);
        }
    }

    if (ForwardRefPtr<Utils::UCGContext> glass = Utils::UIGraphicsGetCurrentContext(inside)) {
        Utils::UCGContext* context = glass.get();
        Utils::UCGContextSetFillColorWithColor(context, eng::Color4F(1, 1, 1, 0.25f));
        Utils::UCGContextFillRect(context, eng::Rect(glassOrigin.x, glassOrigin.y, glassWidth, glassHeight));
        Utils::UCGContextSetFillColorWithColor(context, eng::Color4F(1, 1, 1, 0.7f));
        const float x0 = glassOrigin.x, yt = glassOrigin.y + glassHeight, G = glassWidth;
        // Two slanted streaks of light, each running from the top edge to the left edge at 45
        // degrees. The pairs are fractions of the glass's width: for G = 44 the first spans 11 to
        // 19.8 along the top and the same distances down the side. The furthest point, 28.6 down,
        // is still inside the glass.
        for (const auto& band : {std::pair<float, float>(0.25f, 0.45f), std::pair<float, float>(0.55f, 0.65f)}) {
            Utils::UCGContextBeginPath(context);
            Utils::UCGContextMoveToPoint(context, x0 + band.first * G, yt);
            Utils::UCGContextAddLineToPoint(context, x0 + band.second * G, yt);
            Utils::UCGContextAddLineToPoint(context, x0, yt - band.second * G);
            Utils::UCGContextAddLineToPoint(context, x0, yt - band.first * G);
            Utils::UCGContextClosePath(context);
            Utils::UCGContextFillPath(context);
        }
    }

    // The chute spans 0.125 m to 0.285 m above the machine's bottom edge; the capsule waits just
    // above its opening, out of sight.
    chute = MaskedView::create();
    if (chute) {
        // The frame is given by its top edge, so its height of 0.16 m reaches down to the chute's
        // lower end.
        chute->rect(eng::Rect(0.42f * m, b + 0.285f * m, 0.16f * m, 0.16f * m));
        inside->addChild(chute, 20);
        droppingBall = eng::Sprite::create(kBallPicture);
        droppingBall->setContentSize(eng::Size(c, c));
        droppingBall->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The centre is half a capsule above the clip's top edge, so the mask hides it whole until
        // it falls.
        droppingBall->setPosition(eng::Vec2(0.08f * m, 0.16f * m + c / 2));
        droppingBall->setRotation(180);
        droppingBall->setVisible(false);
        chute->getMaskedNode()->addChild(droppingBall);
    }

    const float F = screen->convertFloatWithSmallScreenFactor(35);
    playButton = CountMaskedButtonWithBackground::create();
    if (!playButton) return;
    playButton->setPrice(ElementViewTypeTicket, 1, CardParts::kNumberFont, F);
    const eng::Color4F text = theme ? theme->buttonColor : eng::Color4F(1, 1, 1, 1);
    const eng::Color4F back = theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1);
    playButton->setColors(text);
    playButton->setBackgroundColors(back, ThemeManager::sharedInstance()->yellowColor);
    playButton->prepareForWidth(-1);
    playButton->cornerRadius = 0.3f * F;
    // The width comes from the button's own content, so the price and `prepareForWidth` have to
    // come first. F also sets the proportions: at F = 40 the button gets 24 of extra width, a
    // height of 60 and corners of 12.
    const float width = playButton->requiredWidth() + 0.6f * F;
    playButton->setFrame(eng::Rect((W - width) / 2, y0 - panelHeight - g, width, 1.5f * F));
    playButton->clickCallback = [this](eng::Ref* sender) { OnPlayButtonClicked(sender); };
    contentNode->addChild(playButton);
}

void VendingMachineView::onExit() {
    // Off the stage the play's actions stand still: the block must not outlive them.
    playBlock_.set(false);
    PopupView::onExit();
}

void VendingMachineView::titleBarViewRightButtonAction(TitleBarView* bar) {
    (void)bar;
    hide();
}

void VendingMachineView::addBall(float x, float y, float size) {
    if (!balls) return;
    eng::Sprite* ball = eng::Sprite::create(kBallPicture);
    ball->setContentSize(eng::Size(size, size));
    ball->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ball->setPosition(eng::Vec2(x, y));
    // Turns in steps of 3.6 degrees: a draw of 25 gives 90, and the highest, 99, gives 356.4.
    ball->setRotation(static_cast<float>(eng::SharedRandom::intInRange(0, 99)) / 100.0f * 360.0f);
    balls->addChild(ball);
}

void VendingMachineView::OnPlayButtonClicked(eng::Ref* sender) {
    (void)sender;
    WorldManager* world = WorldManager::sharedInstance();
    UserDescriptor* user = world ? world->user : nullptr;
    // `spendTickets` is both the test and the payment. When it refuses, the play ends before
    // anything is reported, stored or blocked.
    if (!user || !user->spendTickets(1)) {
        titleBar->shakeTickets();
        return;
    }
    VaroManager::sharedInstance()->trackGameEconomyEvent("random_gift", "consumed", "tickets", -1, "", "", -1, -1,
                                                         -1);
    // Stored before the animation starts, so the payment does not depend on the play reaching its
    // end.
    world->persistUserDescriptor(user);
    playBlock_.set(true);
    if (!machine || !balls) {
        // Nothing to animate: the gift comes at once.
        getNewCharacter();
        return;
    }
    const float x = 0.05f * machine->contentSize().width;
    // The resting places are kept so that the end of each shake can set them exactly, instead of
    // relying on the relative moves to cancel out.
    machineStart_ = machine->position();
    ballsStart_ = balls->position();
    // Only the machine's shake carries the play on. The capsules move the opposite way for the
    // same 0.3 s, and their callback just puts them back; continuing from both would grant two
    // gifts.
    machine->runAction(shake(x, [this] {
        machine->setPosition(machineStart_);
        animateNewBall();
    }));
    balls->runAction(shake(-x, [this] { balls->setPosition(ballsStart_); }));
}

void VendingMachineView::animateNewBall() {
    if (!droppingBall || !chute) {
        getNewCharacter();
        return;
    }
    // Copied into the closing callback, because the moves are relative and the next play must
    // start above the opening again.
    const eng::Vec2 start = droppingBall->position();
    droppingBall->setVisible(true);
    const float h = chute->contentSize().height;
    // A fall of the chute's height, a bounce of half of it and a short rest, 0.23 s in all. For m
    // = 100 and c = 8.8 the centre goes from 20.4 to 4.4, up to 12.4 and back to 4.4, where the
    // capsule rests on the chute's lower edge.
    droppingBall->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.1f, eng::Vec2(0, -h)), eng::MoveBy::create(0.05f, eng::Vec2(0, 0.5f * h)),
         eng::MoveBy::create(0.03f, eng::Vec2(0, -0.5f * h)), eng::DelayTime::create(0.05f),
         eng::CallFunc::create([this, start] {
             droppingBall->setVisible(false);
             droppingBall->setPosition(start);
             getNewCharacter();
         })}));
}

std::vector<RandomGiftDescriptor*> VendingMachineView::drawableGifts() const {
    WorldManager* world = WorldManager::sharedInstance();
    // Counts characters whether or not the player has them, so the character draw stays in after
    // the last one is unlocked; `grantCharacter` then repeats one.
    const bool characters = world && !world->gashaponCharacters(false).empty();
    std::vector<RandomGiftDescriptor*> list;
    for (const auto& gift : gifts) {
        // Without this row the weights left are 2, 1 and 1. With the extra outcome that makes 3 in
        // 5 for the 500 coins and 1 in 5 for each of the others.
        if (gift->giftType == GiftTypeRandomCharacter && !characters) continue;
        // Plain pointers into `gifts`, valid while that list keeps its records.
        list.push_back(gift.get());
    }
    if (!characters)
        eng::log("VendingMachineView: the catalogue holds no gashapon character; the draw is over coins and tickets");
    return list;
}

void VendingMachineView::getNewCharacter() {
    // The last stage of a play, for coins and tickets as well as characters. A null draw grants
    // nothing but still reaches the end, where the block is released.
    RandomGiftDescriptor* drawn = RandomGiftManager::randomGift(drawableGifts());
    if (drawn && drawn->giftType == GiftTypeRandomCharacter) {
        grantCharacter();
    } else if (drawn) {
        // The draw returns a plain pointer; the owning entry is looked up so that the popup shares
        // the record and does not depend on the machine's life.
        std::shared_ptr<RandomGiftDescriptor> shared;
        for (const auto& gift : gifts)
            if (gift.get() == drawn) shared = gift;
        // Claimed before the popup is made, so the gift is granted even if no popup can be shown.
        shared->claim(false);
        if (RewardPopupView* popup = RewardPopupView::create()) {
            popup->gift = shared;
            popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
            popup->show(nullptr);
        }
    }
    // No branch above returns early, so the block is given back whatever was drawn.
    playBlock_.set(false);
}

void VendingMachineView::grantCharacter() {
    SoundManager::sharedInstance()->playIAP();
    WorldManager* world = WorldManager::sharedInstance();
    const std::vector<CharacterDescriptor*> all = world->gashaponCharacters(false);
    // Characters still locked are preferred. With two of five locked, the pick is between those
    // two; with none locked, it is among all five and the player gets a repeat.
    const std::vector<CharacterDescriptor*> closed = lockedCharacter(all);
    const std::vector<CharacterDescriptor*>& pool = closed.empty() ? all : closed;
    if (pool.empty()) return;
    // The upper bound is the last index, and the empty pool was turned away above, so the range
    // holds at least one value.
    CharacterDescriptor* character = pool[eng::SharedRandom::intInRange(0, static_cast<int>(pool.size()) - 1)];
    // Taken from the list made before the unlock below, so it still tells a first unlock from a
    // repeat.
    const bool isNew = !closed.empty();
    if (CharacterPopupView* popup = CharacterPopupView::create()) {
        popup->character = character;
        popup->markedNew = isNew;
        popup->setTheme(theme);
        popup->show(nullptr);
    }
    if (isNew) VaroManager::sharedInstance()->trackEvent("UNLOCK_CHARACTER", character->eventDictionary());
    // Outside the popup's branch, so the character is unlocked even when no popup could be made.
    // It is also called for a repeat, while the event above is sent only for a new one.
    world->unlockCharacter(character);
}

// A character without a lock counts as open, and null entries are dropped.
std::vector<CharacterDescriptor*> VendingMachineView::unlockedCharacter(const std::vector<CharacterDescriptor*>& list) {
    std::vector<CharacterDescriptor*> found;
    for (CharacterDescriptor* character : list)
        if (character && (!character->lock || character->lock->unLocked())) found.push_back(character);
    return found;
}

// Needs a lock that reports itself closed, so characters without one never enter the preferred
// pool of `grantCharacter`. An empty result there means a repeat.
std::vector<CharacterDescriptor*> VendingMachineView::lockedCharacter(const std::vector<CharacterDescriptor*>& list) {
    std::vector<CharacterDescriptor*> found;
    for (CharacterDescriptor* character : list)
        if (character && character->lock && character->lock->locked()) found.push_back(character);
    return found;
}
