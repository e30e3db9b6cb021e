/*
 * Feeds score texts to readScore and checks either the parsed voices, notes and sample counts or
 * the one-line error that a bad text gives. Note starts and lengths are compared as fractions, so
 * thirds of a beat are checked exactly rather than within a tolerance. The readers for single note
 * names and lengths are also called directly, with good and bad texts. The last test reads a score
 * from a path given by a macro at build time and bounds its playing time. Each reading starts from
 * a fresh Score and error string, so nothing carries over between cases.
 */
#include "Score.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using music::Fraction;
using music::Note;
using music::Score;

// Each written bar must fill its 4 beats. Bass bar 1 does so as 1 + 0.5 + 0.5 + three thirds + 1,
// and hat bar 2 as 0.5 + 0.25 + 3.25. Bass has no bar 2 and hat no bar 1, which gives the reader
// one gap at the end of a voice and one at the start.
const char kSmall[] = R"(# a two-bar loop
tempo 132
beats 4
bars 2
overhang 1.5
voice bass 0.5 -0.25 synth {length} pluck {pitch} fade q 0.002 {length} 0.04
voice hat  0.1 0.5   synth {length} whitenoise fade q 0.001 {length} 0.05
mix reverb 30
master norm -3
bar 1 bass C2 1  r 0.5  C2 0.5  G2 1/3 A2 1/3 B2 1/3  C3 1
bar 2 hat  r 0.5 x 0.25 r 3.25
)";

TEST(Score, ReadsTheHeaderVoicesAndBarsAndFillsMissingBarsWithRests) {
    Score score;
    std::string error;
    // The assertion stops the test here on a failed reading, because the checks below index into
    // voices and notes.
    ASSERT_TRUE(music::readScore(kSmall, "small.score", score, error)) << error;
    EXPECT_TRUE(score.tempo == (Fraction{132, 1}));
    EXPECT_EQ(score.beatsPerBar, 4);
    EXPECT_EQ(score.bars, 2);
    EXPECT_DOUBLE_EQ(score.overhangSeconds, 1.5);
    EXPECT_EQ(score.mix, (std::vector<std::string>{"reverb", "30"}));
    EXPECT_EQ(score.master, (std::vector<std::string>{"norm", "-3"}));
    ASSERT_EQ(score.voices.size(), 2u);

    const music::Voice& bass = score.voices[0];
    EXPECT_EQ(bass.name, "bass");
    EXPECT_DOUBLE_EQ(bass.volume, 0.5);
    EXPECT_DOUBLE_EQ(bass.pan, -0.25);
    // Bar 1's eight notes, then bar 2 as one rest.
    ASSERT_EQ(bass.notes.size(), 8u);
    EXPECT_EQ(bass.notes[1].kind, Note::Kind::Rest);
    EXPECT_EQ(bass.notes[4].name, "A2");
    EXPECT_NEAR(bass.notes[4].frequency, 110.0, 1e-9);
    // Starts count beats from the beginning of the loop: 1 + 0.5 + 0.5 + 1/3 = 7/3.
    EXPECT_TRUE(bass.notes[4].start == (Fraction{7, 3}));
    EXPECT_EQ(bass.notes[7].kind, Note::Kind::Rest);
    EXPECT_TRUE(bass.notes[7].start == (Fraction{4, 1}));

    const music::Voice& hat = score.voices[1];
    ASSERT_EQ(hat.notes.size(), 4u);  // bar 1 a rest, then r x r
    EXPECT_EQ(hat.notes[2].kind, Note::Kind::Hit);
    // Hat's missing first bar still takes up 4 beats, so the hit after half a beat of bar 2 starts
    // at 4.5, which is 9/2.
    EXPECT_TRUE(hat.notes[2].start == (Fraction{9, 2}));

    // 8 beats at 132 a minute: 160363.63… samples.
    EXPECT_EQ(score.loopSamples(), 160364);
    // 1.5 s × 44100 samples a second.
    EXPECT_EQ(score.overhangSamples(), 66150);
    EXPECT_NEAR(score.barSeconds(), 240.0 / 132.0, 1e-12);
}

