#include "tests/engine/java/JvmHarness.h"

#include "engine/java/JavaBridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#if defined(ENG_HAS_JNI) && defined(GAME_STANDIN_SUPPORT_DIR)
// Both are needed: JNI to run a JVM at all, and the directory of compiled classes to have
// something to call.
#define STANDIN_HAS_JVM 1
#endif

// The JVM handles SIGSEGV (and SIGBUS, SIGFPE) itself for null checks and safepoints, so
// AddressSanitizer leaves those signals to it in this executable; and LeakSanitizer does not
// report what the JVM keeps for the life of the process. The rest of the suite keeps the full
// settings. Options given in ASAN_OPTIONS / LSAN_OPTIONS still apply on top of these.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1";
}

extern "C" const char* __lsan_default_suppressions() {
    // Each line is a pattern for LeakSanitizer; a leak whose stack passes through a matching
    // library is left out of the report.
    return "leak:libjvm.so\n"
           "leak:libjli.so\n"
           "leak:libjava.so\n"
           "leak:libzip.so\n"
           "leak:libnio.so\n"
           "leak:libnet.so\n";
}

namespace standin {

#if !defined(STANDIN_HAS_JVM)

namespace {
// Being noreturn, it lets the functions below that should return a value end without a return
// statement.
[[noreturn]] void unavailable() {
    throw std::logic_error("no JVM in this build: " + startJvm());
}
}  // namespace

// A non-empty text is the reason why there is no JVM; in the other build an empty one means
// success.
std::string startJvm() {
#if !defined(ENG_HAS_JNI)
    return "no JDK (jni.h and libjvm) was found when the build was configured";
#else
    return "no javac was found when the build was configured, so the stand-in classes are missing";
#endif
}
// The tests skip before they reach these.
void reset() {
    unavailable();
}
void useClassLoader(bool) {
    unavailable();
}
std::vector<std::string> takeCallLog() {
    unavailable();
}
void answer(const std::string&, const std::optional<std::string>&) {
    unavailable();
}
void videoResults(const std::string&, const std::vector<std::optional<std::string>>&) {
    unavailable();
}
void classMode(const std::string&, const std::string&) {
    unavailable();
}
bool awaitJavaThreads(int) {
    unavailable();
}
int javaThreadsNamed(const std::string&) {
    unavailable();
}
int liveCrossedObjects() {
    unavailable();
}
std::string jniWarningsDuring(const std::function<void()>&) {
    unavailable();
}

#else

namespace {

using eng::JavaBridge;

// Set once by createJvm() and kept until the process ends; nothing here destroys the JVM.
JavaVM* g_vm = nullptr;
jobject g_loader = nullptr;  // global reference
// Empty after a successful start, otherwise the reason that startJvm() repeats on each later call.
std::string g_whyNot;

// Fails the test run loudly: a harness call that goes wrong means the harness is broken.
void check(JNIEnv* env, bool ok, const char* what) {
    // An exception counts as a failure even when ok is true, so callers without a result to test
    // pass true. It is cleared before the throw, since a pending exception would make later JNI
    // calls illegal.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ok = false;
    }
    if (!ok) throw std::runtime_error(std::string("JVM harness: ") + what + " failed");
}

JNIEnv* harnessEnv() {
    // Comes from the bridge, so it works only after createJvm() has given the bridge its VM.
    JNIEnv* env = JavaBridge::env();
    if (!env) throw std::runtime_error("JVM harness: no environment");
    return env;
}

// The support classes live on the system class path, so FindClass sees them on every thread.
jclass supportClass(JNIEnv* env, const char* name) {
    jclass cls = env->FindClass(name);
    check(env, cls != nullptr, name);
    return cls;
}

// The ID is valid only with this class and this exact signature, return type included.
jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    check(env, id != nullptr, name);
    return id;
}

// A new Java string, or null for no text.
jstring javaText(JNIEnv* env, const std::optional<std::string>& text) {
    if (!text) return nullptr;
    jstring s = JavaBridge::newString(env, *text);
    check(env, s != nullptr, "NewString");
    return s;
}

