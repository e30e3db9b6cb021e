/*
 * Adds a title bar to a popup whose content node must already exist, setting the delegate before
 * the closing controls are made.
 */
#include "screens/common/ClosingTitleBar.h"

#include "ui/bars/TitleBarView.h"
#include "ui/popup/PopupView.h"
#include "ui/views/NodeWithTopPadding.h"

TitleBarView* addClosingTitleBar(PopupView* popup, TitleBarViewDelegate* delegate, bool shopLook) {
    TitleBarView* bar = TitleBarView::create();
    if (!bar) return nullptr;
    bar->delegate = delegate;
    popup->contentNode->addChild(bar);
    bar->addClosingControls(shopLook, true);
    return bar;
}
