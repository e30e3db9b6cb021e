#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Files.h"

namespace eng {

struct AudioEngine::Core {
    AudioEngine* engine = nullptr;  // null once the engine is gone; touched on the main thread only
};

namespace {

float clampVolume(float v) {
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

std::unique_ptr<AudioEngine>& sharedSlot() {
    static auto* slot = new std::unique_ptr<AudioEngine>();
    return *slot;
}

}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), core_(std::make_shared<Core>()) {
    core_->engine = this;
    std::weak_ptr<Core> weak = core_;
    backend_->setFinishHandler([weak](int id) {
        MainThreadQueue::shared().post([weak, id] {
            auto core = weak.lock();
            if (core && core->engine) core->engine->handleFinished(id);
        });
    });
    deviceOpen_ = backend_->open();
    if (!deviceOpen_)
        log("AudioEngine: no audio device (%s); the game goes on without sound",
            backend_->lastError().c_str());
}

AudioEngine::~AudioEngine() {
    core_->engine = nullptr;
    if (deviceOpen_) backend_->close();
    backend_->setFinishHandler(nullptr);
}

AudioEngine& AudioEngine::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<AudioEngine>(std::make_unique<SdlMixerBackend>());
        // Sound names are looked up through the resource search paths ("sound" among them).
        slot->setPathResolver([](const std::string& file) {
            std::string path = Files::shared().fullPathForFilename(file);
            return path.empty() ? file : path;
        });
    }
    return *slot;
}

AudioEngine& AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    auto& slot = sharedSlot();
    slot.reset();
    slot = std::make_unique<AudioEngine>(std::move(backend));
    return *slot;
}

void AudioEngine::end() {
    sharedSlot().reset();
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

bool AudioEngine::ensureLoaded(const std::string& file, const std::string& path) {
    if (!deviceOpen_) return false;
    if (loaded_.count(path)) return true;
    if (backend_->load(path)) {
        loaded_.insert(path);
        reportedBad_.erase(file);
        return true;
    }
    reportBad(file);
    return false;
}

void AudioEngine::reportBad(const std::string& file) {
    if (reportedBad_.insert(file).second)
        log("AudioEngine: cannot play \"%s\": %s", file.c_str(), backend_->lastError().c_str());
}

int AudioEngine::playBackgroundMusic(const std::string& file, bool loop, float volume) {
    if (!deviceOpen_) return INVALID_AUDIO_ID;
    // The music playing makes way (its slot frees), so replacing it never meets the cap.
    if (sounds_.count(musicId_)) stop(musicId_);
    musicId_ = INVALID_AUDIO_ID;
    if (activeCount() >= maxInstances_) {
        log("AudioEngine: %d sounds already playing; \"%s\" not played", maxInstances_, file.c_str());
        return INVALID_AUDIO_ID;
    }
    const std::string path = resolver_ ? resolver_(file) : file;
    const float v = clampVolume(volume);
    const int id = nextId_;
    if (!backend_->startMusic(id, path, loop, v)) {
        reportBad(file);
        return INVALID_AUDIO_ID;
    }
    reportedBad_.erase(file);
    ++nextId_;
    Sound sound;
    sound.file = file;
    sound.volume = v;
    sounds_.emplace(id, std::move(sound));
    musicId_ = id;
    return id;
}

int AudioEngine::backgroundMusicId() const {
    return sounds_.count(musicId_) ? musicId_ : INVALID_AUDIO_ID;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (!deviceOpen_) return INVALID_AUDIO_ID;
    if (activeCount() >= maxInstances_) {
        log("AudioEngine: %d sounds already playing; \"%s\" not played", maxInstances_, file.c_str());
        return INVALID_AUDIO_ID;
    }
    const std::string path = resolver_ ? resolver_(file) : file;
    if (!ensureLoaded(file, path)) return INVALID_AUDIO_ID;
    const float v = clampVolume(volume);
    const int id = nextId_;
    if (!backend_->start(id, path, loop, v)) {
        log("AudioEngine: cannot start \"%s\": %s", file.c_str(), backend_->lastError().c_str());
        return INVALID_AUDIO_ID;
    }
    ++nextId_;
    Sound sound;
    sound.file = file;
    sound.volume = v;
    sounds_.emplace(id, std::move(sound));
    return id;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    auto it = sounds_.find(id);
    if (it != sounds_.end()) it->second.onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const std::string path = resolver_ ? resolver_(file) : file;
    const bool ok = ensureLoaded(file, path);
    if (!callback) return;
    std::weak_ptr<Core> weak = core_;
    MainThreadQueue::shared().post([weak, ok, callback = std::move(callback)] {
        auto core = weak.lock();
        if (core && core->engine) callback(ok);
    });
}

void AudioEngine::setVolume(int id, float volume) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    it->second.volume = clampVolume(volume);
    backend_->setVolume(id, it->second.volume);
}

float AudioEngine::volume(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? 0.0f : it->second.volume;
}

void AudioEngine::pause(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.paused) return;
    it->second.paused = true;
    backend_->pause(id);
}

void AudioEngine::resume(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.paused) return;
    it->second.paused = false;
    backend_->resume(id);
}

void AudioEngine::stop(int id) {
    // Forget first: the back end may report the end from inside `stop`.
    if (sounds_.erase(id) == 0) return;
    backend_->stop(id);
}

void AudioEngine::stopAll() {
    std::map<int, Sound> all;
    all.swap(sounds_);
    for (const auto& entry : all) backend_->stop(entry.first);
}

AudioEngine::State AudioEngine::state(int id) const {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return State::None;
    return it->second.paused ? State::Paused : State::Playing;
}

void AudioEngine::setMaxAudioInstances(int count) {
    maxInstances_ = std::max(1, count);
}

void AudioEngine::handleFinished(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;  // stopped before its end reached the main thread
    Sound sound = std::move(it->second);
    sounds_.erase(it);
    if (sound.onFinish) sound.onFinish(id, sound.file);
}

}  // namespace eng
