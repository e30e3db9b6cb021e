/*
 * Calls static Java methods from C++ through JNI, or, when built without JNI, checks and logs the
 * calls and answers with empty defaults. A typed call first has its arguments matched against the
 * signature, then gets an environment for the current thread, finds class and method, converts the
 * arguments and invokes inside a local reference frame. Failures are logged and come back as
 * false, an empty string or an empty handle, with the Java exception cleared. The VM and the
 * optional class loader are shared state set by setJavaVM, which has to run before calls can reach
 * Java.
 */
#include "engine/java/JavaBridge.h"

#include "engine/base/Log.h"
#include "engine/java/Utf16.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace eng {

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Joins the parts into the name used in log lines: "a.b.C", "run" and "()V" give "a/b/C.run()V".
std::string describe(const std::string& className, const std::string& method, const std::string& signature) {
    return slashed(className) + "." + method + signature;
}

// Checks that the typed call can pass `args` to a method of `signature` and read its `returnType`;
// logs one line and answers false when not.
bool signatureFits(const std::string& className, const std::string& method, const std::string& signature,
                   const std::vector<JavaArg>& args, const std::string& returnType) {
    std::string problem;
    size_t close = signature.find(')');
    if (signature.empty() || signature[0] != '(' || close == std::string::npos) {
        problem = "is not a method signature";
    } else if (signature.substr(close + 1) != returnType) {
        problem = "does not return " + returnType;
    } else {
        size_t pos = 1;
        size_t index = 0;
        while (problem.empty() && pos < close) {
            JavaArg::Kind kind;
            if (signature.compare(pos, 1, "I") == 0) {
                kind = JavaArg::Kind::Int;
                pos += 1;
            } else if (signature.compare(pos, std::char_traits<char>::length(kStringType), kStringType) ==
                       0) {
                kind = JavaArg::Kind::Text;
                pos += std::char_traits<char>::length(kStringType);
            } else {
                problem = "takes an argument other than String or int";
                break;
            }
            // The bounds test comes first, so a signature with more parameters than arguments is
            // reported and args is not read past its end.
            if (index >= args.size() || args[index].kind() != kind) problem = "does not match the arguments";
            ++index;
        }
        // Catches the opposite case, arguments left over after the last parameter.
        if (problem.empty() && index != args.size()) problem = "does not match the arguments";
    }
    if (problem.empty()) return true;
    log("JavaBridge: %s: %s, not called", describe(className, method, signature).c_str(), problem.c_str());
    return false;
}

}  // namespace

#if !defined(ENG_HAS_JNI)

namespace {

bool noVm(const std::string& className, const std::string& method, const std::string& signature) {
    log("JavaBridge: %s: no Java VM", describe(className, method, signature).c_str());
    return false;
}

}  // namespace

void JavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args) {
    // The signature is checked even without a VM, so a mismatched call shows up in the log of such
    // builds too.
    if (signatureFits(className, method, signature, args, "V")) noVm(className, method, signature);
}

bool JavaBridge::callStaticBoolean(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args) {
    if (signatureFits(className, method, signature, args, "Z")) noVm(className, method, signature);
    return false;
}

std::string JavaBridge::callStaticString(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<JavaArg>& args) {
    if (signatureFits(className, method, signature, args, kStringType)) noVm(className, method, signature);
    return {};
}

bool JavaBridge::hasJavaVM() {
    return false;
}

#else

namespace {

// ClassLoader.loadClass expects dotted names while FindClass expects slashes, so callers may pass
// either form and findClass converts it.
std::string dotted(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_vmMutex;        // guards handing the VM over
jobject g_loader = nullptr;  // global reference
// Set and cleared together with g_loader; findClass tests only g_loader before using both.
jmethodID g_loadClass = nullptr;

// Detaches the thread at its exit if the bridge attached it (and the VM is still the same).
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        // A thread must detach before it exits. The comparison with g_vm skips the call when the
        // VM has been replaced or withdrawn since the attachment.
        if (vm && g_vm.load() == vm) vm->DetachCurrentThread();
    }
};
// One per thread, so its destructor runs on the very thread that has to be detached.
thread_local Attachment t_attachment;

