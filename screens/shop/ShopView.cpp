/*
 * Builds a full-screen shop: a header, two sideways scrolling rows of cards and a restore button
 * under them. The header is made at initialisation and placed again on each layout, while the rows
 * are built by the first layout only and keep that size. Each card is created empty, given its
 * contents through its fields and then framed; framing is what builds the card, so it comes last.
 * Closing arrives through the title bar, whose delegate is the popup.
 */
#include "screens/shop/ShopView.h"

#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "engine/ui/ScrollView.h"
#include "model/shop/BundleDescriptor.h"
#include "model/shop/BundleManager.h"
#include "screens/shop/ShopViewItem.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>

namespace {

// `top` is the middle of the row's upper edge in the parent's coordinates. The result is null when
// the row cannot be created, and the layout then leaves that row's cards out.
eng::ScrollView* makeRow(eng::Node* parent, float W, float R, const eng::Vec2& top) {
    eng::ScrollView* row = eng::ScrollView::create();
    if (!row) return nullptr;
    row->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    row->setTouchEnabled(true);
    row->setBounceEnabled(true);
    row->setScrollBarEnabled(false);
    row->setInertiaScrollEnabled(true);
    row->setContentSize(eng::Size(W, R));
    row->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    row->setPosition(top);
    parent->addChild(row);
    return row;
}

ShopViewItem* addCard(eng::ScrollView* row, float R) {
    ShopViewItem* card = ShopViewItem::create();
    if (!card) return nullptr;
    // The radius has to be there before setFrame, which rounds the card's mask and derives the
    // button's radius from it. The caller sets the remaining fields and the frame.
    card->cornerRadius = 0.15f * R;
    row->addChild(card);
    return card;
}

}  // namespace

const std::vector<ShopView::Pack>& ShopView::packs() {
    // Built on the first call and shared afterwards. layoutFullScreen makes one card per entry in
    // this order, so the order here is the order on screen.
    static const std::vector<Pack> list = {
        {"fistful", "Shop/shop_coin_pile.png", 8000, 7},
        {"bag", "Shop/shop_coin_bag.png", 18000, 15},
        {"briefcase", "Shop/shop_coin_suitcase.png", 40000, 40},
        {"vault", "Shop/shop_coin_safe.png", 100000, 100},
    };
    return list;
}

const char* ShopView::bundleColour(size_t position) {
    static const char* const colours[] = {"", "1bc7f7", "2ad832", "eed60a", "f7ac1b"};
    // The division gives the number of table entries, 5, so positions 0 to 4 are read from the
    // table and 5 onwards are not.
    return position < sizeof colours / sizeof colours[0] ? colours[position] : "";
}

float ShopView::rowHeight(float available) {
    // Two rows, their gaps and the restore button share the height, so a row gets at most 1/3.5 of
    // what the bottom padding leaves: 740 available with a padding of 40 gives 700 / 3.5 = 200.
    // The converted 128 caps it on tall screens.
    return std::min(ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(128),
                    (available - ViewUtils::completeBottomPadding()) / 3.5f);
}

ShopView* ShopView::create() {
    return eng::createAutoreleased<ShopView>();
}

bool ShopView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    onTop = true;
    header = HeaderBarView::create();
    // A popup without a header fails to initialise, which is why layoutFullScreen can use the
    // header untested.
    if (!header) return false;
    header->updateTitle(LocalizationManager::sharedInstance()->getLocalizedString("shop.title"));
    header->titleBar->delegate = this;
    contentNode->addChild(header);
    header->titleBar->addClosingControls(false, true);
    return true;
}

void ShopView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
    // A null theme leaves the header's colour as it was.
    if (header && newTheme) header->setTextColor(newTheme->menuTextColor);
}

