#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The test side of the Java bridge: one JVM per process with the stand-in Java classes, and the
// stand-ins' script and call log reached through plain JNI.
namespace standin {

// Starts the JVM on first use and hands it (with the stand-ins' class loader) to eng::JavaBridge.
// Answers why it cannot run in this build or on this machine, or an empty text when it runs.
std::string startJvm();

// Skips the current test, naming the reason, when there is no JVM.
#define STANDIN_REQUIRE_JVM()                                                 \
    do {                                                                      \
        std::string whyNot = ::standin::startJvm();                           \
        if (!whyNot.empty()) GTEST_SKIP() << "JVM tests skipped: " << whyNot; \
    } while (0)

// Hands the VM to the bridge again, with the stand-ins' class loader or without one (then the
// bridge finds classes with FindClass on the JVM's class path, which holds only the script and
// the call log). The tests start with the loader.
void useClassLoader(bool use);

// Waits for the Java threads of earlier calls, then forgets every answer, class mode and call.
void reset();

// Lines "<class>.<method>(<args>)" since the last call, oldest first.
std::vector<std::string> takeCallLog();

// Answers by key: "isAdReady:<placement>", "isAdBeOpenInLevel:<placement>:<level>",
// "isSupportExit", "isMoreGameBtn", "cpp_hapticIsAvailable" ("true" or "false"); "getChannel"
// (text, or null); "throw:<method>" (the method throws with this message).
void answer(const std::string& key, const std::optional<std::string>& value);

// The next openAd of `placement` answers with these texts (null ones included), in order, from
// one Java thread.
void videoResults(const std::string& placement, const std::vector<std::optional<std::string>>& texts);

// "present", "empty" (none of its methods) or "missing", for a stand-in class (dotted name).
void classMode(const std::string& className, const std::string& mode);

// Hands the VM to the bridge again, with the stand-ins' class loader or without one (then the
// bridge finds classes with FindClass on the JVM's class path, which holds only the script and
// the call log). The tests start with the loader.
void useClassLoader(bool use);

// Waits for the Java threads that deliver results; false when one still runs after the timeout.
bool awaitJavaThreads(int timeoutMillis = 5000);

// After a full collection: how many of the strings and exceptions that crossed between the
// stand-ins and native code since `reset` are still referenced (by leaked local references, say).
int liveCrossedObjects();

// Live Java threads with this name.
int javaThreadsNamed(const std::string& name);

}  // namespace standin

namespace standin {

// What the JVM's JNI checks (-Xcheck:jni) printed while `work` ran: "WARNING ..." lines for
// calls made with an exception pending, local references beyond the planned capacity, etc.
std::string jniWarningsDuring(const std::function<void()>& work);

}  // namespace standin
