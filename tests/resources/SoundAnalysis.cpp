/*
 * Turns an Ogg Vorbis file into interleaved float samples and measures them: levels, silence at
 * the start, steps between neighbouring samples and the likeness of signals. A failed decode is
 * reported as text in the sound's error, so callers look at that before they use a measure. The
 * measures keep no state between calls and only read their input; the level measures work in
 * linear amplitude and leave the last conversion to toDb. To compare sounds, the samples go
 * through mono, optionally through decimated, and then into maxCrossCorrelations, which rests on
 * the FFT here.
 */
#include "SoundAnalysis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace sound_analysis {

Sound decode(const std::string& path) {
    Sound sound;
    OggVorbis_File file;
    // A file that cannot be opened lands here too, with the same text. Nothing is left open after
    // a failure, so this return needs no ov_clear.
    if (ov_fopen(path.c_str(), &file) != 0) {
        sound.error = "not an Ogg Vorbis file";
        return sound;
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.channels = info->channels;
    sound.rate = info->rate;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total only sizes the buffer; it is negative when the length cannot be told, and the loop
    // below finds the real end by itself.
    if (total > 0) sound.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(sound.channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) break;
        // Frames decoded before the damage stay in the sound, so a non-empty error can come with
        // samples.
        if (frames < 0) {
            sound.error = "a damaged stream (" + std::to_string(frames) + ")";
            break;
        }
        // Chained streams may change format from one link to the next. Reading on with the old
        // count would index channels that pcm lacks or break the interleaving.
        if (ov_info(&file, -1)->channels != sound.channels) {
            sound.error = "the channel count changes inside the file";
            break;
        }
        // pcm holds one array per channel, owned by the library and valid until the next read, so
        // the values are copied out now: left 0, right 0, left 1, right 1 for stereo.
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < sound.channels; ++c) sound.samples.push_back(pcm[c][i]);
    }
    // Also closes the file. The error cases above break out of the loop rather than return, so
    // that they pass through here.
    ov_clear(&file);
    return sound;
}

std::vector<float> mono(const Sound& sound) {
    std::vector<float> out(sound.frames());
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < sound.channels; ++c)
            sum += sound.samples[i * static_cast<size_t>(sound.channels) + c];
        out[i] = sum / static_cast<float>(sound.channels);
    }
    return out;
}

double toDb(double amplitude) {
    // Full scale, 1.0, gives 0 dB and 0.5 about -6 dB.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double peakDb(const Sound& sound) {
    float peak = 0.0f;
    for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
    return toDb(peak);
}

double leadingSilence(const Sound& sound, double thresholdDb) {
    // The inverse of toDb: -40 dB becomes an amplitude of 0.01.
    const double threshold = std::pow(10.0, thresholdDb / 20.0);
    // The index counts interleaved samples, so it is divided by the channels to get the frame: in
    // stereo, sample 7 belongs to frame 3.
    for (size_t i = 0; i < sound.samples.size(); ++i)
        if (std::fabs(sound.samples[i]) >= threshold)
            return static_cast<double>(i / static_cast<size_t>(sound.channels)) /
                   static_cast<double>(sound.rate);
    return sound.seconds();
}

double loudestWindowRmsDb(const Sound& sound, double windowSeconds) {
    const size_t channels = static_cast<size_t>(std::max(sound.channels, 1));
    const size_t frames = sound.frames();
    const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * sound.rate));
    // Running sums of squares per frame; a sound shorter than the window is followed by silence.
    std::vector<double> sums(std::max(frames, window) + 1, 0.0);
    // sums[i] is the energy of the frames before i, so any window's energy is one subtraction,
    // however long the window.
    for (size_t i = 0; i + 1 < sums.size(); ++i) {
        double square = 0.0;
        if (i < frames)
            for (size_t c = 0; c < channels; ++c)
                square += double(sound.samples[i * channels + c]) * sound.samples[i * channels + c];
        sums[i + 1] = sums[i] + square;
    }
    const size_t length = sums.size() - 1;
    const size_t step = std::max<size_t>(1, window / 4);
    double loudest = 0.0;
    for (size_t start = 0; start + window <= length; start += step)
        loudest = std::max(loudest, sums[start + window] - sums[start]);
    // The steps may stop short of the end, so the last full window is measured as well. The
    // subtraction cannot underflow, since length is at least window.
    loudest = std::max(loudest, sums[length] - sums[length - window]);
    // Divides by the whole window even for a shorter sound: 441 frames at an RMS of 0.5 in a
    // window of 4410 count as about 0.16, 10 dB less.
    return toDb(std::sqrt(loudest / double(window * channels)));
}

double rmsDb(const Sound& sound, double from, double to) {
    const size_t channels = static_cast<size_t>(std::max(sound.channels, 1));
    // Both ends are clamped to the sound; a range that is empty after that reads as silence, -inf.
    const size_t first = std::min(sound.frames(), static_cast<size_t>(std::max(0.0, from) * sound.rate));
    const size_t last = std::min(sound.frames(), static_cast<size_t>(std::max(0.0, to) * sound.rate));
    if (last <= first) return toDb(0.0);
    double sum = 0.0;
    for (size_t i = first * channels; i < last * channels; ++i)
        sum += double(sound.samples[i]) * sound.samples[i];
    return toDb(std::sqrt(sum / double((last - first) * channels)));
}

