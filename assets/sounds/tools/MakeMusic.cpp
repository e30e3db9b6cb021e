// Build tool: turns the soundtrack's score into its Ogg Vorbis loop with sox, started by argument
// vectors (never a shell). The voices render at once, then the mix, the fold and the encoding run
// one after the other; the file is written beside the output and renamed over it once whole.
//   make_music <sox> <score> <output.ogg> <work folder>
#include "MusicPlan.h"
#include "Process.h"
#include "Score.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string commandText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += (text.empty() ? "" : " ") + a;
    return text;
}

// Starts the runs at once and waits for them all; false (each failure printed) if any failed.
bool runAll(const std::vector<music::SoxRun>& runs) {
    std::vector<pid_t> pids;
    for (const music::SoxRun& run : runs) {
        std::string error;
        pids.push_back(music::startProgram(run.arguments, error));
        if (pids.back() < 0) std::fprintf(stderr, "make_music: %s\n", error.c_str());
    }
    bool ok = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (pids[i] >= 0 && music::succeeded(pids[i])) continue;
        if (pids[i] >= 0)
            std::fprintf(stderr, "make_music: this run failed: %s\n", commandText(runs[i].arguments).c_str());
        ok = false;
    }
    return ok;
}

bool run(const music::SoxRun& one) {
    return runAll({one});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <sox> <score> <output.ogg> <work folder>\n", argv[0]);
        return 2;
    }
    const std::string sox = argv[1], scorePath = argv[2], output = argv[3], work = argv[4];
    std::ifstream in(scorePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_music: cannot read %s\n", scorePath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    music::Score score;
    std::string error;
    if (!music::readScore(text.str(), std::filesystem::path(scorePath).filename().string(), score, error)) {
        std::fprintf(stderr, "make_music: %s\n", error.c_str());
        return 1;
    }

    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work, ec);
    if (ec) {
        std::fprintf(stderr, "make_music: cannot make %s: %s\n", work.c_str(), ec.message().c_str());
        return 1;
    }
    const std::string part = output + ".part";
    const music::MusicPlan plan = music::planMusic(score, sox, work, part);
    const bool ok = runAll(plan.voices) && run(plan.mix) && runAll(plan.tail) && run(plan.fold);
    if (ok) std::filesystem::rename(part, output, ec);
    if (!ok || ec) {
        if (ec)
            std::fprintf(stderr, "make_music: cannot rename %s: %s\n", part.c_str(), ec.message().c_str());
        std::filesystem::remove(part, ec);
        return 1;
    }
    // The intermediate files are large (float samples) and of no use once the loop is made.
    std::filesystem::remove_all(work, ec);
    return 0;
}
