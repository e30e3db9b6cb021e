#pragma once

#include "engine/base/Value.h"

#include <string>
#include <vector>

#if defined(ENG_HAS_JNI)
#include <jni.h>

// Conversions between engine values and Java objects for the porting bridge's calls. Each answers
// a new local reference (or null when Java failed) and releases every other reference it made.
class SDKHelperAndroid {
  public:
    SDKHelperAndroid() = delete;

    // A java.util.HashMap of the map's entries: ints as Integer, floats as Float, doubles as
    // Double, bools as Boolean, texts as String, lists as ArrayList of such elements; entries of
    // other kinds (none, byte, unsigned, maps) are left out.
    static jobject transformValueMapToHashMap(JNIEnv* env, const eng::ValueMap& values);
    // A java.util.ArrayList of new strings, in order.
    static jobject transformVectorToList(JNIEnv* env, const std::vector<std::string>& texts);
    // The string's modified UTF-8; empty for a null string or environment.
    static std::string jstring2string(JNIEnv* env, jstring text);
};
#endif
