#pragma once

#include "Score.h"

#include <string>
#include <vector>

// The sox runs that turn a score into its Ogg loop. Every run is an argument vector (started
// without a shell) with sox's repeatable random numbers (-R), and every length in it is a whole
// number of samples ("16538s"), each note's start and end rounded from its exact place in the
// score, so the voices add up to the loop's length exactly.
namespace music {

struct SoxRun {
    // arguments[0] is the sox program.
    std::vector<std::string> arguments;
    // The file it writes.
    std::string output;
};

struct MusicPlan {
    // One per voice, independent of each other: the voice's notes as consecutive synth segments
    // (rests and the overhang as silence), mono, the loop's length plus the overhang.
    std::vector<SoxRun> voices;
    // The voices merged, panned into stereo, with the score's mix effects.
    SoxRun mix;
    // The mix past the loop's end (absent without an overhang).
    std::vector<SoxRun> tail;
    // The tail added onto the start, cut to the loop's length, the master effects, encoded into
    // `output` (written beside the final name and renamed by the caller).
    SoxRun fold;
};

// `work` is a folder for the intermediate files.
MusicPlan planMusic(const Score& score, const std::string& sox, const std::string& work,
                    const std::string& output);

// "<n>s", sox's notation for a length in samples.
std::string samples(int64_t count);

// The instrument's words for one note: "{length}" becomes its length in samples, "{pitch}" its
// frequency in Hz.
std::vector<std::string> noteEffects(const Voice& voice, const Note& note, int64_t lengthSamples);

}  // namespace music