void ShopView::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    header->layout(W);
    header->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    header->setPosition(eng::Vec2(W / 2, H));
    // Built once: the rows keep their cards for the popup's life.
    if (rows) return;
    // The height left under the header, read only after the header has been laid out for this
    // width.
    const float A = H - header->contentSize().height;

    ScreenManager* screen = ScreenManager::sharedInstance();
    const float R = rowHeight(A);
    const float S = screen->convertFloat(10, 1);

    rows = eng::Node::create();
    rows->setContentSize(eng::Size(W, A));
    rows->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    // The node hangs from the header's lower edge down to 0, so heights inside it equal those of
    // the content container.
    rows->setPosition(eng::Vec2(W / 2, A));
    contentNode->addChild(rows);

    bundleRow = makeRow(rows, W, R, eng::Vec2(W / 2, A));
    // With A = 700, R = 200 and S = 10 the bundles cover y 700 to 500, the packs 490 to 290, and
    // the restore button starts at 280.
    packRow = makeRow(rows, W, R, eng::Vec2(W / 2, A - (R + S)));

    const float F = screen->convertFloatWithSmallScreenFactor(18), P = 0.35f * F;
    restoreButton = TextMaskedButtonWithBackground::create();
    if (restoreButton) {
        restoreButton->setText(LocalizationManager::sharedInstance()->getLocalizedString("shop.restore"),
                               SettingsManager::sharedInstance()->boldFontName, F, 0);
        restoreButton->setColors(eng::Color4F(1, 1, 1, 1));
        restoreButton->setBackgroundColors(eng::Color4F(0, 0, 0, 1), ThemeManager::sharedInstance()->yellowColor);
        // Just under half of the font size plus padding, which gives nearly round ends: F = 20
        // gives P = 7 and a radius of 0.48 × 34 = 16.32.
        restoreButton->cornerRadius = 0.48f * (F + 2 * P);
        // Measured after setText, since the button's frame is built around the text.
        const eng::Size text = restoreButton->requiredTextSize();
        const float w = text.width + 2.5f * P, h = text.height + 2 * P;
        restoreButton->clickCallback = [this](eng::Ref*) { restorePurchases(); };
        rows->addChild(restoreButton);
        restoreButton->setFrame(eng::Rect((W - w) / 2, A - 2 * (R + S), w, h));
    }

    // The video card, then the packs.
    if (packRow) {
        // `x` is the left edge of the next card. A card that could not be created does not move
        // it, so no hole is left in the row.
        float x = S;
        auto place = [&](ShopViewItem* card) {
            if (!card) return;
            // The frame's y is its top edge, so R makes the card fill the row from top to bottom.
            card->setFrame(eng::Rect(x, R, 1.1f * R, R));
            packCards.push_back(card);
            x += 1.1f * R + S / 2;
        };
        if (ShopViewItem* card = addCard(packRow, R)) {
            card->pictureName = "Shop/shop_ticket.png";
            card->tickets = 1;
            card->video = true;
            place(card);
        }
        for (const Pack& pack : packs()) {
            ShopViewItem* card = addCard(packRow, R);
            if (!card) continue;
            card->pictureName = pack.picture;
            card->coins = pack.coins;
            card->tickets = pack.tickets;
            place(card);
        }
        // x is past the last card's gap: its right edge plus S.
        packRow->setInnerContainerSize(eng::Size(x - S / 2 + S, R));
    }

    if (bundleRow) {
        float x = S;
        const std::vector<BundleDescriptor*>& bundles = BundleManager::sharedInstance()->bundles;
        for (size_t position = 0; position < bundles.size(); ++position) {
            BundleDescriptor* bundle = bundles[position];
            if (!bundle || bundle->hidden) continue;
            ShopViewItem* card = addCard(bundleRow, R);
            if (!card) continue;
            // `position` counts hidden bundles too, so hiding one does not change the colours of
            // those after it.
            card->cardColor = Utils::ColorManager::colorForHex(bundleColour(position));
            card->bundle = bundle;
            card->setFrame(eng::Rect(x, R, 1.6f * R, R));
            bundleCards.push_back(card);
            x += 1.6f * R + S / 2;
        }
        // Without cards x is still the first margin, so the row's own width is used instead.
        bundleRow->setInnerContainerSize(eng::Size(bundleCards.empty() ? W : x - S / 2 + S, R));
    }
}

void ShopView::titleBarViewRightButtonAction(TitleBarView* bar) {
    (void)bar;
    hide();
}

void ShopView::restorePurchases() {}
