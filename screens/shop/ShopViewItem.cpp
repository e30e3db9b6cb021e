/*
 * Shows one shop card, either a bundle or a coin and ticket pack, and handles its button. The
 * owner fills in the fields first; setFrame then builds the children from them, so later changes
 * to those fields do not rebuild the card. A video button asks for a rewarded video and credits
 * the card's coins and tickets when it is rewarded, while a price button only logs that no store
 * exists. A pending video request is tied to the card's address and is withdrawn when the card
 * leaves the stage or is destroyed.
 */
#include "screens/shop/ShopViewItem.h"

#include "app/home/MainScreenScene.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/input/InteractionsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/records/UserDescriptor.h"
#include "model/shop/BundleDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/common/CardParts.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

#include <algorithm>
#include <cmath>

namespace {

// Two parents share these orders. Inside the mask the background lies lowest, then the picture,
// then the stripes and figure at the default order, then the title. The button and the bought
// overlay are children of the card itself, above the mask and the counts.
constexpr int kButtonZOrder = 10;
constexpr int kTitleZOrder = 10;
constexpr int kBackgroundZOrder = -10;
constexpr int kPictureZOrder = -9;

const eng::Color4F kWhite(1, 1, 1, 1);
const eng::Color4F kBlack(0, 0, 0, 1);

ElementCountView* makeCount(ElementViewType type, int amount, bool reward, float fontSize) {
    ElementCountView* count = ElementCountView::create();
    if (!count) return nullptr;
    count->setType(type);
    count->setTextColor(kWhite);
    count->setFont(CardParts::kNumberFont, fontSize);
    // Packs show their amounts as rewards, bundles as plain counts. The update comes after type,
    // font and amount, and the layout measures the count only once it is done.
    if (reward) count->setCountReward(amount);
    else count->setCountSimple(amount);
    count->update();
    return count;
}

// One economy report of the card's crediting.
void report(const std::string& source, const char* item, int quantity) {
    VaroManager* publisher = VaroManager::sharedInstance();
    if (!publisher) return;
    // An empty source marks something earned by video; any other source is reported as a purchase
    // under its own name.
    const bool video = source.empty();
    publisher->trackGameEconomyEvent(video ? "incentive_video" : source, video ? "earned" : "purchase", item,
                                     quantity, "", "", -1, -1, -1);
}

}  // namespace

ShopViewItem* ShopViewItem::create() {
    return eng::createAutoreleased<ShopViewItem>();
}

