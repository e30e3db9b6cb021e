/*
 * Reads a score's text into voices whose notes fill the whole loop, and converts positions in
 * beats to samples. Reader takes the text line by line, storing settings and voices in the Score
 * and keeping the bars aside in bars_. Only after the last line does finish check the bars against
 * the tempo, beats and bars settings and lay them end to end in each voice. Positions stay exact
 * fractions throughout and are rounded only in sampleAt, so no error builds up along the loop. The
 * first fault ends the reading with a message.
 */
#include "Score.h"

#include <cctype>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace music {

namespace {

// Kept small enough that every product below fits in 64 bits.
constexpr int64_t kMaxDenominator = 1'000'000;
constexpr int64_t kMaxNumerator = 1'000'000'000;

// Divides out the greatest common divisor, which keeps numbers small over long sums. Zero comes
// out as 0/1, since gcd(0, den) is den. `den` must be positive.
Fraction reduced(int64_t num, int64_t den) {
    const int64_t g = std::gcd(num, den);
    return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}

}  // namespace

Fraction operator+(Fraction a, Fraction b) {
    return reduced(a.num * b.den + b.num * a.den, a.den * b.den);
}

bool operator==(Fraction a, Fraction b) {
    // Cross-multiplying compares values, not spellings, so 2/4 equals 1/2 even when unreduced.
    return a.num * b.den == b.num * a.den;
}

bool operator<(Fraction a, Fraction b) {
    return a.num * b.den < b.num * a.den;
}

bool parseFraction(const std::string& text, Fraction& out) {
    auto digits = [](const std::string& s) {
        // Nine digits at most, so stoll cannot throw and the products below stay in range.
        return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    const size_t slash = text.find('/');
    if (slash != std::string::npos) {
        // A second "/" lands in the denominator and fails the digit test there.
        const std::string num = text.substr(0, slash), den = text.substr(slash + 1);
        if (!digits(num) || !digits(den) || std::stoll(den) == 0) return false;
        out = reduced(std::stoll(num), std::stoll(den));
        return true;
    }
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string part = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // A dot needs digits on both sides, so ".5" and "5." are refused; six decimals keep the
    // denominator at a million or less.
    if (!digits(whole) || (dot != std::string::npos && (!digits(part) || part.size() > 6))) return false;
    int64_t den = 1;
    for (size_t i = 0; i < part.size(); ++i) den *= 10;
    // "0.375" has den 1000 and num 375, which reduces to 3/8.
    const int64_t num = std::stoll(whole) * den + (part.empty() ? 0 : std::stoll(part));
    // Tested before reducing, so the decimals count: "1000.000001" gives 1000000001 and is
    // refused.
    if (num > kMaxNumerator) return false;
    out = reduced(num, den);
    return true;
}

bool noteFrequency(const std::string& name, double& frequency) {
    static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !kSteps.count(name[0])) return false;
    int semitone = kSteps.at(name[0]);
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // May go below zero, which the octave sum puts right: "Cb4" is 60 - 1 = 59, the same key
        // as "B3".
        --semitone;
        ++i;
    }
    // Just one character, the octave digit, must be left; this also refuses a bare "Bb".
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const int octave = name[i] - '0';
    const int midi = (octave + 1) * 12 + semitone;
    // Twelve semitones double the frequency, counted from 69, which is A4: "A5" is 81 and gives
    // 880 Hz.
    frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

int64_t Score::sampleAt(Fraction beats) const {
    // beats × 60 s × rate ÷ tempo, rounded half up (wide enough for any score that reads).
    const __int128 num = static_cast<__int128>(beats.num) * 60 * kRate * tempo.den;
    const __int128 den = static_cast<__int128>(beats.den) * tempo.num;
    // Adding half the divisor before dividing rounds to the nearest sample: one beat at tempo 160
    // is 2646000/160 = 16537.5 and gives 16538.
    return static_cast<int64_t>((2 * num + den) / (2 * den));
}

int64_t Score::loopSamples() const {
    // The same conversion as for the notes, so the loop ends on the very sample where the last
    // note does. Eight bars of four beats at tempo 160 are 529200 samples.
    return sampleAt(Fraction{static_cast<int64_t>(bars) * beatsPerBar, 1});
}

int64_t Score::overhangSamples() const {
    return std::llround(overhangSeconds * kRate);
}

double Score::barSeconds() const {
    return beatsPerBar * 60.0 * static_cast<double>(tempo.den) / static_cast<double>(tempo.num);
}

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Goes through parseFraction, so any spelling of a whole number passes: "4", "4.0" and "8/2" all
// read as 4. `out` keeps its value on failure.
bool parseInt(const std::string& text, int low, int high, int& out) {
    Fraction f;
    if (!parseFraction(text, f) || f.den != 1 || f.num < low || f.num > high) return false;
    out = static_cast<int>(f.num);
    return true;
}

