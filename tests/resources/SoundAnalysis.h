#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Decoding Ogg Vorbis files (libvorbisfile) and the measures the sound tests read from them.
namespace sound_analysis {

struct Sound {
    // Empty when the file decoded; else why not.
    std::string error;
    int channels = 0;
    long rate = 0;
    // Interleaved, -1..1.
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const {
        return rate > 0 ? static_cast<double>(frames()) / static_cast<double>(rate) : 0.0;
    }
};

Sound decode(const std::string& path);

// The channels averaged.
std::vector<float> mono(const Sound& sound);

// The largest sample magnitude in dBFS (-inf for silence).
double peakDb(const Sound& sound);
// Seconds before the first sample whose magnitude reaches `thresholdDb`; the whole length if none does.
double leadingSilence(const Sound& sound, double thresholdDb);
// The RMS, in dBFS, of the loudest window of `windowSeconds` (all channels together), stepped by a
// quarter window; a sound shorter than the window counts as followed by silence, so that a short
// click needs more level to weigh as much as a longer sound (as the ear hears it).
double loudestWindowRmsDb(const Sound& sound, double windowSeconds);

// For every pair of the signals, the largest magnitude of their normalised cross-correlation over
// every lag: 1 for a signal and a shifted (or inverted) copy of it, near 0 for unrelated noise.
std::vector<std::vector<double>> maxCrossCorrelations(const std::vector<std::vector<float>>& signals);
// Every `factor` samples averaged into one (a rough low-pass and a lower rate, for cheaper
// comparisons).
std::vector<float> decimated(const std::vector<float>& signal, size_t factor);

// The RMS, in dBFS, of the frames from `from` to `to` seconds (all channels together).
double rmsDb(const Sound& sound, double from, double to);

// The largest step between neighbouring samples of one channel inside the sound.
double largestStep(const Sound& sound);
// The step from the last frame to the first, as a loop plays it (largest over the channels).
double seamStep(const Sound& sound);
// The largest step inside the last and the first `seconds` of the sound: what the seam is next to.
double largestStepNearSeam(const Sound& sound, double seconds);

double toDb(double amplitude);

}  // namespace sound_analysis