ShopViewItem::~ShopViewItem() {
    // Covers a card destroyed without having left the stage through onExit. The video callback
    // holds a plain pointer to the card, so no request may outlive it.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

bool ShopViewItem::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ShopViewItem::onExit() {
    // Off the stage the shop is hiding or gone: a late video answer must not reach the card.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
    eng::Widget::onExit();
}

// Builds the whole card and adds new children each time, so it is to be called once, after the
// fields are set.
void ShopViewItem::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // The anchor is the top-left corner, so the frame's origin is that corner and the card extends
    // downwards from it.
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float W = frame.size.width, H = frame.size.height;

    mask = MaskedView::create();
    // The background, the picture and the bundle's drawing all live inside the mask, so without
    // one the card stays empty.
    if (!mask) return;
    mask->round(getInvertedBounds(), cornerRadius, MaskedView::AllCorners);
    addChild(mask);
    if (BackgroundColorView* background = BackgroundColorView::create()) {
        background->fillColor = cardColor;
        mask->getMaskedNode()->addChild(background, kBackgroundZOrder);
        background->setFrame(getInvertedBounds());
    }

    // The button strip across the bottom, m above the bottom edge.
    const float e = 0.25f * H, m = 0.1f * e;
    // The y given is the strip's top edge. A card of 220 × 200 has e = 50 and m = 5, so the strip
    // is 210 wide and covers y 5 to 55.
    const eng::Rect strip(m, e + m, W - 2 * m, e);
    const float stripTop = e + m;

    if (bundle) {
        // Copied into the card's own fields, so that the counts below and applyReward work from
        // the same amounts for bundles and packs.
        coins = bundle->coins;
        tickets = bundle->tickets;
    }
    const float countSize = bundle ? 0.1375f * H : 0.12f * H;
    // An amount of 0 leaves its count null, and the loops over both counts skip it. They are
    // created before the two layout methods, which measure them.
    if (coins > 0) coinCount = makeCount(ElementViewTypeCoins, coins, !bundle, countSize);
    if (tickets > 0) ticketCount = makeCount(ElementViewTypeTickets, tickets, !bundle, countSize);
    for (ElementCountView* count : {coinCount, ticketCount})
        if (count) addChild(count);
    if (bundle) layoutBundle(W, H, stripTop);
    else layoutPackCounts(W, H);

    const float buttonRadius = 0.8f * cornerRadius;
    // Either kind of button ends up in this pointer, so the shared styling and frame below are
    // written once.
    MaskedButtonWithBackground* button = nullptr;
    if (video) {
        videoButton = IconSpriteMaskedButtonWithBackground::create();
        if (videoButton) {
            videoButton->setType(IconSprite::IconViewTypeMovie, 0.6f);
            videoButton->clickCallback = [this](eng::Ref*) { videoPurchase(); };
        }
        button = videoButton;
    } else {
        priceButton = TextMaskedButtonWithBackground::create();
        if (priceButton) priceButton->clickCallback = [this](eng::Ref*) { purchase(); };
        button = priceButton;
    }
    if (button) {
        button->cornerRadius = buttonRadius;
        button->setColors(kWhite);
        button->setBackgroundColors(kBlack, ThemeManager::sharedInstance()->yellowColor);
        addChild(button, kButtonZOrder);
        button->setFrame(strip);
    }

    if (bundle) {
        boughtOverlay = BackgroundColorView::create();
        if (boughtOverlay) {
            boughtOverlay->fillColor = kBlack;
            boughtOverlay->cornerRadius = buttonRadius;
            addChild(boughtOverlay, kButtonZOrder);
            // The overlay takes the same strip as the price button; updatePrice shows one and
            // hides the other.
            boughtOverlay->setFrame(strip);
            if (eng::Sprite* tick = IconSprite::iconWithType(IconSprite::IconViewTypeTick)) {
                IconSprite::updateSpriteColor(kWhite, tick);
                tick->setContentSize(eng::Size(0.65f * e, 0.65f * e));
                tick->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                tick->setPosition(eng::Vec2(strip.size.width / 2, strip.size.height / 2));
                boughtOverlay->addChild(tick);
            }
        }
    }

    if (!pictureName.empty()) {
        // Between the strip's top and the count row's lower edge, covering the card behind both.
        const float f = (stripTop + 0.8f * H) / 2 + 0.012f * H;
        const float d = f - H / 2;
        // The square must reach the card edge farther from its centre, which lies d off the card's
        // middle. For 220 × 200, f = (55 + 160) / 2 + 2.4 = 109.9 and d = 9.9, so the height needs
        // 219.8 and the width of 220 decides.
        const float side = std::max(W, H + 2 * std::fabs(d));
        eng::Sprite* sprite = eng::Sprite::create(pictureName);
        if (!sprite) {
            eng::log("ShopViewItem: no picture \"%s\"", pictureName.c_str());
            // A picture that fails to load is replaced by a blank sprite, so the card still has
            // its other parts.
            sprite = eng::Sprite::create();
        }
        if (sprite) {
            sprite->setContentSize(eng::Size(side, side));
            sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            sprite->setPosition(eng::Vec2(W / 2, f));
            mask->getMaskedNode()->addChild(sprite, kPictureZOrder);
            picture = sprite;
        }
    }

    // Sets the first state of button and overlay, after both have been created.
    if (bundle && !video) updatePrice();
}

// Centres the counts as one group in the top fifth of the card. With W = 220, H = 200 and widths
// of 60 and 40 the gap is 10, the total 110, and the counts start at x = 55 and 125.
void ShopViewItem::layoutPackCounts(float W, float H) {
    const float rowHeight = 0.2f * H, gap = 0.05f * H;
    float total = 0;
    int shown = 0;
    for (ElementCountView* count : {coinCount, ticketCount}) {
        if (!count) continue;
        total += count->minimumSize().width;
        ++shown;
    }
    // The gap belongs to the total only when there are two counts; otherwise a single one would
    // sit off centre.
    if (shown == 2) total += gap;
    float x = (W - total) / 2;
    for (ElementCountView* count : {coinCount, ticketCount}) {
        if (!count) continue;
        const float w = count->minimumSize().width;
        count->setFrame(eng::Rect(x, H, w, rowHeight));
        x += w + gap;
    }
}

