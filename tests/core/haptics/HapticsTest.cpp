#include "core/haptics/HapticManager.h"
#include "engine/base/Log.h"
#include "tests/engine/java/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

const char kClass[] = "com.marrowkin.cpp.HapticManager";

class Haptics : public ::testing::Test {
  protected:
    void SetUp() override {
        STANDIN_REQUIRE_JVM();
        standin::reset();
    }
};

TEST_F(Haptics, AvailabilityIsTheJavaAnswer) {
    for (const char* answer : {"true", "false"}) {
        SCOPED_TRACE(answer);
        standin::answer("cpp_hapticIsAvailable", answer);
        EXPECT_EQ(HapticManager::hapticIsAvailable(), std::string(answer) == "true");
        EXPECT_EQ(standin::takeCallLog(), Calls{"com.marrowkin.cpp.HapticManager.cpp_hapticIsAvailable()"});
    }
}

TEST_F(Haptics, ImpactCallsTheJavaSide) {
    HapticManager::impactOccurred();
    EXPECT_EQ(standin::takeCallLog(), Calls{"com.marrowkin.cpp.HapticManager.cpp_impactOccurred()"});
}

TEST_F(Haptics, MissingJavaSideLogsAndAnswersFalse) {
    // With a scripted answer of true, a false result below can come only from the failed lookup.
    standin::answer("cpp_hapticIsAvailable", "true");
    for (const char* mode : {"empty", "missing"}) {
        SCOPED_TRACE(mode);
        standin::classMode(kClass, mode);
        // A new capture for each mode starts the count at zero; the two calls that follow account
        // for the two lines.
        eng::LogCapture log;
        EXPECT_FALSE(HapticManager::hapticIsAvailable());
        HapticManager::impactOccurred();
        EXPECT_EQ(log.count("not found"), 2u);
        EXPECT_TRUE(standin::takeCallLog().empty());
    }
    // The loop ends with the class missing, so it is put back here.
    standin::classMode(kClass, "present");
}

TEST_F(Haptics, AJavaExceptionGivesFalse) {
    standin::answer("cpp_hapticIsAvailable", "true");
    // The prefixed key makes the method throw, which must win over the answer of true set above.
    standin::answer("throw:cpp_hapticIsAvailable", "no vibrator");
    eng::LogCapture log;
    EXPECT_FALSE(HapticManager::hapticIsAvailable());
    EXPECT_EQ(log.count("threw"), 1u);
}

}  // namespace
