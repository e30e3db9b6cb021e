#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Plays sound files (Ogg) in 2D. Main thread only; every callback it makes runs on the main thread,
// from the main-thread queue (`MainThreadQueue`), never inside the call that caused it.
//
// Ids: every successful `play2d` answers a new id (0, 1, 2, ...); `INVALID_AUDIO_ID` (-1) means
// nothing plays. A sound holds one of the `maxAudioInstances` slots (24 by default) while it plays
// or is paused, music included; the slot frees when it is stopped or when its end reaches the main
// thread. A play beyond the cap answers -1.
class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr int DEFAULT_MAX_INSTANCES = 24;

    enum class State { None, Playing, Paused };

    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool loaded)>;
    using PathResolver = std::function<std::string(const std::string& file)>;

    // Opens the back end; without a device the engine stays silent (one log line).
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The process's engine, made on first use with the SDL_mixer back end; it finds sound files
    // through the resource search paths (`Files`).
    static AudioEngine& shared();
    // Replaces the process's engine (ending the old one) with one over `backend`; tests use it to
    // put a recording back end under code that calls `shared()`. File names reach that back end
    // as they are given.
    static AudioEngine& useBackend(std::unique_ptr<AudioBackend> backend);
    // Stops every sound and closes the device of the process's engine; `shared()` makes a new one.
    static void end();

    // Maps a file name to the path the back end opens (the resource search paths); default: as is.
    void setPathResolver(PathResolver resolver);

    // Plays `file` once or looped at `volume` (0..1). Answers the id, or -1 when the file is missing
    // or unplayable, the cap is reached or there is no device.
    int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    // Plays `file` as the music: streamed by the back end (never decoded whole), one at a time (a
    // music already playing is stopped first, without its finish callback). It holds a slot like
    // any sound and answers its id, or -1 like `play2d`; the per-id calls below reach it.
    int playBackgroundMusic(const std::string& file, bool loop = true, float volume = 1.0f);
    // The id of the music playing or paused, or -1.
    int backgroundMusicId() const;
    // Runs once when the sound ends by itself (not when stopped). Replaces an earlier callback.
    void setFinishCallback(int id, FinishCallback callback);

    // Decodes `file` ahead of its first play; a file already loaded is not decoded again. The
    // callback, if any, gets whether the file can be played (a failed load answers false).
    void preload(const std::string& file, PreloadCallback callback = nullptr);

    // Per id; unknown or ended ids are ignored.
    void setVolume(int id, float volume);
    float volume(int id) const;  // 0 for an unknown id
    void pause(int id);
    void resume(int id);
    void stop(int id);
    void stopAll();
    State state(int id) const;

    void setMaxAudioInstances(int count);  // at least 1
    int maxAudioInstances() const { return maxInstances_; }
    // Sounds that hold a slot (playing or paused).
    int activeCount() const { return static_cast<int>(active_); }
    bool hasDevice() const { return deviceOpen_; }
    // Files the back end holds loaded (each loaded on its first play or preload).
    size_t loadedCount() const { return loaded_.size(); }

  private:
    struct Sound {
        int id = INVALID_AUDIO_ID;
        std::string file;
        float volume = 1.0f;
        bool paused = false;
        FinishCallback onFinish;
    };
    // Where the back end's ends arrive from any thread, and what the main-thread queue drains;
    // it outlives the engine while a drain waits (see AudioEngine.cpp).
    struct Core;
    static std::vector<std::unique_ptr<Core>>& retiredCores();

    Sound* find(int id);
    const Sound* find(int id) const;
    void add(int id, const std::string& file, float volume);
    void remove(Sound* sound);
    // The path the back end opens for `file`: remembered once the file has loaded.
    const std::string& pathFor(const std::string& file);
    bool ensureLoaded(const std::string& file, const std::string& path);
    // One line per bad file and run (a missing effect is asked for on every play).
    void reportBad(const std::string& file);
    void handleFinished(int id);

    std::unique_ptr<AudioBackend> backend_;
    Core* core_ = nullptr;
    bool deviceOpen_ = false;
    int maxInstances_ = DEFAULT_MAX_INSTANCES;
    int nextId_ = 0;
    int musicId_ = INVALID_AUDIO_ID;
    PathResolver resolver_;
    // Playing or paused sounds first, in id order, `active_` of them; the slots after them are
    // kept with their buffers, so a play in a running game allocates nothing.
    std::vector<Sound> sounds_;
    size_t active_ = 0;
    std::map<std::string, std::string, std::less<>> loadedPaths_;  // file name -> path, once loaded
    std::string pathScratch_;
    std::set<std::string> loaded_;       // resolved paths the back end holds
    std::set<std::string> reportedBad_;  // files already logged as unplayable
};

}  // namespace eng