// Answers the JNIEnv of the calling thread, attaching the thread if needed, or null with the
// reason in `why`. A JNIEnv is valid only on its own thread, so it is fetched for each operation
// and not cached globally.
JNIEnv* attachedEnv(std::string& why) {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        why = "no Java VM";
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that was already attached, such as one started by Java, returns here without
    // touching t_attachment, so the bridge does not detach what it did not attach.
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        why = "Java VM refused the thread (" + std::to_string(rc) + ")";
        return nullptr;
    }
    JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("eng-native"), nullptr};
    rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach);
    if (rc != JNI_OK || !env) {
        why = "cannot attach the thread to the Java VM (" + std::to_string(rc) + ")";
        return nullptr;
    }
    // Recorded only after a successful attachment; this is what makes the thread detach at its
    // exit.
    t_attachment.vm = vm;
    return env;
}

// Clears a pending exception and answers its text (empty when none was pending).
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Must come before the calls below, since JNI allows only a few functions while an exception
    // is pending.
    env->ExceptionClear();
    std::string text = "an exception";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString may throw as well; then the text stays "an exception", and the second
        // ExceptionClear removes the new exception.
        if (!env->ExceptionCheck() && description) text = JavaBridge::toUtf8(env, description);
        if (description) env->DeleteLocalRef(description);
    }
    env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
    return text;
}

// A local reference to the class, or null with the reason in `why`.
jclass findClass(JNIEnv* env, const std::string& className, std::string& why) {
    jclass cls = nullptr;
    // On a natively attached thread FindClass sees only the system class loader, which on Android
    // does not know the application's classes; the stored loader does.
    if (g_loader) {
        jstring name = JavaBridge::newString(env, dotted(className));
        // A null name means the string could not be created; the exception that left pending is
        // picked up by the check below.
        if (name) {
            cls = static_cast<jclass>(env->CallObjectMethod(g_loader, g_loadClass, name));
            env->DeleteLocalRef(name);
        }
    } else {
        cls = env->FindClass(slashed(className).c_str());
    }
    if (env->ExceptionCheck()) {
        why = takeException(env);
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    if (!cls) why = "no class";
    return cls;
}

// An exception some earlier JNI code left pending would make every call below undefined.
void clearEarlierException(JNIEnv* env, const std::string& name) {
    if (env->ExceptionCheck()) {
        log("JavaBridge: %s: cleared an earlier exception first (%s)", name.c_str(),
            takeException(env).c_str());
    }
}

// Looks the method up without logging; the reason of a failure goes to `why`.
JavaBridge::StaticMethod lookUp(const std::string& className, const std::string& method,
                                const std::string& signature, std::string& why) {
    JNIEnv* env = attachedEnv(why);
    if (!env) return {};
    clearEarlierException(env, describe(className, method, signature));
    jclass cls = findClass(env, className, why);
    if (!cls) {
        why = "class " + slashed(className) + " not found (" + why + ")";
        return {};
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        // A failed lookup leaves an exception pending; it is cleared here and its text dropped in
        // favour of the fixed reason.
        takeException(env);
        env->DeleteLocalRef(cls);
        why = "static method not found";
        return {};
    }
    // The handle takes over the local class reference and deletes it in its destructor.
    return JavaBridge::StaticMethod(env, cls, id);
}

// Runs one typed call inside its own local frame, so every reference it makes is released.
// `invoke` calls the method and reads the answer while the frame still holds it.
template <typename Invoke>
bool typedCall(const std::string& className, const std::string& method, const std::string& signature,
               const std::vector<JavaArg>& args, const std::string& returnType, Invoke invoke) {
    // Checked before anything touches Java, because JNI does not verify the argument array against
    // the signature and a mismatch would be undefined behaviour.
    if (!signatureFits(className, method, signature, args, returnType)) return false;
    const std::string name = describe(className, method, signature);
    std::string why;
    JNIEnv* env = attachedEnv(why);
    if (!env) {
        log("JavaBridge: %s: %s", name.c_str(), why.c_str());
        return false;
    }
    clearEarlierException(env, name);
    // Each text argument needs one local reference; the 8 extra leave room for the class, the
    // answer and temporaries, so two arguments reserve 10. A failed push opens no frame, hence the
    // return without a pop.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != JNI_OK) {
        log("JavaBridge: %s not called (%s)", name.c_str(), takeException(env).c_str());
        return false;
    }
    bool called = false;
    {
        JavaBridge::StaticMethod found = lookUp(className, method, signature, why);
        if (!found) {
            log("JavaBridge: %s: %s", name.c_str(), why.c_str());
        } else {
            std::vector<jvalue> values(args.size());
            bool ready = true;
            // Stops at the first string that cannot be created: with its exception pending, no
            // further JNI string may be made and the method must not be called.
            for (size_t i = 0; i < args.size() && ready; ++i) {
                if (args[i].kind() == JavaArg::Kind::Int) {
                    values[i].i = args[i].intValue();
                } else {
                    values[i].l = JavaBridge::newString(env, args[i].text());
                    ready = values[i].l != nullptr;
                }
            }
            if (!ready) {
                log("JavaBridge: %s not called (%s)", name.c_str(), takeException(env).c_str());
            } else {
                invoke(env, found.cls(), found.method(), values.data());
                // A call counts as made only if it did not throw; the exception is logged and
                // cleared before the frame is popped.
                called = !JavaBridge::clearException(env, name);
            }
        }
    }
    env->PopLocalFrame(nullptr);
    return called;
}

}  // namespace

