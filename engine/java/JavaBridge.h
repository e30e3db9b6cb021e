#pragma once

#include <string>
#include <vector>

#if defined(ENG_HAS_JNI)
#include <jni.h>
#endif

namespace eng {

// One argument of a static Java call: a text (a new java.lang.String) or a 32-bit int.
class JavaArg {
  public:
    enum class Kind { Text, Int };

    JavaArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
    JavaArg(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    JavaArg(int value) : kind_(Kind::Int), int_(value) {}
    // Pixel boxes and the like are truncated by the caller, never here.
    JavaArg(float) = delete;
    JavaArg(double) = delete;

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    int intValue() const { return int_; }

  private:
    Kind kind_;
    std::string text_;
    int int_ = 0;
};

// Static calls into the application's Java side. Class names may be dotted ("a.b.C") or slashed
// ("a/b/C"). Every call looks its class and method up again; a failed lookup writes one log line
// and the call answers its default (no effect, false, empty text). Pending Java exceptions are
// cleared and logged, and the local references a call makes are released before it returns.
//
// The Java VM belongs to whoever embeds it (the platform on a phone, a test harness here) and is
// handed over with `setJavaVM`. Without one (the desktop default) every lookup fails as above.
// Any thread may call; a thread that is not attached to the VM is attached on first use and
// detached when it exits.
class JavaBridge {
  public:
    JavaBridge() = delete;

    // `signature` is the JNI signature; its arguments must be Ljava/lang/String; or I and match
    // `args`, its return type V, Z or Ljava/lang/String; as the function's name says.
    static void callStaticVoid(const std::string& className, const std::string& method,
                               const std::string& signature, const std::vector<JavaArg>& args = {});
    static bool callStaticBoolean(const std::string& className, const std::string& method,
                                  const std::string& signature, const std::vector<JavaArg>& args = {});
    // A null Java answer gives an empty text.
    static std::string callStaticString(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::vector<JavaArg>& args = {});

    static bool hasJavaVM();

#if defined(ENG_HAS_JNI)
    // Hands the VM over (null takes it away). `classLoader`, when given, resolves every class
    // instead of FindClass: threads attached from native code only see the system class path, so
    // on a phone the platform passes the application's class loader. Call before other threads
    // use the bridge.
    static void setJavaVM(JavaVM* vm, jobject classLoader = nullptr);

    // The calling thread's environment, attached as needed; null without a VM.
    static JNIEnv* env();

    // A static method found by `findStaticMethod`, for calls with other argument types (maps,
    // lists). Only for the thread that looked it up; releases its class reference when destroyed.
    class StaticMethod {
      public:
        StaticMethod() = default;
        StaticMethod(JNIEnv* env, jclass cls, jmethodID method) : env_(env), cls_(cls), method_(method) {}
        ~StaticMethod();
        StaticMethod(StaticMethod&& other) noexcept;
        StaticMethod& operator=(StaticMethod&& other) noexcept;
        StaticMethod(const StaticMethod&) = delete;
        StaticMethod& operator=(const StaticMethod&) = delete;

        explicit operator bool() const { return method_ != nullptr; }
        JNIEnv* env() const { return env_; }
        jclass cls() const { return cls_; }
        jmethodID method() const { return method_; }

      private:
        JNIEnv* env_ = nullptr;
        jclass cls_ = nullptr;
        jmethodID method_ = nullptr;
    };

    // Empty (after one log line) when the VM, the class or the method is missing.
    static StaticMethod findStaticMethod(const std::string& className, const std::string& method,
                                         const std::string& signature);

    // Java string → UTF-8; null gives an empty text.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // UTF-8 → new Java string (a local reference the caller deletes); null when Java is out of memory.
    static jstring newString(JNIEnv* env, const std::string& text);

    // When an exception is pending: clears it, logs "JavaBridge: <context> threw <exception>" and
    // answers true.
    static bool clearException(JNIEnv* env, const std::string& context);

    // Binds native functions to the class's `native` methods (RegisterNatives); false after one log
    // line when the class or one of the methods is missing.
    static bool registerNatives(const std::string& className, const JNINativeMethod* methods, int count);
#endif
};

}  // namespace eng
