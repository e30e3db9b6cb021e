/*
 * Gathers captured log lines, delegate calls and sound starts into one ordered list of events.
 * Each addition first drains the log capture, so lines logged earlier stay ahead, and each text
 * goes through the folder replacements before it is stored.
 */
#include "desktop/runner/EventRecorder.h"

namespace runner {

namespace {

bool isBridgeLine(const std::string& line) {
    return line.rfind("QuarixSdk::", 0) == 0 || line.find("com/zentaro/game/AndroidBridge") != std::string::npos;
}

}  // namespace

EventRecorder::EventRecorder() = default;

void EventRecorder::collectLog() {
    for (const std::string& line : log_.lines()) {
        events.push_back({frame, isBridgeLine(line) ? "bridge" : "log", named(line)});
    }
    log_.clear();
}

void EventRecorder::add(const std::string& kind, const std::string& text) {
    collectLog();  // what was logged before it comes first
    events.push_back({frame, kind, named(text)});
}

void EventRecorder::nameFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty()) folders_.emplace_back(folder, name);
}

std::string EventRecorder::named(std::string text) const {
    for (const auto& [folder, name] : folders_) {
        // The search resumes behind the inserted name, so a name that contains its own folder is
        // not replaced again and the loop ends.
        for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + name.size()))
            text.replace(at, folder.size(), name);
    }
    return text;
}

bool RecordingSounds::load(const std::string& path) {
    addSound(path, 0.5f);
    return RecordingAudioBackend::load(path);
}

bool RecordingSounds::start(int id, const std::string& path, bool loop, float volume) {
    addSound(path, 0.5f);
    // Recorded before the base class answers, so the event is there even if the start returns
    // false.
    recorder_.add("sound", path);
    return RecordingAudioBackend::start(id, path, loop, volume);
}

}  // namespace runner
