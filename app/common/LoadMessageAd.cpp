#include "app/common/LoadMessageAd.h"

#include "core/metrics/DeviceInfo.h"
#include "services/porting/QuarixSdk.h"

void LoadMessageAd::open() {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    QuarixSdk::sharedInstance()->openOriginAd("load_msg", screen.width, 0.5f * screen.height,
                                              0.5f * screen.width, 0.3f * screen.width);
}
