// The sounds of the build's folder, decoded: their format, length, level and start, one table over
// every file; the variety of the screams and impacts; the soundtrack's loop.
#include "ResourceTestKit.h"
#include "SoundAnalysis.h"
#include "SoundNames.h"

#include "Score.h"
#include "core/sound/SoundManager.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

namespace sa = sound_analysis;

// How loud a file may be as the game plays it: the RMS of its loudest 100 ms (a shorter sound
// counts as followed by silence) after the volume its operation plays it at, in dBFS. Interface
// sounds sit below the sounds of play, and the music well below both (for the music: the RMS of
// the whole loop).
enum class Group { Interface, Play, Music };
struct Window {
    double low, high;
};
const std::map<Group, Window> kWindows = {
    {Group::Interface, {-22.0, -14.0}},
    {Group::Play, {-18.0, -10.0}},
    {Group::Music, {-36.0, -24.0}},
};
constexpr double kLoudnessWindowSeconds = 0.1;
constexpr double kMaxPeakDb = -1.0;
// An effect plays the moment its action happens: at most this much before it reaches -40 dBFS.
constexpr double kMaxLeadingSilence = 0.010;
constexpr double kSilenceDb = -40.0;

struct Row {
    std::string name;  // as the game asks for it
    double maxSeconds;
    Group group;
};

std::vector<Row> rows() {
    const Group ui = Group::Interface, play = Group::Play;
    std::vector<Row> out = {
        {"sword_swing.ogg", 0.35, play},
        {"sword_impact.ogg", 0.5, play},
        {"tarvostar.ogg", 0.3, play},
        {"Torch.ogg", 0.6, play},
        {"blood-01.ogg", 0.5, play},
        {"bomb.ogg", 1.5, play},
        {"varlesk-blockbreak-3.ogg", 0.6, play},
        {"pelnoq-jump-1.ogg", 0.25, play},
        {"ricochet.ogg", 0.5, play},
        {"shoot.ogg", 0.3, play},
        {"empty.ogg", 0.15, play},
        {"switch.ogg", 0.3, play},
        {"gem.ogg", 0.6, play},
        {"white.ogg", 0.3, play},
        {"Poum-3.ogg", 0.25, ui},
        {"Poum-2.ogg", 0.25, ui},
        {"DT8_30c.ogg", 0.1, ui},
        {"DT8_29c.ogg", 0.1, ui},
        {"open.ogg", 0.6, ui},
        {"close.ogg", 0.6, ui},
        {"restart.ogg", 0.5, ui},
        {"next.ogg", 0.5, ui},
        {"win-star.ogg", 1.2, ui},
        {"win-nostar.ogg", 1.2, ui},
        {"quobrint-gameover-1.ogg", 1.0, ui},
        {"pelnoq-gameover.ogg", 1.2, ui},
        {"UseItemGood.ogg", 0.6, ui},
        {"NoCoin.ogg", 0.4, ui},
        {"clac-clac-4.ogg", 0.6, ui},
        {"rematch_notification.ogg", 0.6, ui},
        {".ogg", 0.8, ui},
        {"Soundtrack17.ogg", 90.0, Group::Music},
    };
    for (const std::string& name : SoundManager::impactSounds()) out.push_back({name, 0.35, play});
    for (const std::string& name : SoundManager::screamSounds()) out.push_back({name, 1.0, play});
    return out;
}

// The game's folder with the game's search paths: where a name is found.
class GameFiles {
  public:
    GameFiles() : files_(resource_kit::gameFolder(), std::string()) {
        files_.setSearchPaths(resource_kit::searchPaths());
    }
    std::string path(const std::string& name) const { return files_.fullPathForFilename(name); }

  private:
    eng::Files files_;
};

// The volume each file is played at, as the code plays it.
std::map<std::string, float> playVolumes() {
    std::map<std::string, float> volumes;
    for (const asset_check::PlayedSound& sound : asset_check::playedSounds())
        volumes[sound.file] = sound.volume;
    return volumes;
}

