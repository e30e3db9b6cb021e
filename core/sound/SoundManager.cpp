/*
 * Turns game events into plays on the shared audio engine, with separate mute flags for effects
 * and music. A named effect goes through playNamed, which formats and remembers its file name, to
 * playEffect, which checks the mute flag, preloads on first use and plays. Random impacts and
 * screams pick from fixed name lists and go straight to playEffect. Music hangs on one remembered
 * id: while it is invalid there is no track, and starting the music either resumes that id or
 * plays the soundtrack afresh.
 */
#include "core/sound/SoundManager.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/SharedRandom.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kExtension[] = "ogg";
const char kSoundtrack[] = "Soundtrack17.ogg";
constexpr float kMusicVolume = 0.3f;
// A pause longer than this starts a new burst of screams.
constexpr double kScreamBurstGap = 3.0;
constexpr int kMaxSounds = 24;

eng::AudioEngine& audio() {
    return eng::AudioEngine::shared();
}

// The format must hold exactly one %s, for the extension. A result over 255 characters is cut off.
std::string withExtension(const char* fileFormat) {
    char name[256];
    std::snprintf(name, sizeof name, fileFormat, kExtension);
    return name;
}

std::vector<std::string> numberedNames(const char* fileFormat, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char base[128];
        // Formatting takes two passes, hence the doubled percent sign in the callers' formats. For
        // i = 3, "impact-body-%02d.%%s" first becomes "impact-body-03.%s", and withExtension then
        // makes it "impact-body-03.ogg".
        std::snprintf(base, sizeof base, fileFormat, i);
        names.push_back(withExtension(base));
    }
    return names;
}

}  // namespace

SoundManager* SoundManager::sharedInstance() {
    // Created once and not deleted, so the pointer stays valid until the process ends.
    static auto* instance = new SoundManager();
    return instance;
}

SoundManager::SoundManager() {
    audio().setMaxAudioInstances(kMaxSounds);
}

const std::vector<std::string>& SoundManager::impactSounds() {
    // Built on the first call and kept for good, so callers may hold on to the returned reference.
    static const auto* names = new std::vector<std::string>(numberedNames("impact-body-%02d.%%s", 5));
    return *names;
}

const std::vector<std::string>& SoundManager::screamSounds() {
    static const auto* names =
        new std::vector<std::string>(numberedNames("sound/Screams/scream-%02d.%%s", 25));
    return *names;
}

void SoundManager::setMute(bool muted) {
    effectsMuted = muted;
}

void SoundManager::setMuteMusic(bool muted) {
    // Repeating the current state does nothing, so a second unmute does not resume music that was
    // paused in between.
    if (muted == musicMuted) return;
    // Must change before startBackgroundMusic is called, because that returns at once while the
    // flag is set.
    musicMuted = muted;
    if (!muted) {
        startBackgroundMusic();
    } else if (backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID) {
        audio().pause(backgroundMusicId);
    }
}

void SoundManager::startBackgroundMusic() {
    if (musicMuted) return;
    // Resumes whichever track is remembered, even one that playBackgroundMusic started from
    // another file.
    if (backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID) {
        audio().resume(backgroundMusicId);
        return;
    }
    playBackgroundMusic(kSoundtrack, true);
    // The play call starts at volume 1, so the soundtrack's own volume is applied afterwards, and
    // only to a valid id.
    if (backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID)
        audio().setVolume(backgroundMusicId, kMusicVolume);
}

void SoundManager::playBackgroundMusic(const char* file, bool loop) {
    // A new file does not replace a remembered track, not even a paused one; stopBackgroundMusic
    // has to run first.
    if (musicMuted || backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID) return;
    backgroundMusicId = audio().playBackgroundMusic(file, loop, 1.0f);
}

void SoundManager::resetBackgroundMusic() {
    if (musicMuted) return;
    // Stopping forgets the id, which makes the start below play from the beginning instead of
    // resuming.
    stopBackgroundMusic();
    startBackgroundMusic();
}

void SoundManager::stopBackgroundMusic() {
    if (backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID) audio().stop(backgroundMusicId);
    backgroundMusicId = eng::AudioEngine::INVALID_AUDIO_ID;
}

// Keeps the id, so startBackgroundMusic can resume the track later.
void SoundManager::pauseBackgroundMusic() {
    if (backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID) audio().pause(backgroundMusicId);
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    if (backgroundMusicId != eng::AudioEngine::INVALID_AUDIO_ID) audio().setVolume(backgroundMusicId, volume);
}

void SoundManager::restoreCurrentMusicVolume() {
    audio().setVolume(backgroundMusicId, kMusicVolume);
}

void SoundManager::zeroCurrentMusicVolume() {
    audio().setVolume(backgroundMusicId, 0.0f);
}

void SoundManager::preloadEffect(const std::string& file) {
    if (std::find(preloadedEffects.begin(), preloadedEffects.end(), file) != preloadedEffects.end()) return;
    audio().preload(file);
    preloadedEffects.push_back(file);
}

void SoundManager::playEffect(const std::string& file, float volume) {
    // Tested before the preload, so a muted effect loads nothing.
    if (effectsMuted) return;
    preloadEffect(file);
    audio().play2d(file, false, volume);
}

void SoundManager::playNamed(const char* fileFormat, float volume) {
    for (const auto& [format, file] : namedFiles_) {
        // Compares addresses, not text. Pass string literals only: the pointer is kept as the key,
        // and a reused buffer at the same address would find the earlier file name. Equal literals
        // at different addresses merely make a second entry.
        if (format == fileFormat) return playEffect(file, volume);
    }
    namedFiles_.emplace_back(fileFormat, withExtension(fileFormat));
    playEffect(namedFiles_.back().second, volume);
}

