/*
 * Lays out the skip store card and carries out the ways to obtain a skip. The stock read during
 * layout decides whether the button spends a stored skip or starts a video. Paths that yield a
 * skip end in skipped, which records the cost, tells the delegate and hides the card; buying a
 * pack only raises the stock and leaves the delegate to show a new store. Spending changes the
 * player's record and persists it before anything is reported, and refund reverses it from the
 * recorded cost.
 */
#include "play/skip/SkipHintStoreView.h"

#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Label.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/elements/ColourBytes.h"
#include "play/skip/SkipHintStoreViewDelegate.h"
#include "play/stores/StoreCard.h"
#include "services/porting/QuarixSdk.h"
#include "services/porting/RewardedVideo.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"

#include <cmath>

namespace {

constexpr int kPackPrice = 1500;
constexpr int kPackSkips = 10;

// Null while no world exists; the callers test for it, and the layout then counts 0 skips.
UserDescriptor* playerRecord() {
    WorldManager* world = WorldManager::existingInstance();
    return world ? world->user : nullptr;
}

void persist(UserDescriptor* user) {
    if (WorldManager* world = WorldManager::existingInstance()) world->persistUserDescriptor(user);
}

// Quantities are signed: what the player pays is passed as a negative number.
void reportEconomy(const char* item, int quantity) {
    VaroManager::sharedInstance()->trackGameEconomyEvent("skip_level", "consumed", item, quantity, "", "", -1, -1,
                                                         -1);
}

// The skip icon in the accent colour, `side` points square.
eng::Sprite* skipIcon(float side, const eng::Color4F& colour) {
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    // The side is cut to whole units here, and the sprite's content size below is taken from these
    // same integers.
    image->width = static_cast<int>(side);
    image->height = static_cast<int>(side);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    Utils::UCGContextSetFillColorWithColor(context.get(), colour);
    Utils::UCGContextSetStrokeColorWithColor(context.get(), colour);
    ThemeManager::drawSkipIconInContext(context.get(), eng::Rect(0, 0, side, side));
    image->createTexture();
    if (!image->renderTarget) return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    if (!sprite) return nullptr;
    sprite->setFlippedY(true);
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setContentSize(eng::Size(static_cast<float>(image->width), static_cast<float>(image->height)));
    return sprite;
}

}  // namespace

SkipHintStoreView* SkipHintStoreView::create() {
    return eng::createAutoreleased<SkipHintStoreView>();
}

