/*
 * Forwards ad, level, event and page requests to static methods of one Java class. Video results
 * come back later: openVideo files the callback under the placement name, and Jni_AdVideoResult
 * splits the Java text, finds the entry by that name, runs its callback and removes it.
 * Withdrawing or clearing requests frees their slots without a call. Plain arguments go through
 * JavaBridge's call helpers, while events with a map take eventWithMap, which works with JNI
 * directly because it has to build a HashMap first.
 */
#include "services/porting/QuarixSdk.h"

#include "core/metrics/DeviceInfo.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/GLView.h"
#include "services/porting/SDKHelperAndroid.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char kBridge[] = "com/zentaro/game/AndroidBridge";

// Truncates toward zero like a C cast, without the undefined cases (NaN, out of range).
int truncateToInt(float v) {
    if (std::isnan(v)) return 0;
    // As a float this literal rounds up to 2147483648, one past INT_MAX, so >= catches the first
    // value that does not fit and anything between the two limits can be cast.
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// strtol's decimal reading (blanks, sign, digits up to the first other character; none gives 0),
// kept within int.
int decimalResult(const std::string& text) {
    errno = 0;
    // strtol saturates at the limits of long, which is wider than int on 64-bit targets; the
    // checks below finish the clamping, so "3000000000" gives INT_MAX with either width.
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

QuarixSdk* QuarixSdk::_instance = nullptr;
float QuarixSdk::s_bannerHeight = 0.0f;

QuarixSdk* QuarixSdk::sharedInstance() {
    if (!_instance) _instance = new QuarixSdk();
    return _instance;
}

void QuarixSdk::openAd(const std::string& name) {
    eng::log("QuarixSdk::openAd,name=%s", name.c_str());
    eng::JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {name});
}

bool QuarixSdk::isAdReady(const std::string& name) {
    return eng::JavaBridge::callStaticBoolean(kBridge, "isAdReady", "(Ljava/lang/String;)Z", {name});
}

void QuarixSdk::closeAd(const std::string& name) {
    eng::log("QuarixSdk::closeAd,name=%s", name.c_str());
    eng::JavaBridge::callStaticVoid(kBridge, "closeAd", "(Ljava/lang/String;)V", {name});
}

void QuarixSdk::openVideo(const std::string& name, VideoCallback callback, const void* owner) {
    // Filed before the Java call, so the entry exists however soon a result arrives. emplace
    // leaves an existing entry untouched, where an assignment would replace the callback already
    // waiting.
    videoCallbacks.emplace(name, VideoRequest{std::move(callback), owner});
    eng::JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {name});
}

void QuarixSdk::withdrawVideos(const void* owner) {
    // Null is openVideo's default owner, so matching it would drop the requests of all callers
    // that named none.
    if (!owner) return;
    for (auto it = videoCallbacks.begin(); it != videoCallbacks.end();) {
        // erase returns the following iterator, so the loop steps forward itself only when it
        // removed nothing.
        if (it->second.owner == owner)
            it = videoCallbacks.erase(it);
        else
            ++it;
    }
}

void QuarixSdk::clearVideoRequests() {
    videoCallbacks.clear();
}

bool QuarixSdk::isVideoWaiting(const std::string& name) const {
    return videoCallbacks.count(name) > 0;
}