void SoundManager::playNoCoin() {
    playNamed("NoCoin.%s", 1.0f);
}
void SoundManager::playBlood() {
    playNamed("blood-01.%s", 1.0f);
}
void SoundManager::playStar() {
    playNamed("win-star.%s", 1.0f);
}
void SoundManager::playShouldReset() {
    playNamed("quobrint-gameover-1.%s", 1.0f);
}
void SoundManager::playGrenadeContact() {
    playNamed("pelnoq-jump-1.%s", 1.0f);
}
void SoundManager::playTakeBullet() {
    playNamed("UseItemGood.%s", 1.0f);
}
void SoundManager::playTakeCoin() {
    playNamed("white.%s", 1.0f);
}
void SoundManager::playGameOver() {
    playNamed("pelnoq-gameover.%s", 1.0f);
}
void SoundManager::playSecondChance() {
    playNamed(".%s", 1.0f);
}
void SoundManager::playEmpty() {
    playNamed("empty.%s", 1.0f);
}
// Bomb, ricochet and shoot play below full volume; the other named effects use 1.
void SoundManager::playBomb() {
    playNamed("bomb.%s", 0.4f);
}
void SoundManager::playContact() {
    playNamed("pelnoq-jump-1.%s", 1.0f);
}
void SoundManager::playIAP() {
    playNamed("win-star.%s", 1.0f);
}
void SoundManager::playPopupOpen() {
    playNamed("Poum-3.%s", 1.0f);
}
void SoundManager::playPopupClose() {
    playNamed("Poum-2.%s", 1.0f);
}
void SoundManager::playSettings(bool on) {
    playNamed(on ? "DT8_30c.%s" : "DT8_29c.%s", 1.0f);
}
void SoundManager::playOpen() {
    playNamed("open.%s", 1.0f);
}
void SoundManager::playClose() {
    playNamed("close.%s", 1.0f);
}
void SoundManager::playVictory() {
    playNamed("win-nostar.%s", 1.0f);
}
void SoundManager::playVictoryStar() {
    playNamed("win-star.%s", 1.0f);
}
void SoundManager::playRestart() {
    playNamed("restart.%s", 1.0f);
}
void SoundManager::playNext() {
    playNamed("next.%s", 1.0f);
}
void SoundManager::playBreakable() {
    playNamed("varlesk-blockbreak-3.%s", 1.0f);
}
void SoundManager::playSwitch() {
    playNamed("switch.%s", 1.0f);
}
void SoundManager::playDisappear() {
    playNamed("gem.%s", 1.0f);
}
void SoundManager::playAppear() {
    playNamed("gem.%s", 1.0f);
}
void SoundManager::playRicochet() {
    playNamed("ricochet.%s", 0.5f);
}
void SoundManager::playShoot() {
    playNamed("shoot.%s", 0.4f);
}
void SoundManager::playSlice() {
    playNamed("sword_swing.%s", 1.0f);
}
void SoundManager::playSliceGoldenKanata() {
    playNamed("sword_swing.%s", 1.0f);
}
void SoundManager::playShurikenSlice() {
    playNamed("pelnoq-jump-1.%s", 1.0f);
}
void SoundManager::playShurikenThrow() {
    playNamed("tarvostar.%s", 1.0f);
}
void SoundManager::playSwordImpact() {
    playNamed("sword_impact.%s", 1.0f);
}
void SoundManager::playSwordSwing() {
    playNamed("sword_swing.%s", 1.0f);
}
void SoundManager::playTorch() {
    playNamed("Torch.%s", 1.0f);
}
void SoundManager::playThrow() {
    playNamed("pelnoq-jump-1.%s", 1.0f);
}
void SoundManager::playGood() {
    playNamed("UseItemGood.%s", 1.0f);
}
void SoundManager::playTimer() {
    playNamed("clac-clac-4.%s", 1.0f);
}
void SoundManager::playRematchNotification() {
    playNamed("rematch_notification.%s", 1.0f);
}

void SoundManager::playImpact() {
    const auto& impacts = impactSounds();
    // The upper bound is the last index: five names give 0 to 4.
    int index = eng::SharedRandom::intInRange(0, static_cast<int>(impacts.size()) - 1);
    playEffect(impacts[static_cast<size_t>(index)], 1.0f);
}

void SoundManager::playVictimContact() {
    playImpact();
}
void SoundManager::playVictimBulletContact() {
    playImpact();
}

void SoundManager::playRandomScream() {
    const double now = static_cast<double>(ApplicationUtils::getCurrentTime());
    // The clock has whole seconds, so a gap of 3 continues the burst and 4 starts a new one.
    // Refilling before the draw also ensures that the pool is not empty when the index range is
    // computed.
    if (now - lastScreamTime > kScreamBurstGap || remainingScreams.empty()) remainingScreams = screamSounds();
    int index = eng::SharedRandom::intInRange(0, static_cast<int>(remainingScreams.size()) - 1);
    playEffect(remainingScreams[static_cast<size_t>(index)], 1.0f);
    // Must follow the play, which was given a reference to this very element.
    remainingScreams.erase(remainingScreams.begin() + index);
    // The gap runs from the latest scream, not from the start of the burst, so screams 2 s apart
    // use up the whole pool before it refills.
    lastScreamTime = now;
}