SkipHintStoreView::~SkipHintStoreView() {
    // The video callback captures this, so a request still waiting must be withdrawn before the
    // object goes.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

bool SkipHintStoreView::init() {
    if (!PopupView::init()) return false;
    createQuit();
    onTop = true;
    return true;
}

float SkipHintStoreView::layoutContent(float w) {
    ScreenManager* screen = ScreenManager::sharedInstance();
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    UserDescriptor* user = playerRecord();
    // This count is captured by the button's callback, so a card already laid out does not change
    // its action when the stock grows; that takes a new store.
    const int n = user ? user->skips : 0;
    const float q = quitSize();
    const float a = screen->convertFloatWithSmallScreenFactor(20.0f);
    const float bw = w - 0.6f * q;
    const StoreCard::Colours colours = StoreCard::coloursOf(theme);

    titleBar = TitleBarView::create();
    if (titleBar) {
        titleBar->addShopButton();
        titleBar->addCoins();
        titleBar->addTickets();
        // Hidden, yet still needed: the purchase actions shake its coins or tickets when the
        // player cannot pay.
        titleBar->setVisible(false);
        contentNode->addChild(titleBar);
    }

    const float iconSide = std::trunc(w / 4.0f);
    eng::Sprite* icon = skipIcon(iconSide, colours.accent);
    if (icon) {
        icon->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        contentNode->addChild(icon);
    }
    // The height of 0 leaves the label free to wrap to as many lines as the text needs; the
    // resulting height is measured below and enters the card's height.
    eng::Label* description = ApplicationUtils::createLabel(
        texts->getLocalizedStringUpperCase("skip.available.description", ""),
        SettingsManager::sharedInstance()->fontName, a, eng::Size(w - 2.0f * q, 0), eng::TextHAlignment::Center,
        eng::TextVAlignment::Top);
    float descriptionHeight = 0.0f;
    if (description) {
        const eng::Color4F& t = colours.menuText;
        description->setTextColor(
            eng::Color4B(colourByte(t.r), colourByte(t.g), colourByte(t.b), colourByte(t.a)));
        description->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        descriptionHeight = description->contentSize().height;
        contentNode->addChild(description);
    }
    const StoreCard::Button button =
        StoreCard::addButton(this, colours, bw, n, texts->getLocalizedStringUpperCase("skip.buy.singular", ""),
                             false, [this, n] {
                                 if (n > 0) {
                                     skipAction();
                                 } else {
                                     skipRewarded();
                                 }
                             });
    // Positions build upwards from the bottom edge. With w = 400, q = 40, a button 60 high and a
    // text 50 high, the icon stands at 96, the text at 220 and the card is 294 high.
    const float bh = button.height;
    if (button.button) button.button->setPosition(eng::Vec2(0.5f * w, 0.3f * q));
    if (icon) icon->setPosition(eng::Vec2(0.5f * w, 0.9f * q + bh));
    const float descriptionY = 1.5f * q + bh + w / 4.0f;
    if (description) description->setPosition(eng::Vec2(0.5f * w, descriptionY));
    const float height = descriptionY + descriptionHeight + 0.6f * q;
    // The bar is 1.15 q high and starts one such height above the card: at 340 for the card of 294
    // with q = 40.
    if (titleBar) titleBar->setFrame(eng::Rect(0, height + 1.15f * q, w, 1.15f * q));
    return height;
}

void SkipHintStoreView::willHide() {
    // A video answered once the card is closing skips nothing.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

void SkipHintStoreView::didHide() {
    // The delegate may drop its hold on the store during this call, so no member is used after it.
    if (storeDelegate) storeDelegate->skipHintStoreViewDidHide(this);
}

void SkipHintStoreView::skipped(Cost cost) {
    // The cost must be stored before the delegate is told, because SkipView copies lastSkipCost
    // inside that call.
    lastSkipCost = cost;
    if (storeDelegate) storeDelegate->skipHintStoreViewDidSkip(this);
    hide();
}

void SkipHintStoreView::skipAction() {
    UserDescriptor* user = playerRecord();
    if (!user) return;
    // The stock is not tested here: layoutContent picks this action only for a count above 0.
    user->skips -= 1;
    persist(user);
    skipped(Cost::StoredSkip);
}

void SkipHintStoreView::skipRewarded() {
    RewardedVideo::show(
        "skin_mfzs", nullptr,
        [this](bool rewarded) {
            if (!rewarded) return;
            VaroManager::sharedInstance()->trackEvent("RV skip");
            // A video takes nothing from the record, so the cost is None and a later refund
            // returns nothing.
            skipped(Cost::None);
        },
        this);
}

void SkipHintStoreView::skipPackAction() {
    UserDescriptor* user = playerRecord();
    // spendCoins is reached only with a record present; a missing record and a refused payment
    // both end in the shake, with nothing persisted or reported.
    if (!user || !user->spendCoins(kPackPrice)) {
        if (titleBar) titleBar->shakeCoins();
        return;
    }
    SoundManager::sharedInstance()->playIAP();
    user->addSkips(kPackSkips);
    // One persist after both changes stores the 1500 coins paid and the 10 skips gained together.
    persist(user);
    reportEconomy("cash", -kPackPrice);
    if (storeDelegate) storeDelegate->skipHintStoreViewDidGetSkips(this);
}

void SkipHintStoreView::skipTicketAction() {
    UserDescriptor* user = playerRecord();
    if (!user || !user->spendTickets(1)) {
        if (titleBar) titleBar->shakeTickets();
        return;
    }
    persist(user);
    reportEconomy("tickets", -1);
    skipped(Cost::Ticket);
}

void SkipHintStoreView::skip() {
    skipped(Cost::None);
}

// Static, so a skip can be returned after its store has gone. Past the None test only a stored
// skip or a ticket remains, which is why the else branch needs no test of its own.
void SkipHintStoreView::refund(Cost cost) {
    UserDescriptor* user = playerRecord();
    if (!user || cost == Cost::None) return;
    if (cost == Cost::StoredSkip) {
        user->skips += 1;
    } else {
        user->addTickets(1);
    }
    persist(user);
}