bool parseReal(const std::string& text, double low, double high, double& out) {
    // The sign is taken off here because parseFraction accepts none.
    const bool negative = !text.empty() && text[0] == '-';
    Fraction f;
    if (!parseFraction(negative ? text.substr(1) : text, f)) return false;
    out = (negative ? -1.0 : 1.0) * static_cast<double>(f.num) / static_cast<double>(f.den);
    // `out` is already written when the range test fails, so callers must go by the result.
    return out >= low && out <= high;
}

class Reader {
  public:
    Reader(const std::string& fileName, Score& score, std::string& error)
        : fileName_(fileName), score_(score), error_(error) {}

    bool read(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        for (line_ = 1; std::getline(in, line); ++line_) {
            const size_t hash = line.find('#');
            const std::vector<std::string> w = words(hash == std::string::npos ? line : line.substr(0, hash));
            if (w.empty()) continue;
            if (!readLine(w)) return false;
        }
        // line_ now stands one past the last line, and a fault about the score as a whole is
        // reported there.
        return finish();
    }

  private:
    // One bar as written, with its source line, since its checks wait until the whole text is
    // read.
    struct BarLine {
        int line = 0;
        std::vector<Note> notes;
    };

    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& what) {
        error_ = fileName_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }

    bool readLine(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (key == "tempo") {
            // Zero is refused because sampleAt divides by the tempo.
            if (w.size() != 2 || !parseFraction(w[1], score_.tempo) || score_.tempo.num == 0 ||
                score_.tempo.num > 1000 * score_.tempo.den)
                return fail("\"tempo\" takes the beats a minute (1 to 1000)");
            return true;
        }
        if (key == "beats") {
            if (w.size() != 2 || !parseInt(w[1], 1, 32, score_.beatsPerBar))
                return fail("\"beats\" takes the beats a bar (1 to 32)");
            return true;
        }
        if (key == "bars") {
            if (w.size() != 2 || !parseInt(w[1], 1, 1000, score_.bars))
                return fail("\"bars\" takes the loop's number of bars (1 to 1000)");
            return true;
        }
        if (key == "overhang") {
            if (w.size() != 2 || !parseReal(w[1], 0.0, 30.0, score_.overhangSeconds))
                return fail("\"overhang\" takes seconds (0 to 30)");
            return true;
        }
        if (key == "quality") {
            if (w.size() != 2 || !parseInt(w[1], 0, 10, score_.quality))
                return fail("\"quality\" takes the Ogg Vorbis quality (0 to 10)");
            return true;
        }
        // A repeated line replaces the earlier words instead of adding to them, and a line without
        // effects empties the list.
        if (key == "mix" || key == "master") {
            (key == "mix" ? score_.mix : score_.master).assign(w.begin() + 1, w.end());
            return true;
        }
        if (key == "voice") return readVoice(w);
        if (key == "bar") return readBar(w);
        return fail("unknown line \"" + key +
                    "\" (tempo, beats, bars, overhang, quality, mix, master, voice, bar)");
    }

    bool readVoice(const std::vector<std::string>& w) {
        Voice voice;
        if (w.size() < 5)
            return fail("a voice line is: voice <name> <volume> <pan> <sox effects of one note>");
        voice.name = w[1];
        // The name becomes part of the voice's intermediate file name, so it may hold no path
        // separator.
        if (voice.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
            return fail("a voice name is lower-case letters, digits and \"-\"");
        // Bars find their voice by name, and two voices of one name would also write the same
        // file.
        for (const Voice& other : score_.voices)
            if (other.name == voice.name) return fail("voice \"" + voice.name + "\" is given twice");
        if (!parseReal(w[2], 0.0, 1.0, voice.volume)) return fail("a voice's volume is 0 to 1");
        if (!parseReal(w[3], -1.0, 1.0, voice.pan)) return fail("a voice's pan is -1 (left) to 1 (right)");
        voice.instrument.assign(w.begin() + 4, w.end());
        bool length = false;
        for (const std::string& word : voice.instrument) {
            // The plan itself puts ":" between notes; one inside an instrument would split a note
            // into two segments.
            if (word == ":") return fail("a voice's effects are one chain (no \":\")");
            length = length || word.find("{length}") != std::string::npos;
        }
        // Without a length, a generator fed from sox's null input would not stop.
        if (!length) return fail("a voice's effects must give the note its length with {length}");
        score_.voices.push_back(voice);
        // bars_ runs parallel to score_.voices: entry v holds the bars of voice v, so both must
        // grow together.
        bars_.emplace_back();
        return true;
    }

    bool readBar(const std::vector<std::string>& w) {
        int bar = 0;
        if (w.size() < 3 || !parseInt(w[1], 1, 1000, bar))
            return fail("a bar line is: bar <number> <voice> <note> <beats> ...");
        size_t v = 0;
        while (v < score_.voices.size() && score_.voices[v].name != w[2]) ++v;
        // Only voices already read are known here, so a voice line must come before its bars.
        if (v == score_.voices.size()) return fail("voice \"" + w[2] + "\" has no voice line above");
        if (bars_[v].count(bar))
            return fail("bar " + std::to_string(bar) + " of \"" + w[2] + "\" is given twice");
        // Three fixed words come first: "bar 2 bass C2 1 r 3" has seven, which leaves two pairs.
        if ((w.size() - 3) % 2 != 0 || w.size() == 3)
            return fail(
                "notes come in pairs: a note (C4, F#3, Bb2, x for a hit, r for a rest) and its beats");
        BarLine bl;
        bl.line = line_;
        for (size_t i = 3; i < w.size(); i += 2) {
            Note note;
            note.name = w[i];
            if (note.name == "r") {
                note.kind = Note::Kind::Rest;
            } else if (note.name == "x") {
                note.kind = Note::Kind::Hit;
            } else if (noteFrequency(note.name, note.frequency)) {
                note.kind = Note::Kind::Tone;
            } else {
                return fail("\"" + note.name + "\" is no note (C4, F#3, Bb2, x for a hit, r for a rest)");
            }
            // A zero length is refused, and so is a reduced denominator above a million, because
            // adding and comparing lengths multiplies denominators.
            if (!parseFraction(w[i + 1], note.length) || note.length.num == 0 ||
                note.length.den > kMaxDenominator)
                return fail("\"" + w[i + 1] + "\" is no length in beats (1, 0.5, 1/3)");
            bl.notes.push_back(note);
        }
        bars_[v][bar] = bl;
        return true;
    }

    bool finish() {
        // Zero still means "not given", as the accepted range of each of these leaves it out.
        if (score_.tempo.num == 0 || score_.beatsPerBar == 0 || score_.bars == 0)
            return fail("the score needs \"tempo\", \"beats\" and \"bars\"");
        if (score_.voices.empty()) return fail("the score has no voice");
        const Fraction barLength{score_.beatsPerBar, 1};
        for (size_t v = 0; v < score_.voices.size(); ++v) {
            Voice& voice = score_.voices[v];
            for (const auto& [bar, bl] : bars_[v]) {
                // Set back to the bar's own line, so that a fault found this late still points at
                // it.
                line_ = bl.line;
                // Checked here and not in readBar, because the "bars" line may come after the bar
                // lines.
                if (bar > score_.bars)
                    return fail("bar " + std::to_string(bar) + " is past the last bar (" +
                                std::to_string(score_.bars) + ")");
                Fraction sum;
                for (const Note& note : bl.notes) sum = sum + note.length;
                // The sum is exact, so three notes of 1/3 make one whole beat, which floating
                // point could miss.
                if (!(sum == barLength))
                    return fail("bar " + std::to_string(bar) + " of \"" + voice.name + "\" lasts " +
                                std::to_string(double(sum.num) / double(sum.den)) + " beats, not " +
                                std::to_string(score_.beatsPerBar));
                for (const Note& note : bl.notes) {
                    const bool pitched = note.kind == Note::Kind::Tone;
                    // Pitch and instrument must agree: a hit has no frequency to fill into
                    // {pitch}, and a tone's pitch would be lost without it.
                    bool usesPitch = false;
                    for (const std::string& word : voice.instrument)
                        usesPitch = usesPitch || word.find("{pitch}") != std::string::npos;
                    if (note.kind == Note::Kind::Hit && usesPitch)
                        return fail("\"x\" has no pitch, and voice \"" + voice.name + "\" plays {pitch}");
                    if (pitched && !usesPitch)
                        return fail("voice \"" + voice.name +
                                    "\" plays no {pitch}: write its notes as \"x\"");
                }
            }
            // The loop in order, each bar without a line a rest.
            Fraction at;
            // Every written bar was found to last barLength and missing ones are filled with a
            // rest, so `at` grows by one bar each time and all voices end at the same place.
            for (int bar = 1; bar <= score_.bars; ++bar) {
                auto it = bars_[v].find(bar);
                if (it == bars_[v].end()) {
                    voice.notes.push_back(Note{Note::Kind::Rest, "r", 0.0, at, barLength});
                    at = at + barLength;
                    continue;
                }
                for (Note note : it->second.notes) {
                    note.start = at;
                    at = at + note.length;
                    voice.notes.push_back(note);
                }
            }
        }
        return true;
    }

    std::string fileName_;
    Score& score_;
    std::string& error_;
    int line_ = 0;
    std::vector<std::map<int, BarLine>> bars_;
};

}  // namespace

bool readScore(const std::string& text, const std::string& fileName, Score& score, std::string& error) {
    // Cleared first, so nothing of an earlier score stays; after a fault it holds whatever was
    // read up to then.
    score = Score();
    return Reader(fileName, score, error).read(text);
}

}  // namespace music
