/*
 * Builds a popup with a header above two selector pages and lets the lower page refresh the upper
 * one. `init` makes the header, while the pages wait for `layoutFullScreen`, because their item
 * width and frames come from the screen size. The popup is the delegate of both pages and of the
 * title bar, so page changes and the close tap come back here as callbacks.
 */
#include "screens/skins/SkinView.h"

#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "screens/skins/SkinSelectorView.h"
#include "themes/level/Theme.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ViewUtils.h"

namespace {

constexpr int kCharacterPage = 0;
constexpr int kSwordPage = 1;

}  // namespace

SkinView* SkinView::create() {
    return eng::createAutoreleased<SkinView>();
}

bool SkinView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    header = HeaderBarView::create();
    if (!header) return false;
    header->updateTitle(LocalizationManager::sharedInstance()->getLocalizedString("skins.title"));
    header->titleBar->delegate = this;
    contentNode->addChild(header);
    header->titleInBar = true;
    header->titleBar->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    return true;
}

void SkinView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
    // The header is null until `init` has made it, and a null theme leaves its text colour as it
    // was.
    if (header && newTheme) header->setTextColor(newTheme->menuTextColor);
}

void SkinView::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    header->layout(W);
    header->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    header->setPosition(eng::Vec2(W / 2, H));
    const float T = H - header->contentSize().height;

    ScreenManager* screen = ScreenManager::sharedInstance();
    const float M = screen->convertFloatWithSmallScreenRatio(24, 10);
    const float G = screen->convertFloat(10, 1);
    const float I = (W - 2 * M) / 5;

    // Built once: a second layout only places the pages again.
    auto makePage = [&](SkinSelectorView*& page, int kind) {
        if (page) return;
        page = SkinSelectorView::create();
        if (!page) return;
        page->page = kind;
        page->delegate = this;
        page->itemWidth = I;
        page->spacing = 0.5f * G;
        page->theme = theme;
        contentNode->addChild(page);
    };
    // Read before `makePage` fills the pointers, so full frames are set only by a layout that
    // starts with neither page.
    const bool fresh = !characterPage && !swordPage;
    makePage(characterPage, kCharacterPage);
    if (characterPage) characterPage->setScaleY(0.9f);
    makePage(swordPage, kSwordPage);

    const float F = T - ViewUtils::completeBottomPadding() - 2 * G - ApplicationUtils::getTopPadding();
    const eng::Rect characterFrame(M, T, W - 2 * M, 0.55f * F);
    // The upper page is drawn at 0.9 of its height, so the gap G is counted from its scaled bottom
    // edge. With F = 1000 its 550 shrinks to 495, and this page starts G + 495 below T with a
    // height of 400.
    const eng::Rect swordFrame(M, T - (G + 0.9f * 0.55f * F), W - 2 * M, 0.4f * F);
    if (!fresh) {
        if (characterPage) characterPage->setPosition(characterFrame.origin);
        if (swordPage) swordPage->setPosition(swordFrame.origin);
        return;
    }
    if (characterPage) characterPage->setFrame(characterFrame);
    if (swordPage) swordPage->setFrame(swordFrame);
}

void SkinView::titleBarViewRightButtonAction(TitleBarView* bar) {
    (void)bar;
    hide();
}

void SkinView::popupViewWillHide(PopupView* popup) {
    (void)popup;
}

void SkinView::skinSelectorDidUpdate(SkinSelectorView* selector) {
    // An update from the character page is ignored, so refreshing that page here cannot set off
    // another refresh.
    if (selector == swordPage && characterPage) characterPage->updateMain(true);
}