// Draws the striped backdrop and the title, then a centred group of figure, plus sign and counts
// between the title and the button strip. It needs the mask and the counts to exist already.
void ShopViewItem::layoutBundle(float W, float H, float stripTop) {
    eng::Node* masked = mask->getMaskedNode();
    if (Utils::UCGContext* stripes = Utils::UCGContext::createWithParent(masked)) {
        Utils::UCGContextSetFillColorWithColor(stripes, eng::Color4F(1, 1, 1, 0.25f));
        // The stripes start 0.28W left of the card and repeat every 0.12W, about 1.56 / 0.12 = 13
        // of them. Each is 0.06W wide and shifted by 0.28W over the card's height, so the early
        // start fills the corner; the mask cuts off what sticks out.
        const int n = static_cast<int>(std::ceil((W + 0.56f * W) / (0.12f * W)));
        for (int i = 0; i < n; ++i) {
            const float x0 = -0.28f * W + 0.12f * W * static_cast<float>(i);
            Utils::UCGContextBeginPath(stripes);
            Utils::UCGContextMoveToPoint(stripes, x0, 0);
            Utils::UCGContextAddLineToPoint(stripes, x0 + 0.06f * W, 0);
            Utils::UCGContextAddLineToPoint(stripes, x0 + 0.34f * W, H);
            Utils::UCGContextAddLineToPoint(stripes, x0 + 0.28f * W, H);
            Utils::UCGContextClosePath(stripes);
            Utils::UCGContextFillPath(stripes);
        }
    }

    const float T = 0.1375f * H;
    // Starts as the title's centre line and drops by half the label's height once there is a
    // label: with H = 200 and a label 30 high it goes from 175 to 160.
    float titleBottom = H - 0.125f * H;
    if (eng::Label* title = ApplicationUtils::createLabel(bundle->name, SettingsManager::sharedInstance()->boldFontName,
                                                          T, eng::Size(0, 0), eng::TextHAlignment::Center,
                                                          eng::TextVAlignment::Center)) {
        title->setTextColor(eng::Color4B(255, 255, 255, 255));
        title->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * T), 0);
        title->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        title->setPosition(eng::Vec2(W / 2, H - 0.125f * H));
        masked->addChild(title, kTitleZOrder);
        titleBottom -= title->contentSize().height / 2;
    }

    float wmax = 0;
    for (ElementCountView* count : {coinCount, ticketCount})
        if (count) wmax = std::max(wmax, count->minimumSize().width);
    // The group is a 0.2W figure column, a 0.1W plus and the wider count. W = 320 and wmax = 64
    // give left = (320 - 64 - 96) / 2 = 80, so the counts start at 176 and end at 240, 80 from the
    // right edge.
    const float left = (W - wmax - 0.3f * W) / 2;
    // The group's centre line, midway between strip and title and raised slightly by 0.05T.
    const float c = (stripTop + titleBottom + 0.1f * T) / 2;

    // An unknown character type leaves the figure out, but its column keeps its width.
    if (CharacterTheme* character = ThemeManager::sharedInstance()->characterForType(bundle->characterType)) {
        if (Utils::UCGContext* figure = Utils::UCGContext::createWithParent(masked)) {
            // The size goes into the theme object, so it is set before the sprites are loaded and
            // before `height` is read for the corner. 0.45 of the value passed equals the 0.2W
            // column.
            character->updateSizes(0.2f * W / 0.45f);
            character->loadSprites();
            // The column's top-left corner, measured down from the card's top.
            character->drawStandingInContext(figure, eng::Vec2(left, H - (c + character->height / 2)), false,
                                             false, "");
        }
    }

    const float L = 0.1f * W;
    const float plusX = left + 0.2f * W + L / 2;
    if (Utils::UCGContext* plus = Utils::UCGContext::createWithParent(masked)) {
        Utils::UCGContextSetFillColorWithColor(plus, kBlack);
        // Two thin bars crossing at (plusX, c), each 0.7L long and 0.1L thick.
        Utils::UCGContextFillRect(plus, eng::Rect(plusX - 0.35f * L, c - 0.05f * L, 0.7f * L, 0.1f * L));
        Utils::UCGContextFillRect(plus, eng::Rect(plusX - 0.05f * L, c - 0.35f * L, 0.1f * L, 0.7f * L));
    }

    const float countX = left + 0.3f * W;
    if (coinCount) {
        const eng::Size size = coinCount->minimumSize();
        // A frame hangs down from its y, so the coins end at the centre line and the tickets below
        // start there. Each keeps its half even when the other is missing.
        coinCount->setFrame(eng::Rect(countX, c + size.height, size.width, size.height));
    }
    if (ticketCount) {
        const eng::Size size = ticketCount->minimumSize();
        ticketCount->setFrame(eng::Rect(countX, c, size.width, size.height));
    }
}

void ShopViewItem::updatePrice() {
    // Packs have no bought state, so their button is left visible. For a bundle the state is read
    // afresh on each call, so the method has to be called again when ownership changes.
    if (video || !bundle) return;
    const bool bought = bundle->purchased();
    if (boughtOverlay) boughtOverlay->setVisible(bought);
    if (priceButton) priceButton->setVisible(!bought);
}

void ShopViewItem::purchase() {
    InteractionsManager* input = InteractionsManager::sharedInstance();
    input->beginIgnoringInteractionEvents();
    // A store would lower the block when its purchase completes; there is none on this platform.
    eng::log("ShopViewItem: no store is available; nothing is bought");
    // Every way out of this method must pass this call, or the block raised above would stay on.
    input->endIgnoringInteractionEvents();
}

void ShopViewItem::videoPurchase() {
    // The card goes along as the last argument, the same pointer that onExit and the destructor
    // withdraw by. Only a rewarded answer credits anything.
    MainScreenScene::showRewardedInterstitial(
        "skin_mfzs", [](bool) {},
        [this](bool rewarded) {
            if (rewarded) applyReward("");
        },
        "", 0, nullptr, this);
}

void ShopViewItem::applyReward(const std::string& source) {
    WorldManager* world = WorldManager::sharedInstance();
    UserDescriptor* user = world->user;
    // Without a user nothing is credited and nothing is reported.
    if (!user) return;
    // Amounts of 0 are neither added nor reported, so a card with tickets alone sends one report.
    if (coins > 0) {
        user->addCoins(coins);
        report(source, "cash", coins);
    }
    if (tickets > 0) {
        user->addTickets(tickets);
        report(source, "tickets", tickets);
    }
    // Saved once, after both amounts have been added, so the stored record holds the two together.
    world->persistUserDescriptor(user);
}