// The references in args were made by the caller before this frame is pushed. They belong to the
// caller's frame and outlive the pop below.
void callScript(const char* method, const char* signature, std::initializer_list<jvalue> args) {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(16);
    jclass script = supportClass(env, "standin/Script");
    std::vector<jvalue> values(args);
    env->CallStaticVoidMethodA(script, staticMethod(env, script, method, signature), values.data());
    // Remembers the outcome, clears the exception and pops the frame before throwing, so a failed
    // call leaves neither an exception nor an open frame behind.
    bool ok = !env->ExceptionCheck();
    if (!ok) env->ExceptionDescribe();
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    if (!ok) throw std::runtime_error(std::string("JVM harness: Script.") + method + " failed");
}

// Wraps a reference as the jvalue that the array form of the JNI calls takes; null is allowed.
jvalue object(jobject o) {
    jvalue v;
    v.l = o;
    return v;
}

// Returns an empty text on success and the reason otherwise, without throwing.
std::string createJvm() {
    // A named variable, because the option below points into its buffer until the JVM has been
    // created.
    std::string classPath = std::string("-Djava.class.path=") + GAME_STANDIN_SUPPORT_DIR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        // Leaves SIGINT, SIGTERM, SIGHUP and SIGQUIT to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        // Makes JNI misuse (a call with an exception pending, a wrong reference) fatal.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
    args.options = options;
    // An option the JVM does not know makes the creation fail instead of being skipped unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        g_vm = nullptr;
        return "JNI_CreateJavaVM failed (" + std::to_string(rc) + ")";
    }
    // The bridge has no VM yet, so this uses the environment from the creation call. Each step
    // runs only if the one before worked, which avoids JNI calls on top of a pending exception.
    jclass loaderClass = env->FindClass("standin/StandinLoader");
    jmethodID init = loaderClass
                         ? env->GetMethodID(loaderClass, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V")
                         : nullptr;
    jobject loader = nullptr;
    if (init) {
        jstring full = env->NewStringUTF(GAME_STANDIN_FULL_DIR);
        jstring empty = env->NewStringUTF(GAME_STANDIN_EMPTY_DIR);
        if (full && empty) loader = env->NewObject(loaderClass, init, full, empty);
    }
    if (!loader || env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return "the stand-in class loader could not be created";
    }
    // A local reference is bound to this thread and its frame, but the bridge asks the loader from
    // other threads as well.
    g_loader = env->NewGlobalRef(loader);
    JavaBridge::setJavaVM(g_vm, g_loader);
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);
    return {};
}

}  // namespace

std::string startJvm() {
    // A static local runs its initializer once per process, even with several callers. The outcome
    // is kept either way, so a failed start is not tried again.
    static const bool started = [] {
        g_whyNot = createJvm();
        return true;
    }();
    (void)started;
    return g_whyNot;
}

void reset() {
    // Puts the loader back first, as a test may have left it off; after that the Java side forgets
    // its script.
    useClassLoader(true);
    callScript("reset", "()V", {});
}

void useClassLoader(bool use) {
    // Sets the same VM again with or without the loader. The global reference is kept, so
    // switching back needs no new loader.
    JavaBridge::setJavaVM(g_vm, use ? g_loader : nullptr);
}

std::vector<std::string> takeCallLog() {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(16);
    jclass log = supportClass(env, "standin/CallLog");
    auto lines = static_cast<jobjectArray>(
        env->CallStaticObjectMethod(log, staticMethod(env, log, "take", "()[Ljava/lang/String;")));
    check(env, lines != nullptr, "CallLog.take");
    std::vector<std::string> out;
    for (jsize i = 0, n = env->GetArrayLength(lines); i < n; ++i) {
        auto line = static_cast<jstring>(env->GetObjectArrayElement(lines, i));
        out.push_back(JavaBridge::toUtf8(env, line));
        // Released one by one because the frame has room for 16 references and the log may hold
        // hundreds of lines.
        env->DeleteLocalRef(line);
    }
    env->PopLocalFrame(nullptr);
    return out;
}

