/*
 * Gates a rewarded video on readiness, reports it, then files one lambda that holds both
 * callbacks, so they share a single request and a single answer.
 */
#include "services/porting/RewardedVideo.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "services/porting/QuarixSdk.h"

void RewardedVideo::show(const std::string& placement, Callback first, Callback second,
                         const void* requester) {
    QuarixSdk* bridge = QuarixSdk::sharedInstance();
    // Leaves before the event, so only placements reported ready are counted.
    if (!bridge->isAdReady(placement)) return;
    eng::ValueMap values;
    values["ad_pos"] = eng::Value(placement);
    bridge->event("ad_video_ready", values);
    bridge->openVideo(
        placement,
        [first = std::move(first), second = std::move(second)](int result) {
            eng::log("adlog %d", result);
            if (result != 1) return;
            if (first) first(true);
            if (second) second(true);
        },
        requester);
}