namespace {

using Complex = std::complex<double>;

// In place, radix 2; the size is a power of two.
void fft(std::vector<Complex>& data, bool inverse) {
    const size_t n = data.size();
    // Reorders by reversed index bits; for a size of 8, entry 1 (001) swaps with entry 4 (100). j
    // follows i by adding one from the top bit down, and i < j keeps a pair from being swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Joins transforms of half the length into longer ones, doubling up to n. The inverse is not
    // scaled, so its caller must divide by n.
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = 2.0 * M_PI / static_cast<double>(length) * (inverse ? 1.0 : -1.0);
        const Complex unit(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length) {
            Complex w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const Complex even = data[start + k];
                const Complex odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= unit;
            }
        }
    }
}

}  // namespace

std::vector<float> decimated(const std::vector<float>& signal, size_t factor) {
    std::vector<float> out;
    // A factor of zero would never advance the loop below.
    if (factor == 0) return out;
    out.reserve(signal.size() / factor + 1);
    for (size_t i = 0; i < signal.size(); i += factor) {
        float sum = 0.0f;
        size_t n = 0;
        // The last group may be short and is averaged over its own size: 10 samples by 4 give
        // groups of 4, 4 and 2.
        for (; n < factor && i + n < signal.size(); ++n) sum += signal[i + n];
        out.push_back(sum / static_cast<float>(n));
    }
    return out;
}

std::vector<std::vector<double>> maxCrossCorrelations(const std::vector<std::vector<float>>& signals) {
    size_t longest = 0;
    for (const auto& s : signals) longest = std::max(longest, s.size());
    // At least twice the longest signal, so that the circular correlation does not wrap one lag
    // onto another: 5000 samples need 16384, the first power of two from 10000 up.
    size_t n = 1;
    while (n < 2 * longest) n <<= 1;
    // Each spectrum once; a pair then costs one product and one inverse transform.
    std::vector<std::vector<Complex>> spectra;
    std::vector<double> energies;
    for (const auto& s : signals) {
        std::vector<Complex> spectrum(n);
        double energy = 0.0;
        for (size_t i = 0; i < s.size(); ++i) {
            spectrum[i] = s[i];
            energy += double(s[i]) * s[i];
        }
        fft(spectrum, false);
        spectra.push_back(std::move(spectrum));
        energies.push_back(energy);
    }
    std::vector<std::vector<double>> out(signals.size(), std::vector<double>(signals.size(), 0.0));
    std::vector<Complex> product(n);
    for (size_t a = 0; a < signals.size(); ++a) {
        for (size_t b = a; b < signals.size(); ++b) {
            // A silent signal keeps 0 against everything, itself included, which also avoids
            // dividing by zero.
            if (energies[a] <= 0.0 || energies[b] <= 0.0) continue;
            // Multiplying by the conjugate gives the spectrum of the correlation; the inverse
            // transform then holds one lag per entry.
            for (size_t i = 0; i < n; ++i) product[i] = spectra[a][i] * std::conj(spectra[b][i]);
            fft(product, true);
            double best = 0.0;
            for (const Complex& value : product) best = std::max(best, std::fabs(value.real()));
            // n undoes the unscaled inverse, and the root of the energies bounds the result by 1
            // apart from rounding, whatever the signals' levels.
            out[a][b] = out[b][a] = best / static_cast<double>(n) / std::sqrt(energies[a] * energies[b]);
        }
    }
    return out;
}

double largestStep(const Sound& sound) {
    const size_t channels = static_cast<size_t>(sound.channels);
    double largest = 0.0;
    // Going back by the channel count reaches the same channel in the frame before.
    for (size_t i = channels; i < sound.samples.size(); ++i)
        largest = std::max(largest, double(std::fabs(sound.samples[i] - sound.samples[i - channels])));
    return largest;
}

double seamStep(const Sound& sound) {
    const size_t channels = static_cast<size_t>(sound.channels);
    const size_t frames = sound.frames();
    if (frames < 2) return 0.0;
    double largest = 0.0;
    for (size_t c = 0; c < channels; ++c)
        largest = std::max(largest,
                           double(std::fabs(sound.samples[c] - sound.samples[(frames - 1) * channels + c])));
    return largest;
}

double largestStepNearSeam(const Sound& sound, double seconds) {
    const size_t channels = static_cast<size_t>(sound.channels);
    const size_t frames = sound.frames();
    const size_t span = std::min(frames, static_cast<size_t>(seconds * sound.rate));
    double largest = 0.0;
    auto step = [&](size_t frame) {
        for (size_t c = 0; c < channels; ++c)
            largest = std::max(largest, double(std::fabs(sound.samples[frame * channels + c] -
                                                         sound.samples[(frame - 1) * channels + c])));
    };
    for (size_t frame = 1; frame < span; ++frame) step(frame);
    // Starts one frame into the final span, so both frames of each step lie inside it. With a span
    // of 0 neither loop runs.
    for (size_t frame = frames - span + 1; frame < frames; ++frame) step(frame);
    return largest;
}

}  // namespace sound_analysis