void QuarixSdk::openOriginAd(const std::string& name, float width, float height, float x, float y) {
    eng::log("QuarixSdk::openOriginAd,name=%s,width=%1f,height=%1f,x=%1f,y=%1f", name.c_str(), width, height,
             x, y);
    eng::Director* director = eng::Director::instance();
    const eng::Size design = director->visibleSize();
    // Without a view the design size stands in for the frame, which makes the scale 1 on both
    // axes.
    const eng::Size frame = director->view() ? director->view()->frameSize() : design;
    // Scales each axis on its own, then turns the centre into a top-left corner, with y flipped to
    // count down from the top. With a 640 by 1000 design and a 1280 by 2000 frame, a 160 by 192
    // box centred at (544, 900) becomes 320 by 384 pixels, centred at 1088 and 200 from the top,
    // so left is 928 and top is 8.
    const float pixelWidth = width / design.width * frame.width;
    const float pixelHeight = height / design.height * frame.height;
    const float centreX = x / design.width * frame.width;
    const float centreYFromTop = frame.height * (1.0f - y / design.height);
    const float left = centreX - pixelWidth / 2.0f;
    const float top = centreYFromTop - pixelHeight / 2.0f;
    eng::log("QuarixSdk::openOriginAd,WinSize,width=%1f,height=%1f", frame.width, frame.height);
    eng::log("QuarixSdk::openOriginAd_Screen,name=%s,width=%1f,height=%1f,x=%1f,y=%1f", name.c_str(),
             pixelWidth, pixelHeight, left, top);

    std::vector<eng::JavaArg> args{name, truncateToInt(pixelWidth), truncateToInt(pixelHeight),
                                   truncateToInt(left), truncateToInt(top)};
    // This placement alone passes a fifth integer. The signature has to list exactly the arguments
    // in args, so an added argument needs its letter there too.
    if (name == "mini_video") {
        args.emplace_back(1);
        eng::JavaBridge::callStaticVoid(kBridge, "openYsAd", "(Ljava/lang/String;IIIII)V", args);
    } else {
        eng::JavaBridge::callStaticVoid(kBridge, "openYsAd", "(Ljava/lang/String;IIII)V", args);
    }
}

bool QuarixSdk::isAdBeOpenInLevel(const std::string& name, int level) {
    eng::log("QuarixSdk::isAdBeOpenInLevel,name=%s,level=%d", name.c_str(), level);
    return eng::JavaBridge::callStaticBoolean(kBridge, "isAdBeOpenInLevel", "(Ljava/lang/String;I)Z",
                                              {name, level});
}

void QuarixSdk::startLevel(const std::string& level) {
    eng::JavaBridge::callStaticVoid(kBridge, "startLevel", "(Ljava/lang/String;)V", {level});
}

void QuarixSdk::finishLevel(const std::string& level, const std::string& result) {
    eng::JavaBridge::callStaticVoid(kBridge, "finishLevel", "(Ljava/lang/String;Ljava/lang/String;)V",
                                    {level, result});
}

void QuarixSdk::failLevel(const std::string& level, const std::string& reason) {
    eng::JavaBridge::callStaticVoid(kBridge, "failLevel", "(Ljava/lang/String;Ljava/lang/String;)V",
                                    {level, reason});
}

