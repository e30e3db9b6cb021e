#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cmath>
#include <utility>

namespace eng {

namespace {

// More channels than the engine's default cap, so the engine's cap is the one that counts.
constexpr int kChannels = 64;

// SDL_mixer's finish callback takes no user data: it reaches the open back end through this.
std::mutex& activeMutex() {
    static auto* m = new std::mutex();
    return *m;
}
SdlMixerBackend* active = nullptr;

// SDL loads the same ALSA library, so its device probes report here, and say nothing.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) close();
}

bool SdlMixerBackend::open() {
    {
        std::lock_guard<std::mutex> lock(activeMutex());
        if (active) {
            error_ = "another audio engine holds the device";
            return false;
        }
    }
    // ALSA prints its own lines for every device it cannot open; the engine's one line says it.
    snd_lib_error_set_handler(quietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channelIds_.assign(kChannels, -1);
    }
    {
        std::lock_guard<std::mutex> lock(activeMutex());
        active = this;
    }
    Mix_ChannelFinished(&SdlMixerBackend::channelFinished);
    Mix_HookMusicFinished(&SdlMixerBackend::musicFinished);
    open_ = true;
    return true;
}

void SdlMixerBackend::close() {
    if (!open_) return;
    open_ = false;
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    {
        std::lock_guard<std::mutex> lock(activeMutex());
        active = nullptr;
    }
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::channelFinished(int channel) {
    // Runs on SDL's audio thread, or inside Mix_HaltChannel on the main thread.
    std::lock_guard<std::mutex> lockActive(activeMutex());
    SdlMixerBackend* self = active;
    if (!self) return;
    int id = -1;
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        if (channel < 0 || channel >= static_cast<int>(self->channelIds_.size())) return;
        id = self->channelIds_[channel];
        self->channelIds_[channel] = -1;
    }
    if (id >= 0) self->reportFinished(id);
}

void SdlMixerBackend::musicFinished() {
    // Runs on SDL's audio thread, or inside Mix_HaltMusic on the main thread.
    std::lock_guard<std::mutex> lockActive(activeMutex());
    SdlMixerBackend* self = active;
    if (!self) return;
    int id = -1;
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        id = std::exchange(self->musicId_, -1);
    }
    if (id >= 0) self->reportFinished(id);
}

void SdlMixerBackend::freeMusic() {
    if (!music_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        musicId_ = -1;  // the old music ends without a report
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlMixerBackend::startMusic(int id, const std::string& path, bool loop, float volume) {
    if (!open_) {
        error_ = "audio is not open";
        return false;
    }
    freeMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        error_ = Mix_GetError();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        musicId_ = id;
    }
    Mix_VolumeMusic(mixVolume(volume));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        error_ = Mix_GetError();
        freeMusic();
        return false;
    }
    return true;
}

bool SdlMixerBackend::isStreamed(int id) const {
    return isMusic(id);  // effects are decoded whole
}

size_t SdlMixerBackend::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& entry : chunks_) bytes += entry.second->alen;
    return bytes;
}

bool SdlMixerBackend::isMusic(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return id >= 0 && id == musicId_;
}

bool SdlMixerBackend::load(const std::string& path) {
    if (!open_) {
        error_ = "audio is not open";
        return false;
    }
    if (chunks_.count(path)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error_ = Mix_GetError();
        return false;
    }
    chunks_[path] = chunk;
    return true;
}

bool SdlMixerBackend::start(int id, const std::string& path, bool loop, float volume) {
    auto it = chunks_.find(path);
    if (!open_ || it == chunks_.end()) {
        error_ = "not loaded";
        return false;
    }
    // Pick the channel ourselves and record the id before the sound starts, so that even a sound
    // that ends at once is reported under its id. Only this thread starts sounds.
    // SDL calls take the audio lock, under which the finish callback takes `mutex_`: never call
    // SDL while holding `mutex_`.
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (channelIds_[c] >= 0) continue;
        }
        if (Mix_Playing(c)) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        channelIds_[c] = id;
        channel = c;
    }
    if (channel < 0) {
        error_ = "no free mixer channel";
        return false;
    }
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, it->second, loop ? -1 : 0) < 0) {
        error_ = Mix_GetError();
        std::lock_guard<std::mutex> lock(mutex_);
        channelIds_[channel] = -1;
        return false;
    }
    return true;
}

int SdlMixerBackend::channelOf(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int c = 0; c < static_cast<int>(channelIds_.size()); ++c)
        if (channelIds_[c] == id) return c;
    return -1;
}

void SdlMixerBackend::setVolume(int id, float volume) {
    if (isMusic(id)) {
        Mix_VolumeMusic(mixVolume(volume));
        return;
    }
    int channel = channelOf(id);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void SdlMixerBackend::pause(int id) {
    if (isMusic(id)) {
        Mix_PauseMusic();
        return;
    }
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerBackend::resume(int id) {
    if (isMusic(id)) {
        Mix_ResumeMusic();
        return;
    }
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerBackend::stop(int id) {
    if (isMusic(id)) {
        Mix_HaltMusic();  // its end is reported (and ignored by the engine)
        return;
    }
    // The channel cannot be reused meanwhile: only this thread starts sounds.
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

}  // namespace eng