void answer(const std::string& key, const std::optional<std::string>& value) {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(4);
    // A missing value goes over as null, which is also how a test takes back an earlier "throw:"
    // entry.
    callScript("answer", "(Ljava/lang/String;Ljava/lang/String;)V",
               {object(javaText(env, key)), object(javaText(env, value))});
    env->PopLocalFrame(nullptr);
}

void videoResults(const std::string& placement, const std::vector<std::optional<std::string>>& texts) {
    JNIEnv* env = harnessEnv();
    // Room for one reference per text, as they all stay until the pop, plus a few for the class,
    // the array and the placement.
    env->PushLocalFrame(static_cast<jint>(texts.size()) + 8);
    jclass stringClass = env->FindClass("java/lang/String");
    check(env, stringClass != nullptr, "String class");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    check(env, array != nullptr, "String array");
    for (size_t i = 0; i < texts.size(); ++i) {
        // A missing text becomes a null element, so the array keeps its length and order.
        env->SetObjectArrayElement(array, static_cast<jsize>(i), javaText(env, texts[i]));
    }
    callScript("videoResults", "(Ljava/lang/String;[Ljava/lang/String;)V",
               {object(javaText(env, placement)), object(array)});
    env->PopLocalFrame(nullptr);
}

void classMode(const std::string& className, const std::string& mode) {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(4);
    callScript("classMode", "(Ljava/lang/String;Ljava/lang/String;)V",
               {object(javaText(env, className)), object(javaText(env, mode))});
    env->PopLocalFrame(nullptr);
}

bool awaitJavaThreads(int timeoutMillis) {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(4);
    jclass script = supportClass(env, "standin/Script");
    jboolean done = env->CallStaticBooleanMethod(script, staticMethod(env, script, "awaitThreads", "(J)Z"),
                                                 static_cast<jlong>(timeoutMillis));
    // Any boolean is a valid result, so only an exception counts as a failure.
    check(env, true, "Script.awaitThreads");
    env->PopLocalFrame(nullptr);
    return done != JNI_FALSE;
}

int javaThreadsNamed(const std::string& name) {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(4);
    jclass script = supportClass(env, "standin/Script");
    jint count = env->CallStaticIntMethod(
        script, staticMethod(env, script, "threadsNamed", "(Ljava/lang/String;)I"), javaText(env, name));
    check(env, true, "Script.threadsNamed");
    env->PopLocalFrame(nullptr);
    return count;
}

int liveCrossedObjects() {
    JNIEnv* env = harnessEnv();
    env->PushLocalFrame(4);
    jclass script = supportClass(env, "standin/Script");
    jint live = env->CallStaticIntMethod(script, staticMethod(env, script, "liveTracked", "()I"));
    check(env, true, "Script.liveTracked");
    env->PopLocalFrame(nullptr);
    return live;
}

// The JVM writes its warnings straight to file descriptor 1.
std::string jniWarningsDuring(const std::function<void()>& work) {
    // An array and not a literal, because mkstemp writes the chosen name over the X characters.
    char path[] = "/tmp/jni-warnings-XXXXXX";
    int file = mkstemp(path);
    if (file < 0) throw std::runtime_error("JVM harness: no temporary file");
    // Sends text that is already buffered to the real output, so it does not end up in the file.
    std::fflush(stdout);
    // Keeps the original output open under another number while descriptor 1 points to the file.
    int saved = dup(1);
    dup2(file, 1);
    try {
        work();
    } catch (...) {
        // Output must be restored before the exception leaves, or the rest of the test run would
        // print into the file.
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        close(file);
        unlink(path);
        throw;
    }
    // Flushed while descriptor 1 is still the file, so whatever the work printed through stdio is
    // captured too.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(file);
    // Opened anew by name in order to read from the start; the file can be removed only after
    // that.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

#endif

}  // namespace standin