void QuarixSdk::event(const std::string& name, const std::string& value) {
    eng::JavaBridge::callStaticVoid(kBridge, "TJCustomEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                                    {name, value});
}

void QuarixSdk::event(const std::string& name, const eng::ValueMap& values) {
    eventWithMap(name, values, nullptr);
}

void QuarixSdk::event(const std::string& name, const eng::ValueMap& values, int number) {
    // Passed by address so that 0 stays a number that can be sent; only null means that there is
    // none.
    eventWithMap(name, values, &number);
}

// Picks the Java overload by whether number is null, builds the map, then makes the call. The
// choice is made twice, in the signature and in the argument list, and the two must agree.
void QuarixSdk::eventWithMap(const std::string& name, const eng::ValueMap& values, const int* number) {
#if defined(ENG_HAS_JNI)
    auto method = eng::JavaBridge::findStaticMethod(
        kBridge, "TJCustomEvent",
        number ? "(Ljava/lang/String;Ljava/util/HashMap;I)V" : "(Ljava/lang/String;Ljava/util/HashMap;)V");
    if (!method) {
        eng::log("QuarixSdk::event,jni not found");
        return;
    }
    JNIEnv* env = method.env();
    // A failed step in here leaves a Java exception pending, and most JNI functions must not run
    // in that state, so the clearException below has to come before newString.
    jobject map = SDKHelperAndroid::transformValueMapToHashMap(env, values);
    jstring jname = nullptr;
    // A map Java could not build completely is not sent (the failure is logged).
    if (!eng::JavaBridge::clearException(env, "QuarixSdk::event " + name) && map) {
        jname = eng::JavaBridge::newString(env, name);
        if (jname) {
            if (number)
                env->CallStaticVoidMethod(method.cls(), method.method(), jname, map,
                                          static_cast<jint>(*number));
            else
                env->CallStaticVoidMethod(method.cls(), method.method(), jname, map);
        }
        // Runs after a failed newString as well as after the call, so an exception from either is
        // cleared before control goes back to the engine.
        eng::JavaBridge::clearException(env, "AndroidBridge.TJCustomEvent");
    }
    // Freed by hand because local references otherwise last until native code returns to Java, and
    // their number is limited.
    if (jname) env->DeleteLocalRef(jname);
    if (map) env->DeleteLocalRef(map);
#else
    (void)name;
    (void)values;
    (void)number;
    eng::log("QuarixSdk::event,jni not found");
#endif
}

std::string QuarixSdk::getChannel() {
    return eng::JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;");
}

bool QuarixSdk::isSupportExit() {
    return eng::JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z");
}

void QuarixSdk::openExitGame() {
    eng::JavaBridge::callStaticVoid(kBridge, "openExitGame", "()V");
}

bool QuarixSdk::isMoreGameBtn() {
    return eng::JavaBridge::callStaticBoolean(kBridge, "isMoreGameBtn", "()Z");
}

void QuarixSdk::openMoreGame() {
    eng::JavaBridge::callStaticVoid(kBridge, "openMoreGame", "()V");
}

void QuarixSdk::openProtocol() {
    eng::log("QuarixSdk::openProtocol");
    eng::JavaBridge::callStaticVoid(kBridge, "openPrivacyPolicy", "()V");
}

void QuarixSdk::openUserAgreement() {
    eng::log("QuarixSdk::openUserAgreement");
    eng::JavaBridge::callStaticVoid(kBridge, "openUserAgreement", "()V");
}

void QuarixSdk::showToast(const std::string& message) {
    eng::log("QuarixSdk::showToast,name=%s", message.c_str());
    eng::JavaBridge::callStaticVoid(kBridge, "showToast", "(Ljava/lang/String;)V", {message});
}

void QuarixSdk::setFirstLaunchEvent(const std::map<std::string, std::string>& values) {
    (void)values;
}

bool QuarixSdk::CharIsNull(const char* text) {
    return text == nullptr || *text == '\0';
}

std::vector<std::string> QuarixSdk::SplitString(const std::string& text, const char* separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at start without moving it, and the loop below would never
    // end.
    if (text.empty() || CharIsNull(separator)) return pieces;
    const size_t step = std::strlen(separator);
    size_t start = 0;
    for (size_t at = text.find(separator, start); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + step;
    }
    // "a#1#" gives "a", "1" and an empty piece. A text without the separator comes back whole as
    // one piece, which is how Jni_AdVideoResult recognises a missing result.
    pieces.push_back(text.substr(start));
    return pieces;
}

void QuarixSdk::Jni_AdVideoResult(const std::string& text) {
    eng::log("QuarixSdk::Jni_AdVideoResult,%s", text.c_str());
    const std::vector<std::string> pieces = SplitString(text, "#");
    if (pieces.empty()) return;
    if (pieces.size() < 2) {
        // No result value to hand over: the waiting request, if any, keeps waiting.
        eng::log("QuarixSdk::Jni_AdVideoResult,no result in %s: ignored", text.c_str());
        return;
    }
    const std::string& key = pieces[0];
    // Pieces after the second are ignored, so "gift#1#x" delivers 1 to "gift"; a second piece that
    // does not start with a number delivers 0.
    const int result = decimalResult(pieces[1]);
    auto it = videoCallbacks.find(key);
    // Results for withdrawn or already answered requests end here.
    if (it == videoCallbacks.end()) return;
    // The callback may request the same placement again or withdraw requests: call a copy, and
    // remove whatever the table holds under the name once it returns.
    VideoCallback callback = it->second.callback;
    if (callback) callback(result);
    // Erased by key and not through the iterator: the callback may have removed the entry or made
    // the table rehash, which invalidates iterators. An absent key makes this do nothing.
    videoCallbacks.erase(key);
}

float QuarixSdk::getBannerHeight() {
    // Zero marks the height as not yet computed. A width of 640 gives about 100.2, and once a
    // nonzero height is stored, later changes of the visible width no longer affect it.
    if (s_bannerHeight == 0.0f) {
        const float width = DeviceInfo::getInstance()->visibleSize.width;
        s_bannerHeight = width * 1.7778f * 100.0f / 1136.0f;
    }
    return s_bannerHeight;
}