TEST(SoundFiles, TheTableNamesEverySoundOfTheFolder) {
    const GameFiles files;
    std::set<std::string> inTable;
    for (const Row& row : rows()) {
        const std::string path = files.path(row.name);
        EXPECT_FALSE(path.empty()) << row.name << " is not in the folder";
        if (!path.empty()) inTable.insert(path.substr(resource_kit::gameFolder().size()));
    }
    std::set<std::string> inFolder;
    std::stringstream manifest(resource_kit::readFile(GAME_RESOURCE_MANIFEST));
    for (std::string line; std::getline(manifest, line);)
        if (line.rfind("sounds\t", 0) == 0) inFolder.insert(line.substr(7));
    EXPECT_EQ(inTable, inFolder);
}

TEST(SoundFiles, EachDecodesWithinItsLengthPeakStartAndLevel) {
    const GameFiles files;
    const std::map<std::string, float> volumes = playVolumes();
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        const sa::Sound sound = sa::decode(files.path(row.name));
        ASSERT_EQ(sound.error, "");
        const bool music = row.group == Group::Music;
        EXPECT_EQ(sound.channels, music ? 2 : 1);
        EXPECT_EQ(sound.rate, 44100);
        EXPECT_GT(sound.seconds(), 0.0);
        EXPECT_LE(sound.seconds(), row.maxSeconds);
        EXPECT_LE(sa::peakDb(sound), kMaxPeakDb);
        if (!music) {
            EXPECT_LE(sa::leadingSilence(sound, kSilenceDb), kMaxLeadingSilence);
        }

        ASSERT_TRUE(volumes.count(row.name)) << "no operation plays it";
        const double level = sa::loudestWindowRmsDb(sound, music ? sound.seconds() : kLoudnessWindowSeconds) +
                             sa::toDb(volumes.at(row.name));
        const Window window = kWindows.at(row.group);
        EXPECT_GE(level, window.low) << "played at " << volumes.at(row.name);
        EXPECT_LE(level, window.high) << "played at " << volumes.at(row.name);
    }
}

// A burst of kills must never sound like one sound repeated.
TEST(SoundFiles, ScreamsAndImpactsDifferPairwise) {
    const GameFiles files;
    for (const auto* table : {&SoundManager::screamSounds(), &SoundManager::impactSounds()}) {
        std::vector<std::vector<float>> samples, reduced;
        for (const std::string& name : *table) {
            const sa::Sound sound = sa::decode(files.path(name));
            ASSERT_EQ(sound.error, "") << name;
            samples.push_back(sa::mono(sound));
            reduced.push_back(sa::decimated(samples.back(), 4));
        }
        const auto correlations = sa::maxCrossCorrelations(reduced);
        for (size_t a = 0; a < table->size(); ++a) {
            EXPECT_NEAR(correlations[a][a], 1.0, 1e-6) << (*table)[a];
            for (size_t b = a + 1; b < table->size(); ++b) {
                SCOPED_TRACE((*table)[a] + " and " + (*table)[b]);
                EXPECT_NE(samples[a], samples[b]);
                EXPECT_LT(correlations[a][b], 0.9);
            }
        }
    }
}

TEST(SoundFiles, TheSoundtrackIsAWholeNumberOfBarsAndLoopsWithoutAClick) {
    music::Score score;
    std::string error;
    ASSERT_TRUE(music::readScore(resource_kit::readFile(GAME_SOUNDTRACK_SCORE), "score", score, error))
        << error;
    const sa::Sound sound = sa::decode(GameFiles().path("Soundtrack17.ogg"));
    ASSERT_EQ(sound.error, "");

    const double bars = sound.seconds() / score.barSeconds();
    EXPECT_NEAR(sound.seconds(), std::round(bars) * score.barSeconds(), 0.001);
    EXPECT_EQ(std::lround(bars), score.bars);
    EXPECT_GE(sound.seconds(), 60.0);
    EXPECT_LE(sound.seconds(), 90.0);
    // Looping jumps from the last frame to the first: no further than any step inside the piece,
    // nor than the steps right beside the seam (a click would stand out from them).
    EXPECT_LE(sa::seamStep(sound), sa::largestStep(sound));
    EXPECT_LE(sa::seamStep(sound), sa::largestStepNearSeam(sound, 0.02));
}

}  // namespace
