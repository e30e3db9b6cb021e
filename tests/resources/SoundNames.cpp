/*
 * Finds which sound files the game plays, and at what volume, by running the play operations of a
 * real SoundManager on a recording back end and parsing the lines it recorded. The back end is
 * installed before the manager is created, and the engine is ended only after the manager is gone.
 * Each operation is recorded on its own, so a file can be traced to the operation that asked for
 * it. The result serves the volume checks directly, and playedSoundNames turns it into catalogue
 * entries, adding the impact and scream tables.
 */
#include "SoundNames.h"

#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace asset_check {

namespace {

// The recording back end with every name a playable file: the play calls reach "start" and
// "music", and so say their volume.
class AnyFileBackend : public eng::RecordingAudioBackend {
  public:
    bool load(const std::string& path) override {
        // Registered before the call is passed on, so the base class already knows the path when
        // it handles it.
        addSound(path, 1.0f);
        return RecordingAudioBackend::load(path);
    }
    bool startMusic(int id, const std::string& path, bool loop, float volume) override {
        // Registers the path again here rather than count on an earlier load of the music.
        addSound(path, 1000.0f);
        return RecordingAudioBackend::startMusic(id, path, loop, volume);
    }
};

// The manager is passed in at the call, so the table does not depend on any one instance. The name
// ends up in PlayedSound::operation.
struct Operation {
    const char* name;
    std::function<void(SoundManager&)> play;
};

// Each named play operation of the sound manager (its header lists them).
const std::vector<Operation>& namedOperations() {
    // Built on the first call and deliberately not deleted, so the reference stays valid until the
    // program ends. An operation missing here is not recorded, except the random screams and
    // impacts, which playedSounds runs itself.
    static const auto* operations = new std::vector<Operation>{
        {"playNoCoin", &SoundManager::playNoCoin},
        {"playBlood", &SoundManager::playBlood},
        {"playStar", &SoundManager::playStar},
        {"playShouldReset", &SoundManager::playShouldReset},
        {"playGrenadeContact", &SoundManager::playGrenadeContact},
        {"playTakeBullet", &SoundManager::playTakeBullet},
        {"playTakeCoin", &SoundManager::playTakeCoin},
        {"playGameOver", &SoundManager::playGameOver},
        {"playSecondChance", &SoundManager::playSecondChance},
        {"playEmpty", &SoundManager::playEmpty},
        {"playBomb", &SoundManager::playBomb},
        {"playContact", &SoundManager::playContact},
        {"playIAP", &SoundManager::playIAP},
        {"playPopupOpen", &SoundManager::playPopupOpen},
        {"playPopupClose", &SoundManager::playPopupClose},
        {"playSettings(true)", [](SoundManager& s) { s.playSettings(true); }},
        {"playSettings(false)", [](SoundManager& s) { s.playSettings(false); }},
        {"playOpen", &SoundManager::playOpen},
        {"playClose", &SoundManager::playClose},
        {"playVictory", &SoundManager::playVictory},
        {"playVictoryStar", &SoundManager::playVictoryStar},
        {"playRestart", &SoundManager::playRestart},
        {"playNext", &SoundManager::playNext},
        {"playBreakable", &SoundManager::playBreakable},
        {"playSwitch", &SoundManager::playSwitch},
        {"playDisappear", &SoundManager::playDisappear},
        {"playAppear", &SoundManager::playAppear},
        {"playRicochet", &SoundManager::playRicochet},
        {"playShoot", &SoundManager::playShoot},
        {"playSlice", &SoundManager::playSlice},
        {"playSliceGoldenKanata", &SoundManager::playSliceGoldenKanata},
        {"playShurikenSlice", &SoundManager::playShurikenSlice},
        {"playShurikenThrow", &SoundManager::playShurikenThrow},
        {"playSwordImpact", &SoundManager::playSwordImpact},
        {"playSwordSwing", &SoundManager::playSwordSwing},
        {"playTorch", &SoundManager::playTorch},
        {"playThrow", &SoundManager::playThrow},
        {"playGood", &SoundManager::playGood},
        {"playTimer", &SoundManager::playTimer},
        {"playRematchNotification", &SoundManager::playRematchNotification},
        {"startBackgroundMusic", &SoundManager::startBackgroundMusic},
    };
    return *operations;
}

// A play line, "start <id> <path> loop=<0|1> volume=<v>" or "music ...", or a later change of
// volume, "volume <id> <v>".
struct Line {
    std::string word;
    std::string id;
    std::string path;
    float volume = 1.0f;
};

// Returns false for a line that is neither a play nor a volume change; the line may then be partly
// filled and must not be used. Fields are split at blanks, so a path must hold none.
bool readLine(const std::string& text, Line& line) {
    std::istringstream in(text);
    in >> line.word >> line.id;
    // Handled first because this form has no path or loop field. A level that is not a number
    // makes std::stof throw.
    if (line.word == "volume") {
        std::string level;
        in >> level;
        line.volume = std::stof(level);
        return true;
    }
    std::string loop, level;
    in >> line.path >> loop >> level;
    if ((line.word != "start" && line.word != "music") || level.rfind("volume=", 0) != 0) return false;
    // Skips the seven characters of "volume=", so "volume=0.5" reads as 0.5.
    line.volume = std::stof(level.substr(7));
    return true;
}

}  // namespace

