#pragma once

#include <functional>
#include <string>

// The game's one road to a rewarded video of the porting publisher: every reward button goes
// through it (the home scene's gateway forwards here, and so may any screen below app/).
//
// Main thread only. Nothing calls back on failure: a video that is not ready, or that ends with any
// result but 1, runs neither callback, and the caller must not wait for one.
class RewardedVideo {
  public:
    using Callback = std::function<void(bool rewarded)>;

    RewardedVideo() = delete;

    // When the bridge has the placement ready: sends the custom event "ad_video_ready" with
    // {"ad_pos": placement} and opens the video through `QuarixSdk::openVideo`, with `requester` as
    // the owner of the request. The answer, re-posted to the main thread by the bridge, logs
    // "adlog <result>"; result 1 then calls `first` with true and `second` with true, in this order.
    // A requester that goes away withdraws its requests (`QuarixSdk::withdrawVideos`) and is never
    // called; while a request for the placement waits, the bridge drops a new one.
    static void show(const std::string& placement, Callback first, Callback second,
                     const void* requester = nullptr);
};
