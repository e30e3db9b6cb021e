#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Back end for tests: plays nothing, records every call as a line of text and plays time forward
// on demand, so the ends of sounds can be tested without a device.
//
// Lines: "open", "close", "load <path>", "start <id> <path> loop=<0|1> volume=<v>",
// "music <id> <path> loop=<0|1> volume=<v>" (streamed: no load line), "volume <id> <v>",
// "pause <id>", "resume <id>", "stop <id>" (v with two decimals). A new music stops the old one
// without a report, as the mixer's single music stream does.
class RecordingAudioBackend : public AudioBackend {
  public:
    explicit RecordingAudioBackend(bool deviceAvailable = true) : deviceAvailable_(deviceAvailable) {}

    // Makes `path` playable, lasting `seconds`. Any other path is a missing file.
    void addSound(const std::string& path, float seconds);
    // Plays time forward; sounds that reach their end (not looped, not paused) are reported.
    void advance(float seconds);

    const std::vector<std::string>& calls() const { return calls_; }
    // Calls that start with `prefix` (e.g. "load a.ogg").
    size_t count(const std::string& prefix) const;
    void clearCalls() { calls_.clear(); }
    // Sounds started and not yet ended or stopped.
    size_t voiceCount() const { return voices_.size(); }

    bool open() override;
    void close() override;
    bool load(const std::string& path) override;
    bool start(int id, const std::string& path, bool loop, float volume) override;
    void setVolume(int id, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    std::string lastError() const override { return error_; }
    bool startMusic(int id, const std::string& path, bool loop, float volume) override;
    bool isStreamed(int id) const override { return id >= 0 && id == musicId_; }

  private:
    struct Voice {
        float remaining = 0.0f;
        bool loop = false;
        bool paused = false;
    };
    bool deviceAvailable_;
    std::string error_;
    std::map<std::string, float> durations_;
    std::map<int, Voice> voices_;
    std::vector<std::string> calls_;
    int musicId_ = -1;
};

}  // namespace eng
