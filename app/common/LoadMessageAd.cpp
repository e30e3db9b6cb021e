/*
 * Turns the visible screen size into a box for the native ad and passes it to the porting bridge.
 */
#include "app/common/LoadMessageAd.h"

#include "core/metrics/DeviceInfo.h"
#include "services/porting/QuarixSdk.h"

void LoadMessageAd::open() {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    QuarixSdk::sharedInstance()->openOriginAd("load_msg", screen.width, 0.5f * screen.height,
                                              0.5f * screen.width, 0.3f * screen.width);
}

void LoadMessageAd::openUnderResultPanel() {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    // The width test keeps a zero width out of the division. A screen of 1080 × 1920 has a ratio
    // of about 1.778, just below the limit, and takes the smaller box.
    const bool tall = W > 0 && H / W >= 1.78f;
    QuarixSdk::sharedInstance()->openOriginAd("load_msg", W, (tall ? 0.5f : 0.44f) * H, 0.5f * W,
                                              (tall ? 0.3f : 0.25f) * W);
}
