#pragma once

#if defined(ENG_HAS_JNI)
#include <jni.h>

// The native method `VideoCallBack(String)` of com.zentaro.game.GameJniCallback, exported under
// JNI's naming rule. The Java side calls it on its own thread with "<placement>#<result>"; the
// text is copied and handled on the main thread by QuarixSdk::Jni_AdVideoResult.
extern "C" JNIEXPORT void JNICALL Java_com_zentaro_game_GameJniCallback_VideoCallBack(JNIEnv* env, jclass cls,
                                                                                      jstring result);
#endif
