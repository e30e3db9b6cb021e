/*
 * Simulates playback as a map of voices whose remaining seconds shrink only in advance(). The
 * calls that open, load, start or control sounds log their line before checking anything, so
 * failed calls are recorded too. addSound() supplies the lengths that load(), start() and
 * startMusic() look up, so it must come first for them to succeed. Effects and music share voices_
 * and its ids; musicId_ marks which entry is the music.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>
#include <utility>

namespace eng {

namespace {

std::string twoDecimals(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

}  // namespace

void RecordingAudioBackend::addSound(const std::string& path, float seconds) {
    durations_[path] = seconds;
}

void RecordingAudioBackend::advance(float seconds) {
    // Ids are gathered first because erasing inside the loop would invalidate its iterator. They
    // come out in ascending id order, not in the order the sounds ran out.
    std::vector<int> ended;
    for (auto& [id, voice] : voices_) {
        if (voice.paused || voice.loop) continue;
        // A 1.0 s sound advanced by 0.4 three times goes 0.6, 0.2, -0.2 and ends on the third
        // call.
        voice.remaining -= seconds;
        if (voice.remaining <= 0.0f) ended.push_back(id);
    }
    for (int id : ended) {
        // The voice is gone and the music id cleared before the report, so voiceCount() and
        // isStreamed() are already up to date during it.
        voices_.erase(id);
        if (id == musicId_) musicId_ = -1;
        reportFinished(id);
    }
}

// An empty prefix counts every line, and "start 1" also matches "start 12 ...".
size_t RecordingAudioBackend::count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& line : calls_)
        if (line.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

bool RecordingAudioBackend::open() {
    calls_.push_back("open");
    if (!deviceAvailable_) error_ = "no device in this test";
    return deviceAvailable_;
}

void RecordingAudioBackend::close() {
    calls_.push_back("close");
    // Voices vanish without a finish report; the known durations and recorded calls survive.
    voices_.clear();
    musicId_ = -1;
}

bool RecordingAudioBackend::load(const std::string& path) {
    calls_.push_back("load " + path);
    if (durations_.count(path)) return true;
    error_ = "no such file";
    return false;
}

bool RecordingAudioBackend::startMusic(int id, const std::string& path, bool loop, float volume) {
    calls_.push_back("music " + std::to_string(id) + " " + path + " loop=" + (loop ? "1" : "0") +
                     " volume=" + twoDecimals(volume));
    // Happens before the lookup, so a missing path still ends the old music.
    if (musicId_ >= 0) voices_.erase(std::exchange(musicId_, -1));
    auto it = durations_.find(path);
    if (it == durations_.end()) {
        error_ = "no such file";
        return false;
    }
    voices_[id] = Voice{it->second, loop, false};
    musicId_ = id;
    return true;
}

bool RecordingAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    calls_.push_back("start " + std::to_string(id) + " " + path + " loop=" + (loop ? "1" : "0") +
                     " volume=" + twoDecimals(volume));
    auto it = durations_.find(path);
    if (it == durations_.end()) {
        error_ = "not loaded";
        return false;
    }
    voices_[id] = Voice{it->second, loop, false};
    return true;
}

void RecordingAudioBackend::setVolume(int id, float volume) {
    calls_.push_back("volume " + std::to_string(id) + " " + twoDecimals(volume));
}

void RecordingAudioBackend::pause(int id) {
    calls_.push_back("pause " + std::to_string(id));
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = true;
}

void RecordingAudioBackend::resume(int id) {
    calls_.push_back("resume " + std::to_string(id));
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = false;
}

void RecordingAudioBackend::stop(int id) {
    calls_.push_back("stop " + std::to_string(id));
    if (id == musicId_) musicId_ = -1;
    // erase() answers 0 for an unknown id, so stopping twice reports once.
    if (voices_.erase(id)) reportFinished(id);
}

}  // namespace eng
