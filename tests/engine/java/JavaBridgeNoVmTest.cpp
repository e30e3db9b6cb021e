/*
 * Checks how the bridge answers in a process where no Java VM was ever handed to it. Each call
 * must return its default and log one line, raw lookups and registration must fail in the same
 * way, and a call whose arguments do not fit its signature must be turned down before the VM is
 * even looked for. Nothing here starts a JVM, and the tests count on that.
 */
#include "engine/base/Log.h"
#include "engine/java/JavaBridge.h"

#include <gtest/gtest.h>

// A process without a Java VM (the desktop game) behaves like a device without the classes.
namespace {

using eng::JavaBridge;

TEST(JavaBridgeWithoutVm, EveryCallLogsOneLineAndAnswersItsDefault) {
    // Without this the calls below could succeed or fail for other reasons, and the log lines
    // would not match.
    ASSERT_FALSE(JavaBridge::hasJavaVM());
    eng::LogCapture log;

    JavaBridge::callStaticVoid("com/zentaro/game/AndroidBridge", "openAd", "(Ljava/lang/String;)V",
                               {"banner"});
    EXPECT_FALSE(
        JavaBridge::callStaticBoolean("com.marrowkin.cpp.HapticManager", "cpp_hapticIsAvailable", "()Z"));
    EXPECT_EQ(
        JavaBridge::callStaticString("com/zentaro/game/AndroidBridge", "getChannel", "()Ljava/lang/String;"),
        "");

    // Class names appear with slashes even where the call was given dots, as for HapticManager.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "JavaBridge: com/zentaro/game/AndroidBridge.openAd(Ljava/lang/String;)V: no Java VM",
                  "JavaBridge: com/marrowkin/cpp/HapticManager.cpp_hapticIsAvailable()Z: no Java VM",
                  "JavaBridge: com/zentaro/game/AndroidBridge.getChannel()Ljava/lang/String;: no Java VM",
              }));
}

#if defined(ENG_HAS_JNI)
TEST(JavaBridgeWithoutVm, RawLookupsAndRegistrationFailWithOneLineEach) {
    eng::LogCapture log;
    EXPECT_EQ(JavaBridge::env(), nullptr);
    EXPECT_FALSE(JavaBridge::findStaticMethod("com.zentaro.game.AndroidBridge", "TJCustomEvent",
                                              "(Ljava/lang/String;Ljava/util/HashMap;)V"));
    // The null function pointer does no harm here, because the registration fails before it is
    // used.
    JNINativeMethod method{const_cast<char*>("VideoCallBack"), const_cast<char*>("(Ljava/lang/String;)V"),
                           nullptr};
    EXPECT_FALSE(JavaBridge::registerNatives("com.zentaro.game.GameJniCallback", &method, 1));
    // Neither the null environment nor the null string is touched; the answer is simply empty
    // text.
    EXPECT_EQ(JavaBridge::toUtf8(nullptr, nullptr), "");
    // Two lines only: env() and toUtf8() stay silent.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "JavaBridge: "
                  "com/zentaro/game/AndroidBridge.TJCustomEvent(Ljava/lang/String;Ljava/util/HashMap;)V: "
                  "no Java VM",
                  "JavaBridge: natives of com/zentaro/game/GameJniCallback: no Java VM",
              }));
}
#endif

// A call whose arguments do not fit its signature would be undefined behaviour in JNI: it is
// refused before any lookup, with or without a VM.
TEST(JavaBridgeWithoutVm, CallsThatDoNotFitTheirSignatureAreRefused) {
    struct Case {
        const char* signature;
        std::vector<eng::JavaArg> args;
        const char* problem;
    };
    // The first three cases have too few arguments, too many, and the right ones in the wrong
    // order. Then come a type that the bridge cannot pass, a return type that does not fit a
    // boolean call, and two malformed signatures, one without the opening bracket and one without
    // the closing bracket.
    const Case cases[] = {
        {"(Ljava/lang/String;I)Z", {"level_win"}, "does not match the arguments"},
        {"(Ljava/lang/String;)Z", {"level_win", 3}, "does not match the arguments"},
        {"(Ljava/lang/String;I)Z", {3, "level_win"}, "does not match the arguments"},
        {"(Ljava/lang/String;Ljava/util/HashMap;)Z",
         {"a", "b"},
         "takes an argument other than String or int"},
        {"(Ljava/lang/String;)V", {"a"}, "does not return Z"},
        {"Ljava/lang/String;)Z", {"a"}, "is not a method signature"},
        {"(Ljava/lang/String;", {"a"}, "is not a method signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        eng::LogCapture log;
        // No such class exists and there is no VM, yet the logged problem is the signature, which
        // shows that it is checked first.
        EXPECT_FALSE(JavaBridge::callStaticBoolean("a.B", "m", c.signature, c.args));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0],
                  std::string("JavaBridge: a/B.m") + c.signature + ": " + c.problem + ", not called");
    }
}

}  // namespace
