#include "services/porting/VideoCallBack.h"

#if defined(ENG_HAS_JNI)

#include "engine/base/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "services/porting/QuarixSdk.h"

#include <string>

// Java thread: only the copy of the text is made here; the table belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_com_zentaro_game_GameJniCallback_VideoCallBack(JNIEnv* env, jclass,
                                                                                      jstring result) {
    std::string text = eng::JavaBridge::toUtf8(env, result);
    eng::MainThreadQueue::shared().post(
        [text = std::move(text)] { QuarixSdk::sharedInstance()->Jni_AdVideoResult(text); });
}

#endif
