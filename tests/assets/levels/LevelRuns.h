#pragma once

// Plays generated levels through the runner's library, laid out as the level scene lays out the
// play view (power-up button on), on the build's resource folder.
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace levelruns {

struct Screen {
    int width;
    int height;
};

// The runner's output for the level object played with the script (runner steps), then
// `frames` more frames. An empty document when the run failed (the failure is reported).
// `draw` false skips the render pass of each frame: only for runs without input (see
// RunnerOptions::draw).
rapidjson::Document play(const rapidjson::Value& level, const std::string& script, int frames, int par,
                         Screen screen = {320, 568}, bool draw = true);
// The same, drawn, but the frames after the script end at the first win: only for checks that the
// win settles (that it comes once: the view reports a level done once; the stars of the strokes
// used; the characters killed, who stay killed), never for what could still happen after it.
rapidjson::Document playToWin(const rapidjson::Value& level, const std::string& script, int frames, int par,
                              Screen screen = {320, 568});
// The same for entry `entry` of a pack file.
rapidjson::Document playEntry(const std::string& pack, int entry, const std::string& script, int frames,
                              Screen screen = {320, 568});

// How often the delegate was told of a win.
int wins(const rapidjson::Value& output);
// The log lines of the level reader.
std::vector<std::string> readerLines(const rapidjson::Value& output);
std::string text(const rapidjson::Value& value);
// A script with one of its moves (strokes or throws) taken out, its frames kept: counted from 0,
// or from the end when negative (-1 the last).
std::string withoutMove(const rapidjson::Value& script, int move);

// The moves played at 320 x 568 and at 540 x 960, each until its win: each run reads the level
// without a complaint and wins once, with three stars.
void expectThreeStarWinAtBothSizes(const rapidjson::Value& level, const rapidjson::Value& moves, int par);

}  // namespace levelruns
