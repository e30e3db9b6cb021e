/*
 * Builds Java collections from engine values and copies Java strings into C++. Exceptions are
 * checked between steps, since most JNI functions must not run with one pending. On failure the
 * work stops and the exception stays pending, while the result may be null or a partly filled
 * collection, so a caller has to check for the exception and not only for null. A returned
 * collection is a local reference that the caller frees.
 */
#include "services/porting/SDKHelperAndroid.h"

#if defined(ENG_HAS_JNI)

#include "engine/java/JavaBridge.h"

namespace {

// Whether the last Java call threw; the exception stays pending for the caller to clear.
bool threw(JNIEnv* env) {
    return env->ExceptionCheck() == JNI_TRUE;
}

// A boxed element (java.lang.Integer and the like) or a new string; null for kinds that do not
// cross (none, byte, unsigned, containers).
jobject boxScalar(JNIEnv* env, const eng::Value& value) {
    // Each wrapper class has a static valueOf taking its primitive, so one helper serves four
    // kinds; the jvalue union carries whichever primitive the signature names.
    auto box = [env](const char* className, const char* signature, jvalue arg) -> jobject {
        jclass cls = env->FindClass(className);
        if (threw(env) || !cls) return nullptr;
        jobject boxed = nullptr;
        jmethodID valueOf = env->GetStaticMethodID(cls, "valueOf", signature);
        if (!threw(env) && valueOf) {
            boxed = env->CallStaticObjectMethodA(cls, valueOf, &arg);
            if (threw(env)) boxed = nullptr;
        }
        // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so
        // it also runs after a failed lookup or call.
        env->DeleteLocalRef(cls);
        return boxed;
    };
    jvalue arg;
    switch (value.getType()) {
        case eng::Value::Type::INTEGER:
            arg.i = value.asInt();
            return box("java/lang/Integer", "(I)Ljava/lang/Integer;", arg);
        case eng::Value::Type::FLOAT:
            arg.f = value.asFloat();
            return box("java/lang/Float", "(F)Ljava/lang/Float;", arg);
        case eng::Value::Type::DOUBLE:
            arg.d = value.asDouble();
            return box("java/lang/Double", "(D)Ljava/lang/Double;", arg);
        case eng::Value::Type::BOOLEAN:
            arg.z = value.asBool() ? JNI_TRUE : JNI_FALSE;
            return box("java/lang/Boolean", "(Z)Ljava/lang/Boolean;", arg);
        case eng::Value::Type::STRING:
            return eng::JavaBridge::newString(env, value.asString());
        default:
            return nullptr;
    }
}

jobject newArrayList(JNIEnv* env, jmethodID* add) {
    jclass cls = env->FindClass("java/util/ArrayList");
    if (threw(env) || !cls) return nullptr;
    jobject list = nullptr;
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    // Handed back through the pointer because the callers need the method ID for every element
    // they append.
    if (!threw(env)) *add = env->GetMethodID(cls, "add", "(Ljava/lang/Object;)Z");
    if (!threw(env) && init && *add) {
        list = env->NewObject(cls, init);
        if (threw(env)) list = nullptr;
    }
    env->DeleteLocalRef(cls);
    return list;
}

jobject listOf(JNIEnv* env, const eng::ValueVector& values) {
    jmethodID add = nullptr;
    jobject list = newArrayList(env, &add);
    if (!list) return nullptr;
    for (const eng::Value& element : values) {
        jobject boxed = boxScalar(env, element);
        if (threw(env)) break;
        // Null without an exception means a kind that does not cross, which is skipped: 1, a
        // nested map and 2 give a list of 1 and 2, so later elements move up.
        if (!boxed) continue;
        env->CallBooleanMethod(list, add, boxed);
        env->DeleteLocalRef(boxed);
        if (threw(env)) break;
    }
    return list;
}

}  // namespace

jobject SDKHelperAndroid::transformValueMapToHashMap(JNIEnv* env, const eng::ValueMap& values) {
    if (!env) return nullptr;
    jclass cls = env->FindClass("java/util/HashMap");
    if (threw(env) || !cls) return nullptr;
    jobject map = nullptr;
    jmethodID init = env->GetMethodID(cls, "<init>", "(I)V");
    jmethodID put =
        threw(env) ? nullptr
                   : env->GetMethodID(cls, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    if (!threw(env) && init && put) {
        // The size is only the initial capacity; skipped entries leave the map smaller, and
        // HashMap accepts 0 for an empty one.
        map = env->NewObject(cls, init, static_cast<jint>(values.size()));
        if (threw(env)) map = nullptr;
    }
    env->DeleteLocalRef(cls);
    if (!map) return nullptr;

    for (const auto& entry : values) {
        // Only one level of nesting crosses: listOf boxes its elements as scalars, so a vector
        // inside a vector is left out.
        jobject value = entry.second.getType() == eng::Value::Type::VECTOR
                            ? listOf(env, entry.second.asValueVector())
                            : boxScalar(env, entry.second);
        if (threw(env)) {
            // listOf can return a partly filled list with an exception pending, so there may be a
            // reference to free even on this path.
            if (value) env->DeleteLocalRef(value);
            break;
        }
        if (!value) continue;
        jstring key = eng::JavaBridge::newString(env, entry.first);
        if (key && !threw(env)) {
            // put returns the value formerly stored under the key, or null, and a non-null one is
            // a further local reference to free.
            jobject previous = env->CallObjectMethod(map, put, key, value);
            if (!threw(env) && previous) env->DeleteLocalRef(previous);
        }
        if (key) env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
        if (threw(env)) break;
    }
    return map;
}

jobject SDKHelperAndroid::transformVectorToList(JNIEnv* env, const std::vector<std::string>& texts) {
    if (!env) return nullptr;
    jmethodID add = nullptr;
    jobject list = newArrayList(env, &add);
    if (!list) return nullptr;
    for (const std::string& text : texts) {
        jstring element = eng::JavaBridge::newString(env, text);
        // Stops at the first failed string; the elements added before it stay in the returned
        // list.
        if (threw(env) || !element) break;
        env->CallBooleanMethod(list, add, element);
        env->DeleteLocalRef(element);
        if (threw(env)) break;
    }
    return list;
}

std::string SDKHelperAndroid::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::string();
    // Copied before the release, after which chars is no longer valid. The bytes are JNI's
    // modified UTF-8, where a zero character takes two nonzero-terminated bytes, so it does not
    // end the copy early.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

#endif
