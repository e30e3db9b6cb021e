/*
 * Works out the paddings afresh on each call, so callers must ask again after the banner appears
 * or goes.
 */
#include "ui/views/ViewUtils.h"

#include "core/utils/ApplicationUtils.h"
#include "services/consent/GDPRManager.h"

float ViewUtils::completeTopPadding() {
    float padding = ApplicationUtils::getTopPadding();
    GDPRManager* consent = GDPRManager::sharedInstance();
    if (consent->shouldDisplayContentNotGrantedBanner()) padding += consent->bannerHeight;
    return padding;
}

float ViewUtils::completeBottomPadding() {
    return 1.0f;
}
