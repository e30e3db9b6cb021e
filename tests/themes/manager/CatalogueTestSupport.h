/*
 * Gives the catalogue tests a common fixture and colour helpers. The fixture builds a fresh
 * ThemeManager before each test, and build can replace it with one for another country. The
 * helpers turn hex text into colour structs and compare colours with a small tolerance, reporting
 * all components on failure.
 */
#pragma once

#include "core/colors/ColorManager.h"
#include "core/colors/ColorManagerColor.h"
#include "engine/base/Log.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace catalogue_test {

inline Utils::ColorManagerColor hex(const std::string& text) {
    return Utils::ColorManager::colorStructForHex(text);
}

inline ::testing::AssertionResult sameColor(const Utils::ColorManagerColor& actual,
                                            const Utils::ColorManagerColor& expected) {
    // One step of an 8-bit component is 1/255, about 0.0039, so this absorbs float rounding yet
    // still tells neighbouring hex values apart.
    const float tolerance = 1e-5f;
    const bool close = std::abs(actual.red - expected.red) < tolerance &&
                       std::abs(actual.green - expected.green) < tolerance &&
                       std::abs(actual.blue - expected.blue) < tolerance &&
                       std::abs(actual.alpha - expected.alpha) < tolerance;
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.red << ", " << actual.green << ", " << actual.blue << ", " << actual.alpha
           << ") expected (" << expected.red << ", " << expected.green << ", " << expected.blue << ", "
           << expected.alpha << ")";
}

// Converts the engine colour first, so both colour types share one comparison and one failure
// message.
inline ::testing::AssertionResult sameColor(const eng::Color4F& actual,
                                            const Utils::ColorManagerColor& expected) {
    return sameColor(Utils::ColorManager::colorStructForColor(actual), expected);
}

// One catalogue built for a country, with its log lines kept out of the test output.
class Catalogue : public ::testing::Test {
  protected:
    // Destroys the previous manager, so pointers into the old catalogue are invalid after a second
    // call.
    void build(const std::string& country) { manager_ = std::make_unique<ThemeManager>(country); }
    void SetUp() override { build(""); }

    ThemeManager& manager() { return *manager_; }

    // Declared before manager_, so it outlives the manager when the fixture is destroyed.
    eng::LogCapture log_;
    std::unique_ptr<ThemeManager> manager_;
};

}  // namespace catalogue_test
