/*
 * Reads a text script of timed input, one command per line in the form "frame command arguments",
 * and answers which events belong to a given frame. Parsing turns each line into one or two steps,
 * then sorts them by frame. The lookups rely on that finished list, and a failed parse leaves the
 * previous one in place.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// Takes a whole word and accepts it only if all of it is a finite number: "12.5" passes, while
// "12px", "inf" and "nan" fail.
bool readNumber(std::istringstream& in, float& value) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    using Kind = DesktopEvent::Kind;
    std::vector<Step> steps;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Returns false so that an error exit can set the message and leave parse in one statement.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        // Everything from the first # is dropped, even inside a word, so a screenshot path cannot
        // contain one.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string frameText;
        if (!(in >> frameText)) continue;  // blank
        char* end = nullptr;
        const long frame = std::strtol(frameText.c_str(), &end, 10);
        // The end check rejects words with trailing characters, such as "10x", and the upper bound
        // keeps the value well within int.
        if (!end || *end != '\0' || frame < 0 || frame > 10000000)
            return fail("bad frame number \"" + frameText + "\"");
        std::string command;
        if (!(in >> command)) return fail("missing command");

        Step step;
        step.frame = static_cast<int>(frame);
        // Fills the current step and reads x before y, stopping at the first bad number.
        auto point = [&](Kind kind) {
            step.event.kind = kind;
            return readNumber(in, step.event.x) && readNumber(in, step.event.y);
        };
        if (command == "down" || command == "move" || command == "up" || command == "tap") {
            const Kind kind = command == "move" ? Kind::TouchMoved
                              : command == "up" ? Kind::TouchEnded
                                                : Kind::TouchBegan;
            if (!point(kind)) return fail(command + " needs x and y");
            steps.push_back(step);
            if (command == "tap") {
                // Example: "30 tap 100 200" gives TouchBegan on frame 30 and TouchEnded on frame
                // 31, both at the same point.
                Step up = step;
                up.frame += 1;
                up.event.kind = Kind::TouchEnded;
                steps.push_back(up);
            }
        } else if (command == "cancel") {
            step.event.kind = Kind::TouchCancelled;
            steps.push_back(step);
        } else if (command == "key") {
            std::string which;
            if (!(in >> which)) return fail("key needs a name or code");
            int code = kBackKeyCode;
            if (which != "back") {
                char* codeEnd = nullptr;
                const long value = std::strtol(which.c_str(), &codeEnd, 10);
                if (!codeEnd || *codeEnd != '\0' || value < 0 || value > 100000)
                    return fail("bad key \"" + which + "\"");
                code = static_cast<int>(value);
            }
            step.event.keyCode = code;
            step.event.kind = Kind::KeyPressed;
            steps.push_back(step);
            // Press and release share one frame and are told apart only by their order in the
            // list.
            step.event.kind = Kind::KeyReleased;
            steps.push_back(step);
        } else if (command == "background" || command == "foreground" || command == "quit") {
            step.event.kind = command == "background"   ? Kind::Background
                              : command == "foreground" ? Kind::Foreground
                                                        : Kind::Quit;
            steps.push_back(step);
        } else if (command == "screenshot") {
            step.event.kind = Kind::Screenshot;
            in >> step.event.path;  // none: a new file in the writable folder, as F12 does
            steps.push_back(step);
        } else {
            return fail("unknown command \"" + command + "\"");
        }
        // Catches leftover words after any command. A screenshot path is a single word, so one
        // with a space in it fails here.
        std::string extra;
        if (in >> extra) return fail("unexpected \"" + extra + "\"");
    }
    // Stability keeps script order within a frame, so a key's press stays ahead of its release.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    // Replaced only after every line has passed.
    steps_ = std::move(steps);
    error.clear();
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    // An empty file gives empty text, which parses successfully into no steps.
    text << in.rdbuf();
    if (!parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Matches the exact frame number, so a caller that skips a frame misses its events.
std::vector<DesktopEvent> InputScript::eventsAt(int frame) const {
    std::vector<DesktopEvent> events;
    for (const Step& s : steps_)
        if (s.frame == frame) events.push_back(s.event);
    return events;
}

// The sort puts the highest frame last; -1 means there are no steps.
int InputScript::lastFrame() const {
    return steps_.empty() ? -1 : steps_.back().frame;
}

}  // namespace eng
