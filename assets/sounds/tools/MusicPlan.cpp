/*
 * Builds the argument vectors of the sox runs that render a score; it starts no process itself.
 * planMusic makes one mono run per voice through voiceRun, which walks the notes in order and
 * fills in the instrument's words with noteEffects. Each later run reads the files named by the
 * earlier ones, so they must be run in the order voices, mix, tail, fold. The order of the voices
 * also matters: it fixes both the merged channel numbers and the gains given to remix.
 */
#include "MusicPlan.h"

#include <cmath>
#include <cstdio>

namespace music {

namespace {

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains `what` is not
    // replaced again; `what` must not be empty.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string decimal(double value, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// sox's options for the intermediate files: float samples, so nothing is rounded or clipped
// between the runs.
void addFloatFormat(std::vector<std::string>& arguments) {
    arguments.insert(arguments.end(), {"-e", "floating-point", "-b", "32"});
}

SoxRun voiceRun(const Score& score, const Voice& voice, const std::string& sox, const std::string& file) {
    SoxRun run;
    run.output = file;
    run.arguments = {sox, "-R", "-r", std::to_string(Score::kRate), "-c", "1", "-n"};
    addFloatFormat(run.arguments);
    run.arguments.push_back(file);
    bool first = true;
    // sox takes ":" between effect chains and refuses none at the start, so it is written before
    // each segment but the first.
    auto segment = [&](const std::vector<std::string>& effects) {
        if (!first) run.arguments.push_back(":");
        first = false;
        run.arguments.insert(run.arguments.end(), effects.begin(), effects.end());
    };
    for (const Note& note : voice.notes) {
        const int64_t start = score.sampleAt(note.start);
        // The length is the difference of two rounded positions, not a rounded length, so errors
        // never add up. At tempo 160 a beat is 16537.5 samples: the first beat gets 16538, the
        // second 33075 - 16538 = 16537.
        const int64_t length = score.sampleAt(note.start + note.length) - start;
        // A note so short that both its ends round to the same sample is left out; the next one
        // still starts at its own exact place.
        if (length <= 0) continue;
        // Silence: that many samples of the null input.
        if (note.kind == Note::Kind::Rest) {
            segment({"trim", "0", samples(length)});
        } else {
            segment(noteEffects(voice, note, length));
        }
    }
    if (score.overhangSamples() > 0) segment({"trim", "0", samples(score.overhangSamples())});
    return run;
}

}  // namespace

std::string samples(int64_t count) {
    return std::to_string(count) + "s";
}

std::vector<std::string> noteEffects(const Voice& voice, const Note& note, int64_t lengthSamples) {
    std::vector<std::string> out;
    for (const std::string& word : voice.instrument) {
        std::string w = replaced(word, "{length}", samples(lengthSamples));
        out.push_back(replaced(w, "{pitch}", decimal(note.frequency, 3)));
    }
    return out;
}

MusicPlan planMusic(const Score& score, const std::string& sox, const std::string& work,
                    const std::string& output) {
    MusicPlan plan;
    for (const Voice& voice : score.voices)
        plan.voices.push_back(voiceRun(score, voice, sox, work + "/voice-" + voice.name + ".wav"));

    // Merged: voice i is channel i; remix pans each into both sides at equal power.
    plan.mix.output = work + "/mix.wav";
    plan.mix.arguments = {sox, "-R"};
    // sox wants at least two inputs to merge, so a single voice is read as it is.
    if (plan.voices.size() > 1) plan.mix.arguments.push_back("-M");
    for (const SoxRun& voice : plan.voices) plan.mix.arguments.push_back(voice.output);
    addFloatFormat(plan.mix.arguments);
    plan.mix.arguments.push_back(plan.mix.output);
    std::string left, right;
    for (size_t i = 0; i < score.voices.size(); ++i) {
        const Voice& voice = score.voices[i];
        // Pan -1 to 1 becomes an angle of 0 to 90 degrees. In the centre cos and sin are both
        // 0.7071, so a first voice at full volume gives "1v0.7071" on each side.
        const double angle = (voice.pan + 1.0) * M_PI / 4.0;
        const std::string channel = std::to_string(i + 1) + "v";
        left += (i ? "," : "") + channel + decimal(voice.volume * std::cos(angle), 4);
        right += (i ? "," : "") + channel + decimal(voice.volume * std::sin(angle), 4);
    }
    plan.mix.arguments.insert(plan.mix.arguments.end(), {"remix", left, right});
    plan.mix.arguments.insert(plan.mix.arguments.end(), score.mix.begin(), score.mix.end());

    const std::string loop = samples(score.loopSamples());
    plan.fold.output = output;
    plan.fold.arguments = {sox, "-R"};
    if (score.overhangSamples() > 0) {
        // What sounds past the end plays again over the start, as it does when the loop repeats.
        SoxRun tail;
        tail.output = work + "/tail.wav";
        tail.arguments = {sox, "-R", plan.mix.output};
        addFloatFormat(tail.arguments);
        // Given one position, trim keeps everything from there to the end.
        tail.arguments.insert(tail.arguments.end(), {tail.output, "trim", loop});
        plan.tail.push_back(tail);
        // The explicit "-v 1" keeps both inputs at full level; sox would otherwise scale each down
        // when mixing.
        plan.fold.arguments.insert(plan.fold.arguments.end(),
                                   {"-m", "-v", "1", plan.mix.output, "-v", "1", tail.output});
    } else {
        plan.fold.arguments.push_back(plan.mix.output);
    }
    // The type is named because the output's name need not end in ".ogg". The trim comes before
    // the master effects, so they work on the cut loop.
    plan.fold.arguments.insert(plan.fold.arguments.end(),
                               {"-C", std::to_string(score.quality), "-t", "ogg", output, "trim", "0", loop});
    plan.fold.arguments.insert(plan.fold.arguments.end(), score.master.begin(), score.master.end());
    return plan;
}

}  // namespace music
