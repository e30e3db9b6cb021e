// Timing and ease math of actions that need no node: a probe action records the fractions
// it is given.
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs interval actions without a scene node by stepping them by hand and looking at the fractions
// that reach a probe. Each test builds its actions inside an autorelease scope, holds the
// outermost one in a RefPtr, starts it with a null target and then calls step. The probe keeps the
// latest fraction and can append to a log shared between probes and callbacks, so one vector shows
// the order in which parts of a sequence finished. Frame counts follow from a fixed step of one
// sixtieth of a second.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a visible action: it changes nothing and only records. A null log is allowed, for
// tests that read just the last fraction.
class Probe : public eng::ActionInterval {
  public:
    static Probe* create(float duration, std::vector<std::string>* log, std::string name) {
        auto* probe = eng::createAutoreleased<Probe>(duration);
        probe->log_ = log;
        probe->name_ = std::move(name);
        return probe;
    }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override {
        last = t;
        // Writes only on a full fraction, so an action that is cut short leaves no entry.
        // Restarted by a repeat, the same probe writes again each round.
        if (log_ && t >= 1.0f) log_->push_back(name_ + " done");
    }
    // Starts outside the 0 to 1 range, so a probe that was never updated differs from one given
    // fraction 0.
    float last = -1.0f;

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Steps an action like the action manager does, one frame at a time; answers the frame (1-based)
// in which it was done, or 0.
int framesUntilDone(eng::Action& action, int limit, float dt = kFrame) {
    for (int frame = 1; frame <= limit; ++frame) {
        action.step(dt);
        if (action.isDone()) return frame;
    }
    return 0;
}

struct EaseCase {
    const char* name;
    bool easeIn;
    float rate;
    // Expected value at t = 0.5: 0.5^rate for ease in, 0.5^(1/rate) for ease out. Rate 3 gives
    // 0.125 and 0.7937.
    float atHalf;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheFormulaAtZeroHalfAndOne) {
    const auto& c = GetParam();
    auto f = [&](float t) { return c.easeIn ? eng::easeInValue(t, c.rate) : eng::easeOutValue(t, c.rate); };
    EXPECT_FLOAT_EQ(f(0.0f), 0.0f);
    EXPECT_NEAR(f(0.5f), c.atHalf, 1e-4f);
    EXPECT_FLOAT_EQ(f(1.0f), 1.0f);
    // Out-of-range and non-finite fractions are clamped.
    EXPECT_FLOAT_EQ(f(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(f(-0.5f), 0.0f);
    // A NaN fraction must come out as 0 and not pass through to the inner action.
    EXPECT_FLOAT_EQ(f(NAN), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EaseValues,
    ::testing::Values(EaseCase{"in2", true, 2.0f, 0.25f},       // t^2
                      EaseCase{"out2", false, 2.0f, 0.70711f},  // sqrt t
                      EaseCase{"in3", true, 3.0f, 0.125f}, EaseCase{"out3", false, 3.0f, 0.79370f},
                      EaseCase{"in1", true, 1.0f, 0.5f}, EaseCase{"badRateIsLinear", true, -2.0f, 0.5f},
                      EaseCase{"nanRateIsLinear", false, NAN, 0.5f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST(EaseAction, PassesEasedFractionsToItsInnerAction) {
    eng::AutoreleasePool::Scope scope;
    Probe* inner = Probe::create(1.0f, nullptr, "inner");
    eng::RefPtr<eng::EaseIn> ease(eng::EaseIn::create(inner, 2.0f));
    ASSERT_TRUE(ease);
    EXPECT_FLOAT_EQ(ease->duration(), 1.0f);
    ease->startWithTarget(nullptr);
    ease->step(0.5f);
    // Half of the one second duration is fraction 0.5, which rate 2 squares to 0.25 before the
    // probe sees it.
    EXPECT_FLOAT_EQ(inner->last, 0.25f);
    ease->step(0.5f);
    EXPECT_FLOAT_EQ(inner->last, 1.0f);
    EXPECT_TRUE(ease->isDone());
    EXPECT_EQ(eng::EaseOut::create(nullptr, 2.0f), nullptr);
}

// The starting frame counts, and float sums of 1/60 that fall a hair short still complete.
struct DurationCase {
    float duration;
    int frames;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.duration << " s";
}

// "0_3s", "Minus1s": test names take letters, digits and underscores only.
std::string durationName(const ::testing::TestParamInfo<DurationCase>& info) {
    char text[32];
    // %g rounds to six significant digits, so 0.3f prints as 0.3 without its float error and the
    // test name stays short.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(info.param.duration));
    std::string name;
    for (const char* c = text; *c; ++c) name += *c == '.' ? std::string("_") : *c == '-' ? std::string("Minus") : std::string(1, *c);
    return name + "s";
}

class IntervalFrames : public ::testing::TestWithParam<DurationCase> {};

TEST_P(IntervalFrames, CompleteAfterDurationTimesSixtyFrames) {
    eng::AutoreleasePool::Scope scope;
    eng::RefPtr<Probe> probe(Probe::create(GetParam().duration, nullptr, "p"));
    probe->startWithTarget(nullptr);
    // A duration between two frames ends on the later one: 0.18 s is 10.8 frames, so 11.
    EXPECT_EQ(framesUntilDone(*probe, 1000), GetParam().frames);
    // The last step may overshoot, as 11 frames do for 0.18 s, yet the fraction must end at
    // exactly 1.
    EXPECT_FLOAT_EQ(probe->last, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, IntervalFrames,
                         ::testing::Values(DurationCase{0.3f, 18}, DurationCase{0.15f, 9},
                                           DurationCase{0.18f, 11}, DurationCase{1.0f, 60},
                                           DurationCase{3.3f, 198}, DurationCase{0.0f, 1},
                                           DurationCase{-1.0f, 1}),
    durationName);

TEST(IntervalAction, FractionAtHalfTimeIsOneHalf) {
    eng::AutoreleasePool::Scope scope;
    eng::RefPtr<Probe> probe(Probe::create(0.3f, nullptr, "p"));
    probe->startWithTarget(nullptr);
    // Nine frames are 0.15 s, half of 0.3 s.
    for (int i = 0; i < 9; ++i) probe->step(kFrame);
    EXPECT_NEAR(probe->last, 0.5f, 1e-4f);
    EXPECT_FALSE(probe->isDone());
}

TEST(SequenceTiming, CallRunsInTheFrameItsPredecessorCompletes) {
    eng::AutoreleasePool::Scope scope;
    std::vector<std::string> log;
    int frame = 0;
    // Stays -1 if the callback never runs, which no frame number can match.
    int calledAt = -1;
    eng::RefPtr<eng::Sequence> sequence(eng::Sequence::create(
        {Probe::create(0.15f, &log, "fade"), eng::CallFunc::create([&] { calledAt = frame; }),
         eng::DelayTime::create(0.06f), eng::CallFunc::create([&] { log.push_back("second call"); }),
         Probe::create(0.15f, &log, "fade out")}));
    ASSERT_TRUE(sequence);
    EXPECT_NEAR(sequence->duration(), 0.36f, 1e-5f);
    sequence->startWithTarget(nullptr);
    // The callback reads this counter by reference, so it must be the outer variable. The loop
    // increments it once more after the finishing step, hence the minus one below.
    for (frame = 1; frame <= 30 && !sequence->isDone(); ++frame) sequence->step(kFrame);
    EXPECT_EQ(calledAt, 9);
    EXPECT_EQ(frame - 1, 22);  // 0.36 s with per-step leftovers carried on
    EXPECT_EQ(log, (std::vector<std::string>{"fade done", "second call", "fade out done"}));
}

TEST(SequenceTiming, LeftoverOfABigStepRunsLaterStepsInTheSameStep) {
    eng::AutoreleasePool::Scope scope;
    std::vector<std::string> log;
    eng::RefPtr<eng::Sequence> sequence(eng::Sequence::create(
        {Probe::create(0.1f, &log, "a"), Probe::create(0.1f, &log, "b"),
         eng::CallFunc::create([&] { log.push_back("call"); }), Probe::create(0.5f, &log, "c")}));
    sequence->startWithTarget(nullptr);
    // The 0.25 s are used up in order: 0.1 for a, 0.1 for b, none for the call, and 0.05 left for
    // c, which is far from its 0.5 s.
    sequence->step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a done", "b done", "call"}));
    EXPECT_FALSE(sequence->isDone());
    // A sequence needs at least one real action: an empty list and a lone null both give null.
    EXPECT_EQ(eng::Sequence::create({}), nullptr);
    EXPECT_EQ(eng::Sequence::create({nullptr}), nullptr);
}

TEST(SequenceTiming, CallThatStopsItsSequenceEndsTheStep) {
    eng::AutoreleasePool::Scope scope;
    std::vector<std::string> log;
    eng::Sequence* raw = nullptr;
    eng::RefPtr<eng::Sequence> sequence(
        eng::Sequence::create({eng::CallFunc::create([&] { raw->stop(); }),
                               eng::CallFunc::create([&] { log.push_back("after stop"); })}));
    // The callback captures the pointer by reference because the sequence does not exist yet while
    // its list is built; it must be set before the first step.
    raw = sequence.get();
    sequence->startWithTarget(nullptr);
    sequence->step(kFrame);
    EXPECT_TRUE(log.empty());
}

TEST(RepeatForeverTiming, RestartsEachRoundAndCarriesTheRemainder) {
    eng::AutoreleasePool::Scope scope;
    std::vector<std::string> log;
    eng::RefPtr<eng::RepeatForever> pulse(eng::RepeatForever::create(
        eng::Sequence::create({Probe::create(0.18f, &log, "up"), Probe::create(0.18f, &log, "down")})));
    ASSERT_TRUE(pulse);
    pulse->startWithTarget(nullptr);
    // A round is 21.6 frames. If the remainder were dropped, each would take 22 and only nine
    // would fit in 216 frames.
    for (int i = 0; i < 216; ++i) pulse->step(kFrame);  // 3.6 s = 10 rounds
    EXPECT_FALSE(pulse->isDone());
    EXPECT_EQ(std::count(log.begin(), log.end(), "up done"), 10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "down done"), 10);
    // A round of no duration runs once per step rather than looping for ever.
    int calls = 0;
    eng::RefPtr<eng::RepeatForever> instant(
        eng::RepeatForever::create(eng::CallFunc::create([&] { ++calls; })));
    instant->startWithTarget(nullptr);
    instant->step(kFrame);
    instant->step(kFrame);
    EXPECT_EQ(calls, 2);
}

}  // namespace
