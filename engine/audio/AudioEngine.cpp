#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Files.h"

namespace eng {

// Ends come from any thread and are collected here; one drain per batch of them waits in the
// main-thread queue. A drain holds a plain pointer (its function then fits the queue's entry
// without an allocation), so a core is never freed: an ended engine's core goes back to a pool
// and serves a later engine once no drain of it waits.
struct AudioEngine::Core {
    AudioEngine* engine = nullptr;  // null once the engine is gone; touched on the main thread only
    uint64_t generation = 0;        // counts the engines served; main thread only
    std::mutex mutex;
    std::vector<int> ended;  // guarded by mutex
    bool drainWaiting = false;  // guarded by mutex
    std::vector<int> draining;  // main thread

    void finished(int id) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended.push_back(id);
            post = !drainWaiting;
            drainWaiting = true;
        }
        if (post) {
            Core* self = this;
            MainThreadQueue::shared().post([self] { self->drain(); });
        }
    }

    void drain() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            draining.swap(ended);
            drainWaiting = false;
        }
        for (int id : draining) {
            if (engine) engine->handleFinished(id);
        }
        draining.clear();
    }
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

std::vector<std::unique_ptr<AudioEngine::Core>>& AudioEngine::retiredCores() {
    static auto* cores = new std::vector<std::unique_ptr<Core>>();
    return *cores;
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    auto& cores = retiredCores();
    for (auto it = cores.begin(); it != cores.end() && !core_; ++it) {
        std::lock_guard<std::mutex> lock((*it)->mutex);
        if ((*it)->drainWaiting) continue;
        core_ = it->release();
        cores.erase(it);
        break;
    }
    if (!core_) core_ = new Core();
    core_->engine = this;
    ++core_->generation;
    core_->ended.reserve(2 * DEFAULT_MAX_INSTANCES);
    core_->draining.reserve(2 * DEFAULT_MAX_INSTANCES);
    setMaxAudioInstances(DEFAULT_MAX_INSTANCES);
    Core* core = core_;
    backend_->setFinishHandler([core](int id) { core->finished(id); });
    deviceOpen_ = backend_->open();
    if (!deviceOpen_)
        log("AudioEngine: no audio device (%s); the game goes on without sound",
            backend_->lastError().c_str());
}

AudioEngine::~AudioEngine() {
    core_->engine = nullptr;
    if (deviceOpen_) backend_->close();
    backend_->setFinishHandler(nullptr);
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->ended.clear();
    }
    retiredCores().emplace_back(core_);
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
    loadedPaths_.clear();
}

AudioEngine::Sound* AudioEngine::find(int id) {
    for (size_t i = 0; i < active_; ++i) {
        if (sounds_[i].id == id) return &sounds_[i];
    }
    return nullptr;
}

const AudioEngine::Sound* AudioEngine::find(int id) const {
    return const_cast<AudioEngine*>(this)->find(id);
}

void AudioEngine::add(int id, const std::string& file, float volume) {
    if (active_ == sounds_.size()) sounds_.emplace_back();
    Sound& sound = sounds_[active_++];
    sound.id = id;
    sound.file.assign(file);
    sound.volume = volume;
    sound.paused = false;
    sound.onFinish = nullptr;
}

void AudioEngine::remove(Sound* sound) {
    // The slot moves behind the playing ones, which keep their id order.
    auto at = sounds_.begin() + (sound - sounds_.data());
    std::rotate(at, at + 1, sounds_.begin() + static_cast<std::ptrdiff_t>(active_));
    --active_;
    sounds_[active_].id = INVALID_AUDIO_ID;
    sounds_[active_].onFinish = nullptr;
}

const std::string& AudioEngine::pathFor(const std::string& file) {
    auto it = loadedPaths_.find(file);
    if (it != loadedPaths_.end()) return it->second;
    if (resolver_)
        pathScratch_ = resolver_(file);
    else
        pathScratch_.assign(file);
    return pathScratch_;
}