// The class is a local reference, tied to the thread that made it, so a handle must be used and
// destroyed on that thread.
JavaBridge::StaticMethod::~StaticMethod() {
    if (env_ && cls_) env_->DeleteLocalRef(cls_);
}

JavaBridge::StaticMethod::StaticMethod(StaticMethod&& other) noexcept
    : env_(other.env_), cls_(other.cls_), method_(other.method_) {
    // Emptying the source leaves one owner; otherwise both destructors would delete the same
    // reference.
    other.env_ = nullptr;
    other.cls_ = nullptr;
    other.method_ = nullptr;
}

JavaBridge::StaticMethod& JavaBridge::StaticMethod::operator=(StaticMethod&& other) noexcept {
    // Without this test a self-move would delete the reference and then keep the dead value.
    if (this != &other) {
        if (env_ && cls_) env_->DeleteLocalRef(cls_);
        env_ = other.env_;
        cls_ = other.cls_;
        method_ = other.method_;
        other.env_ = nullptr;
        other.cls_ = nullptr;
        other.method_ = nullptr;
    }
    return *this;
}

void JavaBridge::setJavaVM(JavaVM* vm, jobject classLoader) {
    std::lock_guard<std::mutex> lock(g_vmMutex);
    std::string why;
    // The old loader is released while g_vm still holds the VM that created it; after the store
    // below, attachedEnv would answer for the new one.
    if (g_loader) {
        if (JNIEnv* env = attachedEnv(why)) env->DeleteGlobalRef(g_loader);
        g_loader = nullptr;
        g_loadClass = nullptr;
    }
    g_vm.store(vm);
    // Without a loader the VM is still usable, and findClass falls back to FindClass.
    if (!vm || !classLoader) return;
    JNIEnv* env = attachedEnv(why);
    if (!env) {
        log("JavaBridge: %s, class loader not used", why.c_str());
        return;
    }
    jclass cls = env->GetObjectClass(classLoader);
    jmethodID loadClass = env->GetMethodID(cls, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(cls);
    if (!loadClass) {
        log("JavaBridge: the class loader has no loadClass (%s), not used", takeException(env).c_str());
        return;
    }
    // The caller's reference may be local and end with its native call, so a global one is kept.
    // It also keeps the loader's class loaded, on which the method id depends.
    g_loader = env->NewGlobalRef(classLoader);
    g_loadClass = loadClass;
}

bool JavaBridge::hasJavaVM() {
    return g_vm.load() != nullptr;
}

JNIEnv* JavaBridge::env() {
    std::string why;
    JNIEnv* env = attachedEnv(why);
    // Having no VM at all is left unlogged; only a failure to reach an existing one is reported.
    if (!env && hasJavaVM()) log("JavaBridge: %s", why.c_str());
    return env;
}

// Unlike the typed calls, this opens no local frame and does not compare arguments with the
// signature; the caller invokes the method and deals with its exceptions.
JavaBridge::StaticMethod JavaBridge::findStaticMethod(const std::string& className, const std::string& method,
                                                      const std::string& signature) {
    std::string why;
    StaticMethod found = lookUp(className, method, signature, why);
    if (!found) log("JavaBridge: %s: %s", describe(className, method, signature).c_str(), why.c_str());
    return found;
}

// Copies the UTF-16 units and converts them itself, because JNI's own UTF functions use modified
// UTF-8, which writes a character above U+FFFF as two three-byte surrogates. A null text gives an
// empty string.
std::string JavaBridge::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring JavaBridge::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(text);
    // The length is passed explicitly, so a zero character inside the text does not end it. The
    // result is a local reference, or null with an exception pending.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Answers true when an exception was pending, which typedCall reads as a failed call; the context
// names the call in the log.
bool JavaBridge::clearException(JNIEnv* env, const std::string& context) {
    if (!env || !env->ExceptionCheck()) return false;
    log("JavaBridge: %s threw %s", context.c_str(), takeException(env).c_str());
    return true;
}

bool JavaBridge::registerNatives(const std::string& className, const JNINativeMethod* methods, int count) {
    std::string why;
    JNIEnv* env = attachedEnv(why);
    if (!env) {
        log("JavaBridge: natives of %s: %s", slashed(className).c_str(), why.c_str());
        return false;
    }
    clearEarlierException(env, "natives of " + slashed(className));
    // Uses the same lookup as the calls, so natives can be bound to application classes once a
    // loader is set.
    jclass cls = findClass(env, className, why);
    if (!cls) {
        log("JavaBridge: natives of %s: class not found (%s)", slashed(className).c_str(), why.c_str());
        return false;
    }
    bool ok = env->RegisterNatives(cls, methods, count) == JNI_OK;
    if (!ok) {
        log("JavaBridge: natives of %s: not registered (%s)", slashed(className).c_str(),
            takeException(env).c_str());
    }
    env->DeleteLocalRef(cls);
    return ok;
}

void JavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args) {
    typedCall(className, method, signature, args, "V",
              [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
                  env->CallStaticVoidMethodA(cls, id, values);
              });
}

bool JavaBridge::callStaticBoolean(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args) {
    jboolean answer = JNI_FALSE;
    bool called = typedCall(className, method, signature, args, "Z",
                            [&](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
                                answer = env->CallStaticBooleanMethodA(cls, id, values);
                            });
    // False means either that Java answered false or that the call failed; only the log tells them
    // apart.
    return called && answer != JNI_FALSE;
}

std::string JavaBridge::callStaticString(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<JavaArg>& args) {
    std::string answer;
    bool called = typedCall(className, method, signature, args, kStringType,
                            [&](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
                                auto text =
                                    static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values));
                                // Converted inside the callback because `text` dies with the local
                                // frame, and only without a pending exception, as the string
                                // functions may not be called with one.
                                if (!env->ExceptionCheck()) answer = toUtf8(env, text);
                            });
    return called ? answer : std::string();
}

#endif

}  // namespace eng
