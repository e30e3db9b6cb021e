/*
 * Runs the native-to-Java bridge against a real JVM inside the test process and checks each call
 * from both sides: the Java call log tells what arrived, and a log capture tells what the bridge
 * reported. The fixture starts from a reset script and a drained main-thread queue. A test then
 * scripts answers or class modes, calls the bridge, and takes the call log, which empties it for
 * the next step. Results that Java threads send back are gathered in one mutex-guarded global and
 * handled when the main thread runs its queue. A build without JNI keeps a single test instead.
 */
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "tests/engine/java/JvmHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

#if !defined(ENG_HAS_JNI)

// Keeps one test in a build without JNI. The rest of the file is compiled out there, since it
// needs types such as JNIEnv and jstring.
TEST(JavaBridgeJvm, NeedsAJdk) {
    STANDIN_REQUIRE_JVM();
}

#else

namespace {

using eng::JavaBridge;

// Slashed here and dotted in the two names below, because the bridge takes both spellings. Its own
// log lines name the class with slashes, while the Java call log and classMode() use dots.
const char* const kBridge = "com/zentaro/game/AndroidBridge";
const char* const kHaptics = "com.marrowkin.cpp.HapticManager";
const char* const kCallback = "com.zentaro.game.GameJniCallback";

// Tests share one JVM, one Java script and one main-thread queue, so what a test leaves behind in
// them is put right in SetUp rather than at its end.
class JavaBridgeJvm : public ::testing::Test {
  protected:
    void SetUp() override {
        STANDIN_REQUIRE_JVM();
        // Calls into Java, so the JVM has to be there first. It also puts the class loader back,
        // in case a test stopped while the loader was switched off.
        standin::reset();
        // Tasks left over in the shared queue would be counted by a later test that compares
        // pendingCount() with what it sent.
        eng::MainThreadQueue::shared().runPending();
    }

