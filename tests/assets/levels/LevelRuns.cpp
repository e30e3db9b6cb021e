/*
 * Runs levels through the runner and hands back its JSON output as a parsed document, with helpers
 * that read wins and reader log lines from it or alter a script. The play functions differ only in
 * the options they set; all of them go through runWith, which fills in the shared options, writes
 * the input files and parses the result. Outputs are kept as text in a map that lasts as long as
 * the process, so a repeated run costs one parse. A failed run gives a null document, which the
 * readers of the events accept as having none.
 */
#include "LevelRuns.h"

#include "desktop/runner/LevelRunner.h"
#include "desktop/runner/RunnerOptions.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace levelruns {

namespace {

// A file of its own for each run: tests of one program run in parallel processes.
std::string writeTemp(const std::string& stem, const std::string& content) {
    const char* out = std::getenv("GAME_TEST_OUTPUT");
    const std::string folder = std::string(out ? out : "/tmp") + "/level-generator";
    std::filesystem::create_directories(folder);
    // Within one process the same stem gives the same path, so each new run overwrites the file of
    // the run before it.
    const std::string path = folder + "/" + stem + "-" + std::to_string(getpid()) + ".json";
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The output of each run the case has made, by what it played: a run gives the same output for
// the same level and input, so a case that plays one twice reads the first run's again.
std::map<std::string, std::string>& earlierRuns() {
    static std::map<std::string, std::string> runs;
    return runs;
}

// `what` names the level (its text, or the pack and entry) for the record of earlier runs.
rapidjson::Document runWith(runner::RunnerOptions options, const std::string& what, const std::string& script,
                            int frames, Screen screen, bool draw, bool untilWon) {
    options.frames = frames;
    options.width = screen.width;
    options.height = screen.height;
    options.powerUp = true;
    options.resources = GAME_RESOURCE_FOLDER;
    options.draw = draw;
    options.untilWon = untilWon;
    // Every option that differs between calls must be part of this key, or one run would be given
    // another's output. A drawn run of 300 frames with par 2 ends its key in "300 2 320x568
    // drawn".
    const std::string key = what + "\n" + script + "\n" + std::to_string(frames) + " " + std::to_string(options.par) +
                            " " + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                            (draw ? " drawn" : "") + (untilWon ? " until won" : "");
    auto earlier = earlierRuns().find(key);
    if (earlier == earlierRuns().end()) {
        // For a pack run `what` is only a label, so it is written to a file only when no pack is
        // set.
        if (options.pack.empty()) options.level = writeTemp("level", what);
        options.script = writeTemp("script", script);
        const runner::RunResult result = runner::runLevel(options);
        if (result.status != runner::kStatusRun) {
            // Returning before the emplace keeps failures out of the record, so the same call
            // would run again.
            ADD_FAILURE() << "the run failed: " << result.error;
            return rapidjson::Document();
        }
        earlier = earlierRuns().emplace(key, result.output).first;
    }
    rapidjson::Document output;
    output.Parse(earlier->second.c_str());
    EXPECT_FALSE(output.HasParseError());
    return output;
}

}  // namespace

std::string text(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

std::string withoutMove(const rapidjson::Value& script, int move) {
    rapidjson::Document changed;
    changed.CopyFrom(script, changed.GetAllocator());
    int moves = 0;
    for (const auto& step : changed.GetArray()) moves += step.HasMember("stroke") || step.HasMember("throw") ? 1 : 0;
    // With 3 moves, -1 becomes 2, the last. An index outside the moves matches no step, and the
    // script comes back unchanged.
    const int taken = move < 0 ? moves + move : move;
    int seen = 0;
    for (auto& step : changed.GetArray()) {
        if (!step.HasMember("stroke") && !step.HasMember("throw")) continue;
        if (seen++ != taken) continue;
        // Read before SetObject, which empties the step. The frames stay so that later moves keep
        // their timing.
        const int frames = step["frames"].GetInt();
        step.SetObject();
        step.AddMember("frames", frames, changed.GetAllocator());
        break;
    }
    return text(changed);
}

rapidjson::Document play(const rapidjson::Value& level, const std::string& script, int frames, int par, Screen screen,
                         bool draw) {
    runner::RunnerOptions options;
    options.hasPar = true;
    options.par = par;
    return runWith(options, text(level), script, frames, screen, draw, false);
}

rapidjson::Document playToWin(const rapidjson::Value& level, const std::string& script, int frames, int par,
                              Screen screen) {
    runner::RunnerOptions options;
    options.hasPar = true;
    options.par = par;
    return runWith(options, text(level), script, frames, screen, true, true);
}

rapidjson::Document playEntry(const std::string& pack, int entry, const std::string& script, int frames, Screen screen) {
    runner::RunnerOptions options;
    options.pack = pack;
    options.entry = entry;
    return runWith(options, "pack " + pack + " entry " + std::to_string(entry), script, frames, screen, true, false);
}

int wins(const rapidjson::Value& output) {
    int count = 0;
    // A failed run also counts 0 wins, so a caller expecting none must check IsObject itself.
    if (!output.IsObject() || !output.HasMember("events")) return 0;
    for (const auto& e : output["events"].GetArray()) {
        if (e.HasMember("delegate") && std::string(e["delegate"].GetString()) == "gameViewLevelComplete") ++count;
    }
    return count;
}

std::vector<std::string> readerLines(const rapidjson::Value& output) {
    std::vector<std::string> lines;
    if (!output.IsObject() || !output.HasMember("events")) return lines;
    for (const auto& e : output["events"].GetArray()) {
        if (!e.HasMember("log")) continue;
        const std::string line = e["log"].GetString();
        // rfind with position 0 matches only at the start of the line.
        if (line.rfind("Level document", 0) == 0) lines.push_back(line);
    }
    return lines;
}

void expectThreeStarWinAtBothSizes(const rapidjson::Value& level, const rapidjson::Value& moves, int par) {
    for (const Screen screen : {Screen{320, 568}, Screen{540, 960}}) {
        const rapidjson::Document won = playToWin(level, text(moves), 300, par, screen);
        // On failure this leaves only this function, skipping the second size; the calling test
        // goes on.
        ASSERT_TRUE(won.IsObject());
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(readerLines(won).empty()) << readerLines(won).front();
        EXPECT_EQ(wins(won), 1) << screen.width;
        EXPECT_EQ(won["state"]["starCount"].GetInt(), 3) << screen.width;
    }
}

}  // namespace levelruns