std::vector<PlayedSound> playedSounds() {
    eng::LogCapture quiet;
    // Tasks still queued from earlier run now, before the back end changes, and not in the middle
    // of the recording.
    eng::MainThreadQueue::shared().runPending();
    auto owned = std::make_unique<AnyFileBackend>();
    // The engine takes ownership below; this plain pointer is for reading the calls and is not
    // used after AudioEngine::end.
    AnyFileBackend* backend = owned.get();
    eng::AudioEngine::useBackend(std::move(owned));

    std::vector<PlayedSound> played;
    // A file played by two operations is listed for both, but a repeat within one operation only
    // once, with the volume it had first.
    std::set<std::pair<std::string, std::string>> seen;  // operation, file
    {
        // The inner scope destroys the manager while the engine it plays through still exists.
        SoundManager sounds;
        sounds.setMute(false);
        // Unmuting starts the music; it is started again, on record, by its operation below.
        sounds.setMuteMusic(false);
        sounds.stopBackgroundMusic();
        auto record = [&](const std::string& operation, const std::function<void()>& play) {
            // Drops the lines of earlier operations and of the set-up, so what is read below
            // belongs to this one.
            backend->clearCalls();
            play();
            std::map<std::string, PlayedSound> byId;  // this operation's sounds by audio id
            // The map sorts ids as text, "10" before "9", so the order of the starts is kept
            // apart.
            std::vector<std::string> order;
            for (const std::string& text : backend->calls()) {
                Line line;
                if (!readLine(text, line)) continue;
                // For example, a "music" line for id 4 with volume=1, then "volume 4 0.3", is
                // listed at 0.3. A change for an id that this operation did not start is ignored.
                if (line.word == "volume") {
                    // The music's own level is set after it starts.
                    if (byId.count(line.id)) byId[line.id].volume = line.volume;
                    continue;
                }
                PlayedSound sound;
                sound.operation = "SoundManager::" + operation;
                sound.file = line.path;
                sound.volume = line.volume;
                sound.music = line.word == "music";
                // An id that starts again keeps its first place, and its later sound replaces the
                // earlier one.
                if (!byId.count(line.id)) order.push_back(line.id);
                byId[line.id] = sound;
            }
            for (const std::string& id : order) {
                const PlayedSound& sound = byId[id];
                if (seen.insert({sound.operation, sound.file}).second) played.push_back(sound);
            }
            // Ends what played, so the cap of simultaneous sounds is never met.
            eng::AudioEngine::shared().stopAll();
        };
        for (const Operation& operation : namedOperations())
            record(operation.name, [&] { operation.play(sounds); });
        // A burst deals every scream once; the impacts come at random, so they are drawn until
        // each of the table has come up (or far more often than that needs).
        for (size_t i = 0; i < SoundManager::screamSounds().size(); ++i)
            record("playRandomScream", [&] { sounds.playRandomScream(); });
        // Because seen lets each file in once per operation, this counts distinct impacts and not
        // draws. The text must match the name recorded below.
        auto impactsPlayed = [&] {
            size_t n = 0;
            for (const PlayedSound& sound : played) n += sound.operation == "SoundManager::playImpact";
            return n;
        };
        // The limit of 1000 draws ends the loop even if some entry never comes up; the list then
        // lacks that impact.
        for (int i = 0; i < 1000 && impactsPlayed() < SoundManager::impactSounds().size(); ++i)
            record("playImpact", [&] { sounds.playImpact(); });
        sounds.stopBackgroundMusic();
    }
    // Comes after the manager's destruction, and the queue is emptied afterwards so that no task
    // from this run is left for a later caller.
    eng::AudioEngine::end();
    eng::MainThreadQueue::shared().runPending();
    return played;
}

// Runs the whole recording on every call. A scream or impact can appear twice, once under its
// operation and once under its table, so names here are not unique.
std::vector<CatalogueName> playedSoundNames() {
    std::vector<CatalogueName> names;
    for (const PlayedSound& sound : playedSounds())
        names.push_back(
            {AssetName{AssetKind::Sounds, sound.file, std::string()}, "played sound", sound.operation});
    // The numbered tables as they stand, whatever the draws above met.
    for (const auto* table : {&SoundManager::impactSounds(), &SoundManager::screamSounds()})
        for (const std::string& file : *table)
            names.push_back({AssetName{AssetKind::Sounds, file, std::string()}, "sound table",
                             table == &SoundManager::impactSounds() ? "SoundManager::impactSounds"
                                                                    : "SoundManager::screamSounds"});
    return names;
}

}  // namespace asset_check
