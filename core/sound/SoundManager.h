#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The one place the game makes sound: the two mute switches, the looping soundtrack and one
// operation per sound effect, each bound to its Ogg file. Plays through the engine's shared audio
// engine; file names are relative to the resource search paths. Main thread only.
class SoundManager {
  public:
    // The process's sound manager, made on first use (which caps the audio engine at 24 sounds).
    static SoundManager* sharedInstance();

    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // --- Switches ---
    void setMute(bool muted);
    // Unmuting starts (or resumes) the music; muting pauses it and keeps it for later.
    void setMuteMusic(bool muted);

    // --- Music ---
    // Resumes the remembered track, or starts "Soundtrack17.ogg" looped at volume 0.3; nothing
    // while the music is muted.
    void startBackgroundMusic();
    // Plays the file at volume 1 unless the music is muted or a track is remembered.
    void playBackgroundMusic(const char* file, bool loop);
    // Starts the soundtrack again from its beginning (not while muted).
    void resetBackgroundMusic();
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    void restoreCurrentMusicVolume();
    void zeroCurrentMusicVolume();

    // --- Effects ---
    // Hands the file to the audio engine's preload the first time it is named (even if that fails).
    void preloadEffect(const std::string& file);
    // Plays the file once at the volume, unless effects are muted.
    void playEffect(const std::string& file, float volume);

    void playNoCoin();
    void playBlood();
    void playStar();
    void playShouldReset();
    void playGrenadeContact();
    void playTakeBullet();
    void playTakeCoin();
    void playGameOver();
    void playSecondChance();
    void playEmpty();
    void playBomb();
    void playContact();
    void playIAP();
    void playPopupOpen();
    void playPopupClose();
    // The on sound when `on`, else the off sound.
    void playSettings(bool on);
    void playOpen();
    void playClose();
    void playVictory();
    void playVictoryStar();
    void playRestart();
    void playNext();
    void playBreakable();
    void playSwitch();
    void playDisappear();
    void playAppear();
    void playRicochet();
    void playShoot();
    void playSlice();
    void playSliceGoldenKanata();
    void playShurikenSlice();
    void playShurikenThrow();
    void playSwordImpact();
    void playSwordSwing();
    void playTorch();
    void playThrow();
    void playGood();
    void playTimer();
    void playRematchNotification();
    // One of the five body impacts at random (the draw happens even while muted).
    void playImpact();
    void playVictimContact();
    void playVictimBulletContact();
    // A scream not heard yet in the current burst: the 25 screams are dealt out without repeats, and
    // the pool refills when it is empty or after more than 3 s without a scream. The pool moves
    // even while effects are muted.
    void playRandomScream();

    // --- Haptics ---
    // A haptic tap through the Java side, unless the player switched haptics off (muted effects do
    // not matter).
    void hapticImpact();
    // A 0.05 s device vibration, unless haptics are off.
    void impactOccurred();

    // The effect file names: "impact-body-01.ogg" … "-05", "sound/Screams/scream-01.ogg" … "-25".
    static const std::vector<std::string>& impactSounds();
    static const std::vector<std::string>& screamSounds();

    bool effectsMuted = false;
    // True until the stored settings are applied.
    bool musicMuted = true;
    int32_t backgroundMusicId = -1;
    std::vector<std::string> preloadedEffects;
    std::vector<std::string> remainingScreams;
    // Seconds since the epoch (whole seconds).
    double lastScreamTime = 0.0;

  private:
    // Formats the file text with "ogg" and plays it unless muted.
    void playNamed(const char* fileFormat, float volume);
    // The names formatted so far, by their format text (a play then builds no string).
    std::vector<std::pair<const char*, std::string>> namedFiles_;
};
