/*
 * Checks colour parsing, conversion, offsetting, mixing and brightness, and then the gradients
 * built from such colours. Most colour operations exist twice, once for ColorManagerColor and once
 * for the engine's Color4F, and several tests send the same numbers through both to keep them in
 * step. A GradientManager must be set up before it is asked for a step: one setup ramps between
 * two colours, the other cycles through a list. Comparisons use a tolerance where arithmetic is
 * involved and zero tolerance where values should pass through unchanged.
 */
#include "core/colors/ColorByte.h"
#include "core/colors/ColorManager.h"
#include "core/colors/GradientManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Utils::ColorManager;
using Utils::ColorManagerColor;
using Utils::GradientManager;

// A tol of 0 asks for exact equality, which callers use when a component should be copied and not
// computed.
void expectColor(const ColorManagerColor& c, float r, float g, float b, float a, float tol = 1e-6f) {
    EXPECT_NEAR(c.red, r, tol);
    EXPECT_NEAR(c.green, g, tol);
    EXPECT_NEAR(c.blue, b, tol);
    EXPECT_NEAR(c.alpha, a, tol);
}

TEST(ColorHex, ParsesSixDigitTexts) {
    struct Case {
        const char* text;
        float r, g, b, a;
    };
    // The length is checked before the content: any text not six characters long gives all zero,
    // alpha included. Six characters give alpha 1 even when nothing can be read. Digits are read
    // as one number, so "12zzzz" is 0x12 = 18 and lands in the lowest byte, blue.
    const Case cases[] = {
        {"ffc000", 1, 192 / 255.0f, 0, 1},
        {"1C2EDA", 28 / 255.0f, 46 / 255.0f, 218 / 255.0f, 1},
        {"1c2eda", 28 / 255.0f, 46 / 255.0f, 218 / 255.0f, 1},
        {"000000", 0, 0, 0, 1},
        {"ffffff", 1, 1, 1, 1},
        {"#12345", 0, 0, 0, 1},  // unreadable six bytes: opaque black
        {"zzzzzz", 0, 0, 0, 1},
        {"12zzzz", 0, 0, 18 / 255.0f, 1},  // digits up to the first non-digit count
        {"0x00ff", 0, 0, 1, 1},            // optional prefix
        {"  00ff", 0, 0, 1, 1},            // leading blanks skipped
        {"", 0, 0, 0, 0},                  // wrong lengths: all zero
        {"ffc00", 0, 0, 0, 0},
        {"#ffc000", 0, 0, 0, 0},
        {"ffc0000", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectColor(ColorManager::colorStructForHex(c.text), c.r, c.g, c.b, c.a);
        eng::Color4F engine = ColorManager::colorForHex(c.text);
        // Exact equality works here because the expected values are the same single-precision
        // divisions by 255.
        EXPECT_EQ(engine, eng::Color4F(c.r, c.g, c.b, c.a));
    }
    // The exact single-precision values of the divisions.
    ColorManagerColor blue = ColorManager::colorStructForHex("1C2EDA");
    EXPECT_FLOAT_EQ(blue.red, 0.10980392f);
    EXPECT_FLOAT_EQ(blue.green, 0.18039216f);
    EXPECT_FLOAT_EQ(blue.blue, 0.85490197f);
}

TEST(ColorByte, TruncatesInsideAndHoldsTheEndsOutside) {
    const struct {
        float fraction;
        int byte;
    } cases[] = {{0.0f, 0},   {0.5f, 127},   {0.999f, 254}, {1.0f, 255},      {1.2f, 255},
                 {-0.1f, 0},  {1e30f, 255},  {-1e30f, 0},   {NAN, 0},         {INFINITY, 255}};
    for (const auto& c : cases) EXPECT_EQ(Utils::colorByte(c.fraction), c.byte) << c.fraction;
}

TEST(ColorU24, LowTwentyFourBitsOnly) {
    struct Case {
        uint32_t value;
        const char* hex;
    };
    // 16760832 is 0xFFC000. In 0xAB1C2EDA the top byte AB is dropped, and it doesn't become the
    // alpha, which is 1 for every value.
    const Case cases[] = {
        {16760832u, "ffc000"}, {0xAB1C2EDAu, "1c2eda"}, {0xFF000000u, "000000"}, {0x00ffffffu, "ffffff"}};
    for (const auto& c : cases) {
        ColorManagerColor expected = ColorManager::colorStructForHex(c.hex);
        ColorManagerColor actual = ColorManager::colorStructForU24(c.value);
        expectColor(actual, expected.red, expected.green, expected.blue, 1, 0);
    }
}

TEST(ColorConversions, RecordsAndEngineColours) {
    eng::Color4F engine{0.1f, 0.2f, 0.3f, 0.4f};
    expectColor(ColorManager::colorStructForColor(engine), 0.1f, 0.2f, 0.3f, 0.4f, 0);
    expectColor(ColorManager::colorStructForColorWithAlpha(engine, 0.9f), 0.1f, 0.2f, 0.3f, 0.9f, 0);
    EXPECT_EQ(ColorManager::colorForColorStruct({0.5f, 0.6f, 0.7f, 0.8f}),
              eng::Color4F(0.5f, 0.6f, 0.7f, 0.8f));
    // The given alpha replaces the colour's own 0.4 instead of being multiplied with it.
    EXPECT_EQ(ColorManager::UIColorWithAlpha(engine, 0), eng::Color4F(0.1f, 0.2f, 0.3f, 0));
}

TEST(ColorOffset, OnlyOneBoundApplies) {
    struct Case {
        float offset;
        ColorManagerColor in;
        ColorManagerColor out;
    };
    // The offset's sign picks the bound: above 0 the sum is limited to 1, otherwise it is raised
    // to at least 0. With 0.2, red 0.9 becomes 1.1 and is held at 1. Alpha is never offset or
    // limited, as the 2 in the third case shows.
    const Case cases[] = {
        {0.2f, {0.9f, 0.5f, 0, 0.4f}, {1, 0.7f, 0.2f, 0.4f}},
        {-0.2f, {0.1f, 0.5f, 1, 0.4f}, {0, 0.3f, 0.8f, 0.4f}},
        {0, {-0.5f, 1.5f, 0.5f, 2}, {0, 1.5f, 0.5f, 2}},   // raised to 0, not limited to 1
        {0.5f, {-0.8f, 0.8f, 0, 0}, {-0.3f, 1, 0.5f, 0}},  // positive offset: no lower bound
        {-0.5f, {1.8f, 0.2f, 1, 1}, {1.3f, 0, 0.5f, 1}},   // negative offset: no upper bound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        ColorManagerColor r = ColorManager::addOffsetToComponentsOfColorStruct(c.offset, c.in);
        expectColor(r, c.out.red, c.out.green, c.out.blue, c.out.alpha);
        eng::Color4F e =
            ColorManager::addOffsetToComponentsOfColor(c.offset, ColorManager::colorForColorStruct(c.in));
        expectColor(ColorManager::colorStructForColor(e), c.out.red, c.out.green, c.out.blue, c.out.alpha);
    }
}

TEST(ColorMix, WeightsAllFourComponents) {
    ColorManagerColor first{1, 0, 0.5f, 1};
    ColorManagerColor second{0, 1, 0.5f, 0.2f};
    struct Case {
        float weight;
        ColorManagerColor out;
    };
    // The result is first × weight + second × (1 - weight). At 0.25 alpha is 1 × 0.25 + 0.2 × 0.75
    // = 0.4, and at 2 it is 2 - 0.2 = 1.8.
    const Case cases[] = {
        {1, first},
        {0, second},
        {0.25f, {0.25f, 0.75f, 0.5f, 0.4f}},
        {2, {2, -1, 0.5f, 1.8f}},  // extrapolates without clamping
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        expectColor(ColorManager::addColorToColorWithAlpa(first, second, c.weight), c.out.red, c.out.green,
                    c.out.blue, c.out.alpha);
        eng::Color4F e = ColorManager::addUIColorToUIColorWithAlpha(
            ColorManager::colorForColorStruct(first), ColorManager::colorForColorStruct(second), c.weight);
        expectColor(ColorManager::colorStructForColor(e), c.out.red, c.out.green, c.out.blue, c.out.alpha);
    }
}

TEST(ColorScore, BrightnessIgnoresAlpha) {
    struct Case {
        ColorManagerColor color;
        float score;
    };
    // Red, green and blue weigh 0.299, 0.587 and 0.114 on a scale of 255, so pure red scores
    // 76.245. A higher score means a brighter colour, despite the function's name.
    const Case cases[] = {{{1, 1, 1, 0}, 255},
                          {{0, 0, 0, 1}, 0},
                          {{1, 0, 0, 1}, 76.245f},
                          {{0, 1, 0, 0.5f}, 149.685f},
                          {{0, 0, 1, 1}, 29.07f}};
    for (const auto& c : cases) EXPECT_NEAR(ColorManager::darknessScoreForColor(c.color), c.score, 1e-3f);
}

// Both alphas differ from 1, so a ramp that passed either of them on would fail the alpha checks
// below.
const ColorManagerColor kA{0.1f, 0.9f, 0.0f, 0.3f};
const ColorManagerColor kB{0.7f, 0.3f, 0.6f, 0.5f};

TEST(GradientLinear, StepsOfAThirtyStepRamp) {
    GradientManager g;
    g.initWithStartColorStruct(kA, kB, 30);
    // Thirty steps have 29 intervals, so step 0 is the start colour and step 29 the end colour
    // exactly.
    EXPECT_EQ(g.stepCount, 29);
    EXPECT_FALSE(g.usesColorList);
    struct Case {
        int step;
        ColorManagerColor expected;
    };
    // Steps outside 0 to 29 hold the nearer end. Step 10 is 10/29 of the way, so red is 0.1 + 0.6
    // × 10/29, about 0.307.
    const Case cases[] = {
        {0, kA},
        {-5, kA},
        {29, kB},
        {100, kB},
        {10, {0.1f + 0.6f * 10 / 29, 0.9f - 0.6f * 10 / 29, 0.6f * 10 / 29, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Alpha is never ramped: 1 at every step.
        expectColor(g.colorStructForStep(c.step), c.expected.red, c.expected.green, c.expected.blue, 1,
                    1e-5f);
    }
}

// With a single step there is no interval between the ends: step 0 gives the start colour and
// every later step tried gives the end colour.
TEST(GradientLinear, OneStepAndDegenerateRamps) {
    GradientManager one;
    one.initWithStartColorStruct(kA, kB, 1);
    expectColor(one.colorStructForStep(0), kA.red, kA.green, kA.blue, 1);
    expectColor(one.colorStructForStep(1), kB.red, kB.green, kB.blue, 1, 1e-6f);
    expectColor(one.colorStructForStep(7), kB.red, kB.green, kB.blue, 1, 1e-6f);

    // Fewer than one step: the start colour everywhere, never a division by zero.
    for (int steps : {0, -3}) {
        GradientManager g;
        g.initWithStartColorStruct(kA, kB, steps);
        for (int step : {-1, 0, 1, 50}) {
            SCOPED_TRACE(testing::Message() << steps << " steps, step " << step);
            expectColor(g.colorStructForStep(step), kA.red, kA.green, kA.blue, 1, 0);
        }
    }
}

TEST(GradientList, KeyColoursCycle) {
    const ColorManagerColor keys[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.25f}};
    GradientManager g;
    g.initWithColorStructs(keys, 3);
    EXPECT_TRUE(g.usesColorList);
    EXPECT_EQ(g.colors.size(), 3u);
    // The pairs are a step and the key it should give. Steps wrap by remainder, so 3001 gives key
    // 1, but a negative step gives key 0 instead of counting back from the end.
    const int indexForStep[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {-1, 0}, {3001, 1}};
    for (const auto& c : indexForStep) {
        const ColorManagerColor& k = keys[c[1]];
        expectColor(g.colorStructForStep(c[0]), k.red, k.green, k.blue, k.alpha, 0);  // alpha kept
    }
}

// A null pointer with a count of 0 is a valid setup, and asking for a step must then not index
// into the empty list or take a remainder by zero.
TEST(GradientList, WithoutKeyColoursAnswersAllZero) {
    GradientManager g;
    g.initWithColorStructs(nullptr, 0);
    for (int step : {0, 1, -2, 9}) expectColor(g.colorStructForStep(step), 0, 0, 0, 0, 0);
}

TEST(GradientCopy, CopyAnswersLikeItsSource) {
    const ColorManagerColor keys[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}};
    GradientManager list;
    list.initWithColorStructs(keys, 2);
    GradientManager linear;
    linear.initWithStartColorStruct(kA, kB, 50);

    // Both kinds go through the same copy, so the linear source also has to switch a copy that was
    // set up as a list back to ramping.
    for (GradientManager* source : {&list, &linear}) {
        GradientManager copy;
        // A copy target that held other key colours ends up with the source's only.
        const ColorManagerColor stale[] = {{0.3f, 0.3f, 0.3f, 0.3f}};
        copy.initWithColorStructs(stale, 1);
        copy.doCopyFrom(*source);
        EXPECT_EQ(copy.colors.size(), source->colors.size());
        // The range starts below 0 and runs past step 49, the last of the 50-step ramp, so held
        // ends are compared as well as the list's wrap-around.
        for (int step = -1; step < 60; ++step) {
            ColorManagerColor a = source->colorStructForStep(step);
            ColorManagerColor b = copy.colorStructForStep(step);
            expectColor(b, a.red, a.green, a.blue, a.alpha, 0);
        }
    }
}

}  // namespace
