#include "MusicPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using music::Score;
using music::SoxRun;

Score read(const std::string& text) {
    Score score;
    std::string error;
    EXPECT_TRUE(music::readScore(text, "t.score", score, error)) << error;
    return score;
}

// The segments of a voice run: the arguments after its output, split at ":".
std::vector<std::vector<std::string>> segments(const SoxRun& run) {
    std::vector<std::vector<std::string>> out(1);
    bool after = false;
    for (const std::string& a : run.arguments) {
        if (!after) {
            after = a == run.output;
            continue;
        }
        if (a == ":") {
            out.emplace_back();
        } else {
            out.back().push_back(a);
        }
    }
    return out;
}

// A segment's length in samples: the length sox is given ("synth <n>s …" or "trim 0 <n>s"); -1
// when it is not given in samples.
int64_t segmentSamples(const std::vector<std::string>& segment) {
    const std::string& length = segment.at(0) == "trim" ? segment.at(2) : segment.at(1);
    if (length.empty() || length.back() != 's') return -1;
    return std::stoll(length.substr(0, length.size() - 1));
}

// 240 notes and rests of 0.375 s (16537.5 samples each): as lengths in seconds sox rounds each on
// its own and the voice comes out 2.7 ms long; as rounded places the lengths alternate and add up.
TEST(MusicPlan, NoteLengthsAreWholeSamplesRoundedFromTheirExactPlaces) {
    std::string text = "tempo 160\nbeats 3\nbars 80\nvoice a 1 0 synth {length} sine {pitch}\n";
    for (int bar = 1; bar <= 80; ++bar) text += "bar " + std::to_string(bar) + " a C4 1 r 1 G4 1\n";
    const Score score = read(text);
    const music::MusicPlan plan = music::planMusic(score, "sox", "/work", "/out.ogg");
    ASSERT_EQ(plan.voices.size(), 1u);
    const auto segs = segments(plan.voices[0]);
    ASSERT_EQ(segs.size(), 240u);

    int64_t at = 0;
    std::set<int64_t> lengths;
    for (size_t i = 0; i < segs.size(); ++i) {
        SCOPED_TRACE(i);
        const int64_t length = segmentSamples(segs[i]);
        ASSERT_GT(length, 0);
        // The note's start is its exact place rounded: i × 16537.5, half up.
        EXPECT_EQ(at, static_cast<int64_t>(std::floor(i * 16537.5 + 0.5)));
        lengths.insert(length);
        at += length;
    }
    EXPECT_EQ(lengths, (std::set<int64_t>{16537, 16538}));
    EXPECT_EQ(at, score.loopSamples());
    EXPECT_EQ(score.loopSamples(), 3969000);  // 240 × 0.375 s exactly
}

TEST(MusicPlan, TheRunsRenderTheVoicesMixPanFoldAndEncodeWithRepeatableNoise) {
    const Score score = read(R"(tempo 120
beats 4
bars 1
overhang 0.5
quality 3
voice left 0.8 -1 synth {length} sine {pitch} fade q 0.01 {length} 0.05
voice mid  0.5 0  synth {length} whitenoise
mix reverb 20
master norm -4
bar 1 left C4 2 r 2
bar 1 mid x 1 r 3
)");
    const music::MusicPlan plan = music::planMusic(score, "/usr/bin/sox", "/w", "/out/loop.ogg.part");
    ASSERT_EQ(plan.voices.size(), 2u);
    const std::vector<std::string> voiceStart = {
        "/usr/bin/sox",     "-R", "-r", "44100", "-c", "1", "-n", "-e", "floating-point", "-b", "32",
        "/w/voice-left.wav"};
    const auto& left = plan.voices[0].arguments;
    ASSERT_GE(left.size(), voiceStart.size());
    EXPECT_EQ(std::vector<std::string>(left.begin(), left.begin() + voiceStart.size()), voiceStart);
    // C4 for 2 beats (44100 samples at 120 a minute), a rest of 2 beats, the overhang's silence.
    EXPECT_EQ(segments(plan.voices[0]),
              (std::vector<std::vector<std::string>>{
                  {"synth", "44100s", "sine", "261.626", "fade", "q", "0.01", "44100s", "0.05"},
                  {"trim", "0", "44100s"},
                  {"trim", "0", "22050s"}}));
    EXPECT_EQ(segments(plan.voices[1]),
              (std::vector<std::vector<std::string>>{
                  {"synth", "22050s", "whitenoise"}, {"trim", "0", "66150s"}, {"trim", "0", "22050s"}}));

    // Merged, hard left at 0.8, the middle at equal power, then the mix's effects.
    EXPECT_EQ(plan.mix.arguments,
              (std::vector<std::string>{"/usr/bin/sox", "-R", "-M", "/w/voice-left.wav", "/w/voice-mid.wav",
                                        "-e", "floating-point", "-b", "32", "/w/mix.wav", "remix",
                                        "1v0.8000,2v0.3536", "1v0.0000,2v0.3536", "reverb", "20"}));
    ASSERT_EQ(plan.tail.size(), 1u);
    EXPECT_EQ(plan.tail[0].arguments,
              (std::vector<std::string>{"/usr/bin/sox", "-R", "/w/mix.wav", "-e", "floating-point", "-b",
                                        "32", "/w/tail.wav", "trim", "88200s"}));
    EXPECT_EQ(plan.fold.arguments,
              (std::vector<std::string>{"/usr/bin/sox", "-R", "-m", "-v", "1", "/w/mix.wav", "-v", "1",
                                        "/w/tail.wav", "-C", "3", "-t", "ogg", "/out/loop.ogg.part", "trim",
                                        "0", "88200s", "norm", "-4"}));
}

TEST(MusicPlan, WithoutAnOverhangNothingIsFolded) {
    const Score score =
        read("tempo 120\nbeats 1\nbars 1\nvoice a 1 0 synth {length} whitenoise\nbar 1 a x 1\n");
    const music::MusicPlan plan = music::planMusic(score, "sox", "/w", "/o.ogg");
    EXPECT_TRUE(plan.tail.empty());
    EXPECT_EQ(plan.fold.arguments, (std::vector<std::string>{"sox", "-R", "/w/mix.wav", "-C", "3", "-t",
                                                             "ogg", "/o.ogg", "trim", "0", "22050s"}));
    // One voice is not merged.
    EXPECT_EQ(std::count(plan.mix.arguments.begin(), plan.mix.arguments.end(), "-M"), 0);
}

}  // namespace
