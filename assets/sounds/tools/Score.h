#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The soundtrack's score: a plain-text file a person writes (Soundtrack17.score holds the format
// in its header comment). Nothing in it is trusted: every number, note and bar is checked, and a
// fault is one line naming the file and the line ("Soundtrack17.score:12: ...").
namespace music {

// An exact non-negative rational, for positions and lengths in beats ("0.375", "1/3", "2").
struct Fraction {
    int64_t num = 0;
    int64_t den = 1;
};
Fraction operator+(Fraction a, Fraction b);
bool operator==(Fraction a, Fraction b);
bool operator<(Fraction a, Fraction b);
// Reads "3", "0.375" or "1/3" (no sign, no exponent); false for anything else.
bool parseFraction(const std::string& text, Fraction& out);

struct Note {
    // A rest sounds nothing; a hit ("x") sounds the voice's instrument without a pitch.
    enum class Kind { Tone, Hit, Rest } kind = Kind::Rest;
    std::string name;        // "C#4", "x", "r"
    double frequency = 0.0;  // Hz, tones only (equal temperament, A4 = 440 Hz)
    Fraction start;          // beats from the loop's start
    Fraction length;         // beats
};

struct Voice {
    std::string name;
    double volume = 1.0;  // 0..1
    double pan = 0.0;     // -1 left .. 1 right
    // sox's effects for one note, from the generator on, with "{length}" and "{pitch}" in them.
    std::vector<std::string> instrument;
    // The whole loop, in order and without gaps (bars without a line are rests).
    std::vector<Note> notes;
};

struct Score {
    static constexpr int kRate = 44100;

    Fraction tempo;  // beats a minute
    int beatsPerBar = 0;
    int bars = 0;
    double overhangSeconds = 0.0;     // rendered past the loop's end, then folded onto its start
    int quality = 3;                  // Ogg Vorbis quality of the file
    std::vector<std::string> mix;     // effects on the panned stereo mix, before the fold
    std::vector<std::string> master;  // effects on the folded loop, before encoding
    std::vector<Voice> voices;

    // The first sample at or after the exact position, rounded to the nearest sample.
    int64_t sampleAt(Fraction beats) const;
    // The loop's length: every bar, in samples.
    int64_t loopSamples() const;
    int64_t overhangSamples() const;
    double barSeconds() const;
};

// Reads the score's text; `fileName` names it in the fault. False with `error` set on a fault.
bool readScore(const std::string& text, const std::string& fileName, Score& score, std::string& error);

// The frequency of a note name with its octave ("A4" 440, "C#5", "Bb2"); false if it is none.
bool noteFrequency(const std::string& name, double& frequency);

}  // namespace music
