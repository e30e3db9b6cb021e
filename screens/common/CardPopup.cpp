#include "screens/common/CardPopup.h"

#include "services/porting/LoadMessageAd.h"
#include "services/porting/QuarixSdk.h"

CardPopup::~CardPopup() {
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

bool CardPopup::init() {
    if (!PopupView::init()) return false;
    onTop = true;
    createQuit();
    LoadMessageAd::open();
    return true;
}

void CardPopup::onExit() {
    // Off the stage the popup is hiding or gone: a late video answer must not reach it.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
    PopupView::onExit();
}
