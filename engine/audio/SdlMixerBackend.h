#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// The game's back end: SDL2_mixer. Effects are decoded whole on load and play one mixer channel
// each; the music is SDL_mixer's music stream (`Mix_LoadMUS`), decoded as it plays, so a long
// soundtrack costs neither a stall nor its PCM size in memory.
// SDL_mixer is process-wide, so only one of these can be open at a time. Set SDL_AUDIODRIVER
// (e.g. "dummy") before opening to choose the device.
class SdlMixerBackend : public AudioBackend {
  public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;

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
    bool isStreamed(int id) const override;
    size_t decodedBytes() const override;

  private:
    static void channelFinished(int channel);
    static void musicFinished();
    void freeMusic();
    bool isMusic(int id) const;
    // The channel that plays `id`, or -1.
    int channelOf(int id) const;

    bool open_ = false;
    std::string error_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Channel -> engine id (-1 when free). Written on the main thread, read by SDL's audio thread.
    mutable std::mutex mutex_;
    std::vector<int> channelIds_;
    int musicId_ = -1;  // under mutex_, like the channels
    Mix_Music* music_ = nullptr;
};

}  // namespace eng