bool AudioEngine::ensureLoaded(const std::string& file, const std::string& path) {
    if (!deviceOpen_) return false;
    if (loaded_.count(path)) {
        if (!loadedPaths_.count(file)) loadedPaths_.emplace(file, path);
        return true;
    }
    if (backend_->load(path)) {
        loaded_.insert(path);
        loadedPaths_.emplace(file, path);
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
    if (find(musicId_)) stop(musicId_);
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
    add(id, file, v);
    musicId_ = id;
    return id;
}

int AudioEngine::backgroundMusicId() const {
    return find(musicId_) ? musicId_ : INVALID_AUDIO_ID;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (!deviceOpen_) return INVALID_AUDIO_ID;
    if (activeCount() >= maxInstances_) {
        log("AudioEngine: %d sounds already playing; \"%s\" not played", maxInstances_, file.c_str());
        return INVALID_AUDIO_ID;
    }
    const std::string& path = pathFor(file);
    if (!ensureLoaded(file, path)) return INVALID_AUDIO_ID;
    const float v = clampVolume(volume);
    const int id = nextId_;
    if (!backend_->start(id, path, loop, v)) {
        log("AudioEngine: cannot start \"%s\": %s", file.c_str(), backend_->lastError().c_str());
        return INVALID_AUDIO_ID;
    }
    ++nextId_;
    add(id, file, v);
    return id;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Sound* sound = find(id)) sound->onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const std::string path = pathFor(file);
    const bool ok = ensureLoaded(file, path);
    if (!callback) return;
    Core* core = core_;
    const uint64_t generation = core_->generation;
    // Only the engine the callback was asked of answers it, not a later one on the same core.
    MainThreadQueue::shared().post([core, generation, ok, callback = std::move(callback)] {
        if (core->engine && core->generation == generation) callback(ok);
    });
}

void AudioEngine::setVolume(int id, float volume) {
    Sound* sound = find(id);
    if (!sound) return;
    sound->volume = clampVolume(volume);
    backend_->setVolume(id, sound->volume);
}

float AudioEngine::volume(int id) const {
    const Sound* sound = find(id);
    return sound ? sound->volume : 0.0f;
}

void AudioEngine::pause(int id) {
    Sound* sound = find(id);
    if (!sound || sound->paused) return;
    sound->paused = true;
    backend_->pause(id);
}

void AudioEngine::resume(int id) {
    Sound* sound = find(id);
    if (!sound || !sound->paused) return;
    sound->paused = false;
    backend_->resume(id);
}

void AudioEngine::stop(int id) {
    // Forget first: the back end may report the end from inside `stop`.
    Sound* sound = find(id);
    if (!sound) return;
    remove(sound);
    backend_->stop(id);
}

void AudioEngine::stopAll() {
    // In id order, each forgotten before its stop.
    while (active_ > 0) {
        const int id = sounds_[0].id;
        remove(&sounds_[0]);
        backend_->stop(id);
    }
}

AudioEngine::State AudioEngine::state(int id) const {
    const Sound* sound = find(id);
    if (!sound) return State::None;
    return sound->paused ? State::Paused : State::Playing;
}

void AudioEngine::setMaxAudioInstances(int count) {
    maxInstances_ = std::max(1, count);
    // Every slot made now, with room for a long file name, so a play never grows them.
    while (sounds_.size() < static_cast<size_t>(maxInstances_)) {
        sounds_.emplace_back();
        sounds_.back().file.reserve(64);
    }
}

void AudioEngine::handleFinished(int id) {
    Sound* sound = find(id);
    if (!sound) return;  // stopped before its end reached the main thread
    FinishCallback onFinish = std::move(sound->onFinish);
    if (!onFinish) {
        remove(sound);
        return;
    }
    const std::string file = sound->file;  // the slot may serve a new sound inside the callback
    remove(sound);
    onFinish(id, file);
}

}  // namespace eng