TEST(Score, AFaultIsOneLineNamingTheFileAndLine) {
    const std::string header = "tempo 120\nbeats 4\nbars 2\nvoice lead 0.5 0 synth {length} sine {pitch}\n";
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // Each text is meant to trip one rule, and the expected part of the message carries the line
    // number where one applies. A missing tempo belongs to no line, so that case looks for the
    // wording alone.
    const Case cases[] = {
        {"a bar too short", header + "bar 1 lead C4 1 D4 1\n", "t.score:5: bar 1 of \"lead\" lasts 2"},
        {"a bar too long", header + "bar 2 lead C4 3 D4 1.5\n", "t.score:5: bar 2 of \"lead\" lasts 4.5"},
        {"a bar past the end", header + "bar 3 lead C4 4\n", "t.score:5: bar 3 is past the last bar"},
        {"a bar given twice", header + "bar 1 lead C4 4\nbar 1 lead D4 4\n",
         "t.score:6: bar 1 of \"lead\" is given twice"},
        {"an unknown voice", header + "bar 1 bass C2 4\n", "t.score:5: voice \"bass\" has no voice line"},
        {"no note", header + "bar 1 lead H4 4\n", "t.score:5: \"H4\" is no note"},
        {"a note without its beats", header + "bar 1 lead C4\n", "t.score:5: notes come in pairs"},
        {"a length of nothing", header + "bar 1 lead C4 0 D4 4\n", "t.score:5: \"0\" is no length"},
        {"a negative length", header + "bar 1 lead C4 -1 D4 5\n", "t.score:5: \"-1\" is no length"},
        {"a hit for a pitched voice", header + "bar 1 lead x 4\n", "t.score:5: \"x\" has no pitch"},
        {"an unknown line", header + "tempi 3\n", "t.score:5: unknown line \"tempi\""},
        {"no tempo", "beats 4\nbars 1\nvoice a 1 0 synth {length} sine {pitch}\n", "needs \"tempo\""},
        {"a voice without its length", "tempo 120\nvoice a 1 0 synth 1 sine {pitch}\n",
         "t.score:2: a voice's effects must give"},
        {"a chain inside a voice", "voice a 1 0 synth {length} sine {pitch} : trim 0 1\n",
         "t.score:1: a voice's effects are one chain"},
        {"a volume out of range", "voice a 2 0 synth {length} sine {pitch}\n", "t.score:1: a voice's volume"},
        {"a pan out of range", "voice a 1 -3 synth {length} sine {pitch}\n", "t.score:1: a voice's pan"},
        {"a tempo of nothing", "tempo 0\n", "t.score:1: \"tempo\" takes"},
        {"a voice twice", "voice a 1 0 synth {length}\nvoice a 1 0 synth {length}\n",
         "t.score:2: voice \"a\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Score score;
        std::string error;
        EXPECT_FALSE(music::readScore(c.text, "t.score", score, error));
        // A substring is enough here: the rest of the message may be reworded without breaking the
        // case.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Score, NoteNamesAndLengths) {
    // Inside this test the local Note hides music::Note, which the using declaration above brought
    // in.
    struct Note {
        const char* name;
        double hz;
    };
    for (const Note& n : {Note{"A4", 440.0}, Note{"A3", 220.0}, Note{"C4", 261.6255653},
                          Note{"C#5", 554.3652620}, Note{"Bb2", 116.5409404}, Note{"B0", 30.8677063}}) {
        double hz = 0.0;
        EXPECT_TRUE(music::noteFrequency(n.name, hz)) << n.name;
        EXPECT_NEAR(hz, n.hz, 1e-6) << n.name;
    }
    // A name needs a capital letter from the scale and a single octave digit, so "Cb" fails for
    // want of an octave and "C44" for having two digits.
    for (const char* bad : {"H4", "C", "C44", "c4", "C#", "Cb", "4"}) {
        double hz = 0.0;
        EXPECT_FALSE(music::noteFrequency(bad, hz)) << bad;
    }
    struct Length {
        const char* text;
        Fraction value;
    };
    // Decimals must come out as the exact fraction: 0.375 is 375/1000, equal to 3/8, and 4/2
    // equals 2/1.
    for (const Length& l : {Length{"2", {2, 1}}, Length{"0.375", {3, 8}}, Length{"1/3", {1, 3}},
                            Length{"0.5", {1, 2}}, Length{"4/2", {2, 1}}}) {
        Fraction f;
        EXPECT_TRUE(music::parseFraction(l.text, f)) << l.text;
        EXPECT_TRUE(f == l.value) << l.text << " gave " << f.num << "/" << f.den;
    }
    // A decimal needs digits on both sides of its point, a quotient needs a nonzero denominator,
    // and signs, exponents and inner blanks are refused. Seven decimals are too many.
    for (const char* bad : {"", "-1", "1e3", ".5", "1.", "1/0", "1/", "a", "0.1234567", "1 2"}) {
        Fraction f;
        EXPECT_FALSE(music::parseFraction(bad, f)) << "\"" << bad << "\"";
    }
}

TEST(Score, TheGamesScoreReadsAsALoopOfSixtyToNinetySeconds) {
    std::ifstream in(GAME_SOUNDTRACK_SCORE);
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    std::string error;
    ASSERT_TRUE(music::readScore(text.str(), "Soundtrack17.score", score, error)) << error;
    // The cast makes this a floating-point division, so a loop of 90.4 s isn't cut to 90 and let
    // through.
    const double seconds = static_cast<double>(score.loopSamples()) / Score::kRate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 90.0);
    EXPECT_GT(score.overhangSeconds, 0.0);
}

}  // namespace
