#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// Native half of the porting publisher's Java bridge ("com/zentaro/game/AndroidBridge"): ads by
// placement name, the publisher's questions, reports and the pages its Java side shows.
// Rewarded-video results come back on a Java thread through the exported `VideoCallBack`
// (services/porting/VideoCallBack.h), which hands them to the main thread.
//
// Main thread only. Without a Java VM (the desktop) every call logs and answers its default.
class QuarixSdk {
  public:
    using VideoCallback = std::function<void(int result)>;

    // Created on first use; never destroyed.
    static QuarixSdk* sharedInstance();

    void openAd(const std::string& name);
    bool isAdReady(const std::string& name);
    void closeAd(const std::string& name);
    // While `name` already waits for a result the waiting request keeps the slot and `callback` is
    // dropped; the Java side is asked in both cases. `owner` (a screen, say) can withdraw its
    // requests with `withdrawVideos` when it goes away.
    void openVideo(const std::string& name, VideoCallback callback, const void* owner = nullptr);
    // Forgets every request `owner` made: its callbacks are never called and their placements are
    // free for new requests.
    void withdrawVideos(const void* owner);
    bool isVideoWaiting(const std::string& name) const;
    // Forgets every waiting request without calling it (a test starts from an empty table).
    void clearVideoRequests();
    // A native ad in a box given in design units (centre, origin bottom-left), sent in pixels.
    void openOriginAd(const std::string& name, float width, float height, float x, float y);
    bool isAdBeOpenInLevel(const std::string& name, int level);
    void startLevel(const std::string& level);
    void finishLevel(const std::string& level, const std::string& result);
    void failLevel(const std::string& level, const std::string& reason);
    void event(const std::string& name, const std::string& value);
    void event(const std::string& name, const eng::ValueMap& values);
    void event(const std::string& name, const eng::ValueMap& values, int number);
    std::string getChannel();
    bool isSupportExit();
    void openExitGame();
    bool isMoreGameBtn();
    void openMoreGame();
    void openProtocol();
    void openUserAgreement();
    void showToast(const std::string& message);

    void setFirstLaunchEvent(const std::map<std::string, std::string>& values);
    static bool CharIsNull(const char* text);
    // Pieces between the separators, the last one also when empty; none for an empty text or
    // separator.
    static std::vector<std::string> SplitString(const std::string& text, const char* separator);
    // Screen width × 1.7778 × 100 / 1136, computed once.
    static float getBannerHeight();
    // Delivers one "<placement>#<result>" text to the request waiting for it.
    void Jni_AdVideoResult(const std::string& text);

    static float s_bannerHeight;

  private:
    QuarixSdk() = default;
    void eventWithMap(const std::string& name, const eng::ValueMap& values, const int* number);

    struct VideoRequest {
        VideoCallback callback;
        const void* owner = nullptr;
    };
    std::unordered_map<std::string, VideoRequest> videoCallbacks;

    static QuarixSdk* _instance;
};
