#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace eng {

// What the audio engine needs of a sound system. The engine owns the ids and the cap; a back end
// only plays. Every call comes from the main thread; the finish handler may be called from any
// thread (an audio thread, or inside `stop`), so the engine moves it to the main thread itself.
class AudioBackend {
  public:
    using FinishHandler = std::function<void(int id)>;

    virtual ~AudioBackend() = default;

    // Opens the device. False means no sound at all; `lastError` says why.
    virtual bool open() = 0;
    // Stops everything and closes the device; called once, before destruction.
    virtual void close() = 0;
    // Decodes `path` into the back end's cache (a second call for a cached path does nothing).
    // False for a missing or unplayable file; `lastError` says why.
    virtual bool load(const std::string& path) = 0;
    // Starts a loaded sound under the engine's `id`. Volume 0..1.
    virtual bool start(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // Stops a sound; its finish handler call, if any, is ignored by the engine.
    virtual void stop(int id) = 0;
    virtual std::string lastError() const = 0;

    // Plays `path` as the music under `id`, streamed from the file where the back end can (only
    // one music plays: one already playing is stopped first, without a report). Volume 0..1.
    // The per-id calls above reach the music under its id. By default, a loaded sound.
    virtual bool startMusic(int id, const std::string& path, bool loop, float volume) {
        return load(path) && start(id, path, loop, volume);
    }
    // Whether `id` plays from a stream instead of a whole decoded copy.
    virtual bool isStreamed(int /*id*/) const { return false; }
    // Bytes of decoded sound the back end holds.
    virtual size_t decodedBytes() const { return 0; }

    // Called once per sound that ended by itself or was stopped.
    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }

  protected:
    void reportFinished(int id) {
        if (finishHandler_) finishHandler_(id);
    }

  private:
    FinishHandler finishHandler_;
};

}  // namespace eng
