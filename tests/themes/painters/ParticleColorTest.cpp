/*
 * Checks which theme colour a body painter gives a particle. The solid painter must answer its
 * main colour whatever the index, while the crate picks by random draw. The crate tests seed the
 * shared generator first, so their results repeat from run to run.
 */
#include "engine/base/SharedRandom.h"
#include "themes/bodies/CrateBodyTheme.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(ParticleColor, PlainPaintersAnswerTheirMainColourForAnyIndex) {
    SolidBodyTheme painter;
    painter.mainColor = {0.1f, 0.2f, 0.3f, 0.4f};
    painter.secondColor = {0.9f, 0.9f, 0.9f, 1.0f};
    for (int index : {0, 1, -7, 1000}) {
        const Utils::ColorManagerColor color = painter.particleColor(index);
        EXPECT_FLOAT_EQ(color.red, 0.1f);
        EXPECT_FLOAT_EQ(color.alpha, 0.4f);
    }
}

// Three distinct reds tell the crate's colours apart.
TEST(ParticleColor, CrateDrawsAmongItsSecondThirdAndMainColours) {
    CrateBodyTheme crate;
    crate.mainColor = {0.1f, 0.0f, 0.0f, 1.0f};
    crate.secondColor = {0.2f, 0.0f, 0.0f, 1.0f};
    crate.thirdColor = {0.3f, 0.0f, 0.0f, 1.0f};
    crate.fourthColor = {0.4f, 0.0f, 0.0f, 1.0f};
    crate.fifthColor = {0.5f, 0.0f, 0.0f, 1.0f};
    eng::SharedRandom::seed(7);
    std::map<float, int> counts;
    const int draws = 3000;
    // The red value is the map key, so draws of one colour share one tally.
    for (int i = 0; i < draws; ++i) ++counts[crate.particleColor(i).red];

    // Five colours were set but three may turn up, so a fourth or fifth colour stops the test
    // here.
    ASSERT_EQ(counts.size(), 3u);
    // With 3000 draws each tally must lie strictly between 850 and 1150.
    for (float red : {0.1f, 0.2f, 0.3f}) {
        EXPECT_GT(counts[red], draws / 3 - 150) << red;
        EXPECT_LT(counts[red], draws / 3 + 150) << red;
    }
}

// The draw follows the shared engine: 0 gives the second colour, 1 the third, 2 the main one.
TEST(ParticleColor, CrateMapsEachDrawToItsColour) {
    CrateBodyTheme crate;
    crate.mainColor = {0.1f, 0.0f, 0.0f, 1.0f};
    crate.secondColor = {0.2f, 0.0f, 0.0f, 1.0f};
    crate.thirdColor = {0.3f, 0.0f, 0.0f, 1.0f};
    const float byDraw[] = {0.2f, 0.3f, 0.1f};
    eng::SharedRandom::seed(42);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(eng::SharedRandom::intInRange(0, 2));
    // Seeding again replays the sequence stored above; each call must therefore take exactly one
    // draw, or later colours would slip out of step.
    eng::SharedRandom::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(crate.particleColor(0).red, byDraw[expected[i]]) << i;
}

}  // namespace