    // Sees the calling thread only: a pending exception belongs to one JNIEnv, and a JNIEnv to one
    // thread.
    static bool exceptionPending() { return JavaBridge::env()->ExceptionCheck() == JNI_TRUE; }
};

TEST_F(JavaBridgeJvm, FindsClassesByDottedAndSlashedNames) {
    standin::answer("isSupportExit", "true");
    standin::answer("cpp_hapticIsAvailable", "true");
    // The same two methods are asked for under both spellings of their class, and the line in the
    // Java log must not depend on the spelling.
    struct Case {
        const char* className;
        const char* method;
        const char* logged;
    };
    const Case cases[] = {
        {"com/zentaro/game/AndroidBridge", "isSupportExit", "com.zentaro.game.AndroidBridge.isSupportExit()"},
        {"com.zentaro.game.AndroidBridge", "isSupportExit", "com.zentaro.game.AndroidBridge.isSupportExit()"},
        {"com.marrowkin.cpp.HapticManager", "cpp_hapticIsAvailable",
         "com.marrowkin.cpp.HapticManager.cpp_hapticIsAvailable()"},
        {"com/marrowkin/cpp/HapticManager", "cpp_hapticIsAvailable",
         "com.marrowkin.cpp.HapticManager.cpp_hapticIsAvailable()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Declared inside the loop, so each case starts with no captured lines.
        eng::LogCapture log;
        EXPECT_TRUE(JavaBridge::callStaticBoolean(c.className, c.method, "()Z"));
        // Taking the log empties it, which is why each pass can expect exactly its own line.
        EXPECT_EQ(standin::takeCallLog(), std::vector<std::string>{c.logged});
        EXPECT_TRUE(log.lines().empty());
    }
}

// Without a class loader the bridge uses FindClass, which wants slashed names: the script class
// is on the JVM's class path, the stand-ins are not.
TEST_F(JavaBridgeJvm, WithoutAClassLoaderClassesComeFromTheClassPath) {
    standin::answer("isSupportExit", "true");
    // From here on the bridge has no loader to ask and falls back to FindClass.
    standin::useClassLoader(false);
    for (const char* name : {"standin.Script", "standin/Script"}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        // flag() answers from the scripted table for the key it is given, so "isSupportExit"
        // yields the "true" set above.
        EXPECT_TRUE(JavaBridge::callStaticBoolean(name, "flag", "(Ljava/lang/String;)Z", {"isSupportExit"}));
        EXPECT_TRUE(log.lines().empty());
    }
    eng::LogCapture log;
    // FindClass reports a missing class as NoClassDefFoundError with slashes, whereas the loader
    // path gives ClassNotFoundException with dots; the expected line pins down which path was
    // taken.
    EXPECT_FALSE(JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "JavaBridge: com/zentaro/game/AndroidBridge.isSupportExit()Z: class "
                               "com/zentaro/game/AndroidBridge not found (java.lang.NoClassDefFoundError: "
                               "com/zentaro/game/AndroidBridge)"});
    EXPECT_FALSE(exceptionPending());
    // The next call goes through the loader again and finds the class that was missing a moment
    // ago, so the failure was not remembered.
    standin::useClassLoader(true);
    EXPECT_TRUE(JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z"));
}

TEST_F(JavaBridgeJvm, TextAndIntArgumentsArriveInOrder) {
    // The call is kept as a function because each case has its own signature and argument list,
    // which a plain table row could not hold.
    struct Case {
        std::function<void()> call;
        const char* logged;
    };
    const Case cases[] = {
        {[] { JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {"banner"}); },
         "com.zentaro.game.AndroidBridge.openAd(\"banner\")"},
        {[] {
             JavaBridge::callStaticVoid(kBridge, "openYsAd", "(Ljava/lang/String;IIII)V",
                                        {"load_msg", 100, 50, 150, 1595});
         },
         "com.zentaro.game.AndroidBridge.openYsAd(\"load_msg\", 100, 50, 150, 1595)"},
        {[] {
             // One more int in the signature selects another overload of openYsAd. The values -7
             // and 2147483647, the largest jint, show that the sign and the full width survive.
             JavaBridge::callStaticVoid(kBridge, "openYsAd", "(Ljava/lang/String;IIIII)V",
                                        {"mini_video", 270, 324, -7, 2147483647, 1});
         },
         "com.zentaro.game.AndroidBridge.openYsAd(\"mini_video\", 270, 324, -7, 2147483647, 1)"},
        {[] {
             // Digits passed as text must stay text: the log shows "1001" in quotes, where an int
             // would stand bare.
             JavaBridge::callStaticVoid(kBridge, "finishLevel", "(Ljava/lang/String;Ljava/lang/String;)V",
                                        {"1001", "0"});
         },
         "com.zentaro.game.AndroidBridge.finishLevel(\"1001\", \"0\")"},
        {[] {
             // An empty text is still an argument and has to arrive in its place, logged as a pair
             // of quotes.
             JavaBridge::callStaticVoid(kBridge, "TJCustomEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                                        {"app_home_show", ""});
         },
         "com.zentaro.game.AndroidBridge.TJCustomEvent(\"app_home_show\", \"\")"},
        {[] { JavaBridge::callStaticVoid("com/marrowkin/cpp/HapticManager", "cpp_impactOccurred", "()V"); },
         "com.marrowkin.cpp.HapticManager.cpp_impactOccurred()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        eng::LogCapture log;
        // The bridge is called only after the capture exists, so a complaint about any argument
        // would be caught below.
        c.call();
        EXPECT_EQ(standin::takeCallLog(), std::vector<std::string>{c.logged});
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(JavaBridgeJvm, AnswersComeFromTheJavaSide) {
    // The key of a scripted answer is the method name followed by its arguments, joined with
    // colons: ("level_win", 12) looks up "isAdBeOpenInLevel:level_win:12".
    standin::answer("isAdReady:gift_mfzs", "true");
    standin::answer("isAdBeOpenInLevel:level_win:12", "true");
    standin::answer("getChannel", "xiaomi");
    EXPECT_TRUE(JavaBridge::callStaticBoolean(kBridge, "isAdReady", "(Ljava/lang/String;)Z", {"gift_mfzs"}));
    EXPECT_FALSE(JavaBridge::callStaticBoolean(kBridge, "isAdReady", "(Ljava/lang/String;)Z", {"dj_mfzs"}));
    EXPECT_TRUE(JavaBridge::callStaticBoolean(kBridge, "isAdBeOpenInLevel", "(Ljava/lang/String;I)Z",
                                              {"level_win", 12}));
    // Differs from the call above only in the int, 11 instead of 12, so the number must have taken
    // part in the lookup.
    EXPECT_FALSE(JavaBridge::callStaticBoolean(kBridge, "isAdBeOpenInLevel", "(Ljava/lang/String;I)Z",
                                               {"level_win", 11}));
    EXPECT_EQ(JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;"), "xiaomi");

    // A null Java string is an empty text, and not a failure.
    eng::LogCapture log;
    // The harness hands over std::nullopt as a null reference, which replaces "xiaomi" as the
    // answer.
    standin::answer("getChannel", std::nullopt);
    EXPECT_EQ(JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(log.lines().empty());
}

// Every call looks its class up again, so a class that comes back after being missing is found.
TEST_F(JavaBridgeJvm, MissingClassOrMethodLogsOneLineAndAnswersTheDefault) {
    struct Case {
        const char* name;
        const char* mode;  // for the class of the call
        // Makes the call and tells whether it gave the default of its return type. Void calls have
        // no answer to compare, so they return true and are judged by the log line alone.
        std::function<bool()> callIsDefault;
        const char* logged;
    };
    // A "missing" class fails to load and an "empty" one loads without its methods. In the two
    // "present" cases the class is complete and only the signature fails to match.
    const Case cases[] = {
        {"missing class, text answer", "missing",
         [] { return JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;").empty(); },
         "JavaBridge: com/zentaro/game/AndroidBridge.getChannel()Ljava/lang/String;: class "
         "com/zentaro/game/AndroidBridge not found (java.lang.ClassNotFoundException: "
         "com.zentaro.game.AndroidBridge)"},
        {"missing method, boolean answer", "empty",
         [] {
             return !JavaBridge::callStaticBoolean(kBridge, "isAdReady", "(Ljava/lang/String;)Z",
                                                   {"gift_mfzs"});
         },
         "JavaBridge: com/zentaro/game/AndroidBridge.isAdReady(Ljava/lang/String;)Z: static method not "
         "found"},
        {"missing method, no answer", "empty",
         [] {
             JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {"banner"});
             return true;
         },
         "JavaBridge: com/zentaro/game/AndroidBridge.openAd(Ljava/lang/String;)V: static method not found"},
        {"other signature", "present",
         [] {
             // openYsAd exists with four and with five ints, but not with three. JNI matches the
             // whole signature, so a near miss is not found.
             JavaBridge::callStaticVoid(kBridge, "openYsAd", "(Ljava/lang/String;III)V",
                                        {"load_msg", 1, 2, 3});
             return true;
         },
         "JavaBridge: com/zentaro/game/AndroidBridge.openYsAd(Ljava/lang/String;III)V: static method not "
         "found"},
        {"other return type", "present",
         [] { return !JavaBridge::callStaticBoolean(kBridge, "openExitGame", "()Z"); },
         "JavaBridge: com/zentaro/game/AndroidBridge.openExitGame()Z: static method not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again on each pass, because the end of the pass before put the class back to
        // "present".
        standin::classMode("com.zentaro.game.AndroidBridge", c.mode);
        {
            eng::LogCapture log;
            EXPECT_TRUE(c.callIsDefault());
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged});
            // A failed lookup leaves a Java exception behind; the bridge has to clear it or the
            // next JNI call would break the rules.
            EXPECT_FALSE(exceptionPending());
            // The lookup failed, so no Java method may have run.
            EXPECT_TRUE(standin::takeCallLog().empty());
        }
        // Brings the class back and calls it at once, within the same pass, to show that the
        // failed lookup did not stick.
        standin::classMode("com.zentaro.game.AndroidBridge", "present");
        JavaBridge::callStaticVoid(kBridge, "openExitGame", "()V");
        EXPECT_EQ(standin::takeCallLog(),
                  std::vector<std::string>{"com.zentaro.game.AndroidBridge.openExitGame()"});
    }

    eng::LogCapture log;
    // Stays in force until the next test's reset().
    standin::classMode(kHaptics, "empty");
    EXPECT_FALSE(JavaBridge::callStaticBoolean(kHaptics, "cpp_hapticIsAvailable", "()Z"));
    EXPECT_FALSE(
        JavaBridge::callStaticBoolean("com.marrowkin.cpp.NoSuchClass", "cpp_hapticIsAvailable", "()Z"));
    // The raw lookup reports its failure like the calls do, and its result tests as false.
    EXPECT_FALSE(JavaBridge::findStaticMethod(kBridge, "noSuchMethod", "()V"));
    // One line for each of the three lookups above: a method missing from the emptied class, an
    // unknown class, and an unknown method of a complete class.
    EXPECT_EQ(log.count("JavaBridge: "), 3u);
    EXPECT_EQ(log.count("not found"), 3u);
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JavaBridgeJvm, JavaExceptionIsClearedLoggedAndGivesTheDefault) {
    // One case for each kind of return: text, boolean and void. Each has to survive a throwing
    // method.
    struct Case {
        const char* method;
        std::function<bool()> callIsDefault;
        const char* logged;
    };
    const Case cases[] = {
        {"getChannel",
         [] { return JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;").empty(); },
         "JavaBridge: com/zentaro/game/AndroidBridge.getChannel()Ljava/lang/String; threw "
         "java.lang.IllegalStateException: scripted failure"},
        {"isSupportExit", [] { return !JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z"); },
         "JavaBridge: com/zentaro/game/AndroidBridge.isSupportExit()Z threw java.lang.IllegalStateException: "
         "scripted failure"},
        {"showToast",
         [] {
             JavaBridge::callStaticVoid(kBridge, "showToast", "(Ljava/lang/String;)V", {"hi"});
             return true;
         },
         "JavaBridge: com/zentaro/game/AndroidBridge.showToast(Ljava/lang/String;)V threw "
         "java.lang.IllegalStateException: scripted failure"},
    };
    // Makes the Java answer differ from the default. Once the method throws, a false can only come
    // from the bridge's handling of the exception.
    standin::answer("isSupportExit", "true");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // A "throw:" key makes the named method throw an IllegalStateException with the value as
        // its message, which is the text expected in the log line.
        standin::answer(std::string("throw:") + c.method, "scripted failure");
        eng::LogCapture log;
        EXPECT_TRUE(c.callIsDefault());
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged});
        EXPECT_FALSE(exceptionPending());
        EXPECT_EQ(standin::takeCallLog().size(), 1u);  // the method did run
    }
    // Removes the throw. The "true" scripted before the loop still stands, so the bridge must
    // return it and carry nothing over from the failed call.
    standin::answer("throw:isSupportExit", std::nullopt);
    EXPECT_TRUE(JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z"));
}

// Raw JNI code of the caller may leave an exception pending; the bridge must not call into Java
// on top of it.
TEST_F(JavaBridgeJvm, AnExceptionLeftPendingByTheCallerIsClearedFirst) {
    standin::answer("isSupportExit", "true");
    JNIEnv* env = JavaBridge::env();
    // A failed FindClass returns null and also leaves NoClassDefFoundError pending on this thread,
    // which is the state the test needs.
    EXPECT_EQ(env->FindClass("com/zentaro/game/NotThere"), nullptr);
    // Stops here if nothing is pending, since the rest would then pass without testing anything.
    ASSERT_TRUE(exceptionPending());
    eng::LogCapture log;
    // The scripted true shows that the call went ahead after the clearing and was not given up
    // with the default.
    EXPECT_TRUE(JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z"));
    // The line names the earlier exception, so the caller's mistake can be told apart from a
    // failure of this call.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "JavaBridge: com/zentaro/game/AndroidBridge.isSupportExit()Z: cleared an earlier "
                  "exception first (java.lang.NoClassDefFoundError: com/zentaro/game/NotThere)"});
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JavaBridgeJvm, NonAsciiTextSurvivesBothDirections) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // JNI's own UTF functions use a modified UTF-8 that writes NUL as two bytes and an emoji as
    // two three-byte surrogates. Plain UTF-8 writes U+1F3AE in four bytes, and UTF-16 as the pair
    // D83C DFAE, so these cases need a real conversion. The NUL case passes its length of 3
    // because the text would otherwise end after "a".
    const Case cases[] = {
        {"chinese", "\xE5\x85\xB3\xE5\x8D\xA1", u"\u5173\u5361"},
        {"emoji", "\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
        {"mixed", "\xE6\xB8\xA0\xE9\x81\x93 \xF0\x9F\x98\x80 #1", u"\u6E20\u9053 \U0001F600 #1"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"empty", "", u""},
    };
    JNIEnv* env = JavaBridge::env();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Java string holds the right UTF-16 units...
        jstring s = JavaBridge::newString(env, c.utf8);
        ASSERT_NE(s, nullptr);
        // The length counts UTF-16 units, not characters or bytes: the single emoji gives 2.
        std::u16string units(static_cast<size_t>(env->GetStringLength(s)), u'\0');
        // jchar and char16_t are both 16 bits wide but are different types, hence the cast.
        // GetStringRegion copies into the buffer, so there is nothing to release.
        env->GetStringRegion(s, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        EXPECT_EQ(units, c.utf16);
        EXPECT_EQ(JavaBridge::toUtf8(env, s), c.utf8);
        // newString() leaves the caller with a local reference, which on this thread would
        // otherwise stay until the thread detaches.
        env->DeleteLocalRef(s);

        // ...and a text goes to Java and comes back unchanged.
        JavaBridge::callStaticVoid(kBridge, "showToast", "(Ljava/lang/String;)V", {c.utf8});
        // The log text itself comes back through toUtf8(), so this checks the argument on its way
        // in and the log line on its way out.
        EXPECT_EQ(standin::takeCallLog(),
                  std::vector<std::string>{"com.zentaro.game.AndroidBridge.showToast(\"" + c.utf8 + "\")"});
        // Now the other direction: the text is stored in Java first and then returned as the
        // result of a bridge call.
        standin::answer("getChannel", c.utf8);
        EXPECT_EQ(JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;"), c.utf8);
        EXPECT_EQ(standin::takeCallLog(),
                  std::vector<std::string>{"com.zentaro.game.AndroidBridge.getChannel()"});
    }
    // A null string reads as empty text, which agrees with what callStaticString gives for a null
    // answer.
    EXPECT_EQ(JavaBridge::toUtf8(env, nullptr), "");
}

// The map the porting bridge builds for its custom events, made here through plain JNI with the
// helper's environment and method lookup.
class HashMapBuilder {
  public:
    // The class, the map and the values made later are local references. The builder is therefore
    // tied to the thread of env and to the local frame that is open when it is made.
    explicit HashMapBuilder(JNIEnv* env) : env_(env) {
        hashMap_ = checked(env->FindClass("java/util/HashMap"));
        map_ = checked(env->NewObject(hashMap_, checked(env->GetMethodID(hashMap_, "<init>", "(I)V")), 8));
        // Generics are erased in Java bytecode, so put() has to be looked up with plain Object
        // parameters and an Object result, whatever the map holds.
        put_ = checked(
            env->GetMethodID(hashMap_, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"));
    }

    // Each of these boxes its value with valueOf, so that the Java side can tell Integer, Float,
    // Double and Boolean apart by class.
    jobject integer(int v) { return box("java/lang/Integer", "(I)Ljava/lang/Integer;", v); }
    // Variadic JNI calls take a float argument promoted to double.
    jobject floating(float v) {
        return box("java/lang/Float", "(F)Ljava/lang/Float;", static_cast<double>(v));
    }
    jobject real(double v) { return box("java/lang/Double", "(D)Ljava/lang/Double;", v); }
    // A bool is promoted to int in a variadic call, which is the form JNI reads for a Z parameter.
    jobject boolean(bool v) { return box("java/lang/Boolean", "(Z)Ljava/lang/Boolean;", v); }
    jobject text(const std::string& v) { return JavaBridge::newString(env_, v); }
    // The values are created by the caller before the list exists. Their local references stay in
    // the open frame after the list holds them too.
    jobject list(std::initializer_list<jobject> values) {
        jclass arrayList = checked(env_->FindClass("java/util/ArrayList"));
        jobject list =
            checked(env_->NewObject(arrayList, checked(env_->GetMethodID(arrayList, "<init>", "()V"))));
        jmethodID add = checked(env_->GetMethodID(arrayList, "add", "(Ljava/lang/Object;)Z"));
        // add() returns a boolean that carries no news for an ArrayList; the wrapper is there for
        // a possible exception.
        for (jobject v : values) checked(env_->CallBooleanMethod(list, add, v));
        return list;
    }

    void put(const std::string& key, jobject value) {
        // HashMap.put returns the value formerly stored under the key, or null for a new key. Only
        // in the first case is there a reference to delete.
        jobject old = checked(env_->CallObjectMethod(map_, put_, text(key), value));
        if (old) env_->DeleteLocalRef(old);
    }
    jobject map() const { return map_; }

  private:
    // T must be a type that a variadic JNI call reads correctly for the signature, so a float has
    // to be widened to double before it gets here.
    template <typename T>
    jobject box(const char* cls, const char* signature, T value) {
        jclass c = checked(env_->FindClass(cls));
        return checked(env_->CallStaticObjectMethod(
            c, checked(env_->GetStaticMethodID(c, "valueOf", signature)), value));
    }

    // Hands its argument straight through, so it can wrap a JNI call inside an expression. A
    // pending exception is cleared before the next JNI call may run; the test is marked as failed
    // but goes on.
    template <typename T>
    T checked(T result) {
        if (JavaBridge::clearException(env_, "building the map")) ADD_FAILURE() << "Java exception";
        return result;
    }

    JNIEnv* env_;
    jclass hashMap_;
    jobject map_;
    // A method ID is not a reference. It needs no release and holds for as long as its class stays
    // loaded.
    jmethodID put_;
};

TEST_F(JavaBridgeJvm, HashMapValuesArriveWithTheirJavaClasses) {
    JNIEnv* env = JavaBridge::env();
    // JNI promises room for only 16 local references by default, and the map, its keys and its
    // values need far more. The frame reserves 256 and lets one pop free them all.
    ASSERT_EQ(env->PushLocalFrame(256), JNI_OK);
    HashMapBuilder values(env);
    values.put("level", values.integer(-3));
    values.put("scale", values.floating(1.5f));
    values.put("ratio", values.real(0.25));
    values.put("won", values.boolean(true));
    values.put("skin", values.text("\xE5\x85\xB3 1"));
    // Nested elements have to keep their classes as well: 1, 2.5 and 3.0 must show up as Integer,
    // Float and Double inside the list.
    values.put("list", values.list({values.integer(1), values.floating(2.5f), values.real(3.0),
                                    values.boolean(false), values.text("x")}));
    // An empty list must arrive as a list without elements, not as null.
    values.put("none", values.list({}));
    // The keys stand in alphabetical order here, not in the order of the puts, since a HashMap
    // keeps no insertion order.
    const std::string map =
        "HashMap{String \"level\"=Integer -3, String \"list\"=ArrayList[Integer 1, Float 2.5, Double 3.0, "
        "Boolean false, "
        "String \"x\"], String \"none\"=ArrayList[], String \"ratio\"=Double 0.25, String \"scale\"=Float "
        "1.5, "
        "String \"skin\"=String \"\xE5\x85\xB3 1\", String \"won\"=Boolean true}";

    {
        // The block ends the life of the lookup result before PopLocalFrame runs below.
        auto event = JavaBridge::findStaticMethod(kBridge, "TJCustomEvent",
                                                  "(Ljava/lang/String;Ljava/util/HashMap;)V");
        ASSERT_TRUE(event);
        // The bridge's own calls take only String and int arguments, so a map has to go through
        // raw JNI. The caller must then deal with exceptions itself, as the next line does.
        env->CallStaticVoidMethod(event.cls(), event.method(), values.text("self_Start"), values.map());
        EXPECT_FALSE(JavaBridge::clearException(env, "TJCustomEvent"));
    }
    {
        // Same name with an int added, so this checks that the lookup picks the overload by
        // signature.
        auto event = JavaBridge::findStaticMethod(kBridge, "TJCustomEvent",
                                                  "(Ljava/lang/String;Ljava/util/HashMap;I)V");
        ASSERT_TRUE(event);
        env->CallStaticVoidMethod(event.cls(), event.method(), values.text("self_InGame"), values.map(), 300);
        EXPECT_FALSE(JavaBridge::clearException(env, "TJCustomEvent"));
    }
    // Frees every local reference made since the push. The builder and its map must not be used
    // after this.
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(standin::takeCallLog(),
              (std::vector<std::string>{
                  "com.zentaro.game.AndroidBridge.TJCustomEvent(\"self_Start\", " + map + ")",
                  "com.zentaro.game.AndroidBridge.TJCustomEvent(\"self_InGame\", " + map + ", 300)",
              }));
}

// What the native VideoCallBack saw: the Java thread it ran on, and, once the main thread ran
// the posted tasks, each text with the thread that handled it.
struct Deliveries {
    // Guards both lists, which Java threads and the main thread fill.
    std::mutex mutex;
    std::vector<std::thread::id> javaThreads;
    std::vector<std::pair<std::string, std::thread::id> > handled;
};
// Global because a native method is a plain function that receives no pointer of the test's own.
Deliveries g_deliveries;

// Runs on whichever Java thread made the call. It only notes the thread and posts the text; the
// handling itself is left to the main thread.
void JNICALL videoCallBack(JNIEnv* env, jclass, jstring result) {
    // Converted here because the jstring is a local reference, valid on this thread and only until
    // the native method returns. The task posted below runs later and elsewhere.
    std::string text = JavaBridge::toUtf8(env, result);
    {
        // Held for this one note and released before post(), so the two locks are not nested.
        std::lock_guard<std::mutex> lock(g_deliveries.mutex);
        g_deliveries.javaThreads.push_back(std::this_thread::get_id());
    }
    // The text is captured by value, since the local variable is gone by the time the task runs.
    eng::MainThreadQueue::shared().post([text] {
        std::lock_guard<std::mutex> lock(g_deliveries.mutex);
        g_deliveries.handled.emplace_back(text, std::this_thread::get_id());
    });
}

// Name and signature must match the native method declared in the Java class. The casts are there
// because JNINativeMethod has non-const char pointers, while the literals are const.
const JNINativeMethod kVideoCallBack{const_cast<char*>("VideoCallBack"),
                                     const_cast<char*>("(Ljava/lang/String;)V"),
                                     reinterpret_cast<void*>(&videoCallBack)};

TEST_F(JavaBridgeJvm, ResultsFromAJavaThreadRunOnTheMainThreadInOrder) {
    // Has to come before the first result is sent: Java throws UnsatisfiedLinkError when it calls
    // a native method that is not bound.
    ASSERT_TRUE(JavaBridge::registerNatives(kCallback, &kVideoCallBack, 1));
    // Nine results, with malformed texts, a null, an empty text and a repeated one among them. The
    // bridge has to deliver them unjudged, as many as were sent and in this order.
    const std::vector<std::optional<std::string> > sent = {
        "gift_mfzs#1", "gift_mfzs#0", "gift_mfzs#",  "gift_mfzs#2#x", std::nullopt, "",
        "gift_mfzs",   "gift_mfzs#1", "skin_mfzs#1",
    };
    standin::videoResults("gift_mfzs", sent);
    auto& queue = eng::MainThreadQueue::shared();

    // Returns without waiting for the results, which a Java thread sends on its own.
    JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {"gift_mfzs"});
    // Once the Java threads are done, each native call has been made and each task posted, so the
    // counts below are final.
    ASSERT_TRUE(standin::awaitJavaThreads());
    // A request nobody scripted an answer for gets none.
    JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {"gift_mfzs"});
    ASSERT_TRUE(standin::awaitJavaThreads());

    const std::thread::id main = std::this_thread::get_id();
    {
        // This lock must end before runPending(): the tasks lock the same mutex on this thread,
        // and a std::mutex locked twice by one thread can hang.
        std::lock_guard<std::mutex> lock(g_deliveries.mutex);
        ASSERT_EQ(g_deliveries.javaThreads.size(), sent.size());
        for (auto id : g_deliveries.javaThreads) EXPECT_NE(id, main);
        // Nothing may be handled yet, because the main thread has not run its queue.
        EXPECT_TRUE(g_deliveries.handled.empty());
    }
    // Nine tasks wait, and running the queue reports nine done. The second request added none.
    EXPECT_EQ(queue.pendingCount(), sent.size());
    EXPECT_EQ(queue.runPending(), sent.size());

    std::lock_guard<std::mutex> lock(g_deliveries.mutex);
    ASSERT_EQ(g_deliveries.handled.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        // A null text arrives as "", so std::nullopt and the empty entry look the same on the
        // native side.
        EXPECT_EQ(g_deliveries.handled[i].first, sent[i].value_or("")) << i;
        EXPECT_EQ(g_deliveries.handled[i].second, main) << i;
    }
    // Only the two requests are in the Java log; the results went the other way.
    EXPECT_EQ(standin::takeCallLog(),
              (std::vector<std::string>(2, "com.zentaro.game.AndroidBridge.openAd(\"gift_mfzs\")")));
}

TEST_F(JavaBridgeJvm, RegisteringNativesFailsWithOneLineWhenTheClassLacksThem) {
    struct Case {
        const char* mode;
        const char* logged;
    };
    // An "empty" class loads but lacks the native method, so the JVM refuses the registration. Its
    // expected text stops at the bracket because the JVM words the rest of the message.
    const Case cases[] = {
        {"empty",
         "JavaBridge: natives of com/zentaro/game/GameJniCallback: not registered "
         "(java.lang.NoSuchMethodError: "},
        {"missing",
         "JavaBridge: natives of com/zentaro/game/GameJniCallback: class not found "
         "(java.lang.ClassNotFoundException: com.zentaro.game.GameJniCallback)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        standin::classMode(kCallback, c.mode);
        eng::LogCapture log;
        EXPECT_FALSE(JavaBridge::registerNatives(kCallback, &kVideoCallBack, 1));
        // Also guards the access to the first line below.
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 matches only at the very start, which makes this a prefix test.
        EXPECT_EQ(log.lines()[0].rfind(c.logged, 0), 0u) << log.lines()[0];
        EXPECT_FALSE(exceptionPending());
    }
}

TEST_F(JavaBridgeJvm, OtherThreadsAreAttachedOnUseAndDetachedAtExit) {
    standin::answer("isSupportExit", "true");
    // Counted first and compared as a difference, so the test does not rely on there being no such
    // thread already.
    const int before = standin::javaThreadsNamed("eng-native");
    bool answer = false;
    int during = -1;
    // A fresh native thread that the JVM does not know. The bridge call inside has to attach it
    // before it can use JNI.
    std::thread worker([&] {
        answer = JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z");
        // Counted from inside the worker, while it is still attached; after the join it would be
        // too late.
        during = standin::javaThreadsNamed("eng-native");
    });
    // join() returns after the thread's exit work has finished, so the detach is over, and both
    // results can be read without a lock.
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(standin::javaThreadsNamed("eng-native"), before);
}

// Many calls of every kind, failures included. The JVM's JNI checks (-Xcheck:jni) print a
// warning for any JNI call made while an exception is pending; and every string or exception that
// crossed must be collectable afterwards, which it is not while a leaked local reference holds it
// (on a thread attached from native code those live until the thread detaches).
void manyBridgeCalls(JNIEnv* env) {
    // Each round makes five calls that reach a Java method, one of which is scripted to throw, and
    // two that fail in the lookup. Fifty rounds give 250 logged calls, 50 exceptions and 100
    // lookup failures.
    for (int i = 0; i < 50; ++i) {
        JavaBridge::callStaticString(kBridge, "getChannel", "()Ljava/lang/String;");
        JavaBridge::callStaticBoolean(kBridge, "isAdBeOpenInLevel", "(Ljava/lang/String;I)Z",
                                      {"level_win", i});
        JavaBridge::callStaticVoid(kBridge, "openYsAd", "(Ljava/lang/String;IIIII)V",
                                   {"mini_video", 1, 2, 3, 4, 1});
        JavaBridge::callStaticVoid(kBridge, "finishLevel", "(Ljava/lang/String;Ljava/lang/String;)V",
                                   {"7", "0"});
        JavaBridge::callStaticBoolean(kBridge, "isSupportExit", "()Z");
        JavaBridge::callStaticBoolean(kHaptics, "cpp_hapticIsAvailable", "()Z");
        JavaBridge::callStaticVoid("com/zentaro/game/NoSuchClass", "openAd", "(Ljava/lang/String;)V", {"x"});
        // A lookup that succeeds but is not followed by a call. It adds nothing to either log, yet
        // its class reference must be released too.
        JavaBridge::findStaticMethod(kBridge, "openAd", "(Ljava/lang/String;)V");
        // Exercises the string helpers on their own. The reference belongs to the caller here, so
        // the loop deletes it itself.
        jstring s = JavaBridge::newString(env, "\xF0\x9F\x8E\xAE");
        JavaBridge::toUtf8(env, s);
        env->DeleteLocalRef(s);
    }
}

// Has the parameters of VideoCallBack so that it can be registered under that name. The text is
// ignored, and env is that of the calling Java thread.
void JNICALL manyBridgeCallsNative(JNIEnv* env, jclass, jstring) {
    manyBridgeCalls(env);
}

TEST_F(JavaBridgeJvm, CallsKeepTheJniRulesAndReleaseWhatTheyReference) {
    standin::answer("throw:isSupportExit", "scripted failure");
    standin::classMode(kHaptics, "empty");
    eng::LogCapture log;
    // Starts at -1 so that a worker that never got to the count cannot pass for a clean 0.
    int live = -1;
    std::string warnings = standin::jniWarningsDuring([&] {
        // A thread of its own, so the loop begins with a newly attached thread and no local
        // references from earlier tests.
        std::thread worker([&] {
            manyBridgeCalls(JavaBridge::env());
            // Must be read before the worker ends: detaching frees the thread's local references
            // and would hide a leak.
            live = standin::liveCrossedObjects();
        });
        worker.join();
    });
    EXPECT_EQ(warnings.find("WARNING"), std::string::npos) << warnings.substr(0, 600);
    EXPECT_EQ(live, 0);
    // One for each round, from the scripted isSupportExit failure.
    EXPECT_EQ(log.count("threw"), 50u);
    // Two for each round: the emptied haptics class and the unknown class.
    EXPECT_EQ(log.count("not found"), 100u);
    EXPECT_EQ(standin::takeCallLog().size(), 250u);

    // The same inside a native method called on a Java thread.
    const JNINativeMethod calls{const_cast<char*>("VideoCallBack"),
                                const_cast<char*>("(Ljava/lang/String;)V"),
                                reinterpret_cast<void*>(&manyBridgeCallsNative)};
    // Binds VideoCallBack to the loop, in place of any function registered for it before.
    ASSERT_TRUE(JavaBridge::registerNatives(kCallback, &calls, 1));
    // A single result, so the native method and its fifty rounds run once.
    standin::videoResults("run", {"now"});
    warnings = standin::jniWarningsDuring([] {
        JavaBridge::callStaticVoid(kBridge, "openAd", "(Ljava/lang/String;)V", {"run"});
        // The wait belongs inside the captured section, because the warnings would come from the
        // Java thread.
        EXPECT_TRUE(standin::awaitJavaThreads());
    });
    EXPECT_EQ(warnings.find("WARNING"), std::string::npos) << warnings.substr(0, 600);
    // The 250 calls of the loop plus the openAd that started it.
    EXPECT_EQ(standin::takeCallLog().size(), 251u);
}

}  // namespace

#endif
