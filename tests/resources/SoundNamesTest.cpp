// The sound names the asset check takes from the code: every operation of the sound manager that
// names a file is among those it calls, so none is left unchecked.
#include "ResourceTestKit.h"
#include "SoundNames.h"

#include "core/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Compared for equality with a literal's Place::file, so it is written as scanFolders records
// paths: relative to the source root, with forward slashes.
const char kSoundManager[] = "core/sound/SoundManager.cpp";

TEST(SoundNames, EveryEffectTheSoundManagerNamesIsPlayedByAnOperationTheCheckCalls) {
    std::set<std::string> played;
    for (const asset_check::PlayedSound& sound : asset_check::playedSounds()) played.insert(sound.file);
    const source_scan::Scan scan =
        source_scan::scanFolders(resource_kit::sourceRoot(), resource_kit::systemFolders());
    size_t formats = 0;
    for (const source_scan::Literal& literal : scan.literals) {
        AssetKind kind;
        if (literal.place.file != kSoundManager || !asset_check::literalKind(literal.value, kind)) continue;
        // The numbered tables are read whole; "name.%s" is a file the code formats with "ogg".
        if (literal.value.find("%02d") != std::string::npos) continue;
        // "bomb.%s" is cut before its last ".%s" and becomes "bomb.ogg"; a literal without ".%s"
        // is compared as it stands.
        const size_t format = literal.value.rfind(".%s");
        const std::string file =
            format == std::string::npos ? literal.value : literal.value.substr(0, format) + ".ogg";
        // Counts the literals that reach the comparison. Without the check after the loop, a moved
        // source file or an empty scan would pass with nothing compared.
        ++formats;
        EXPECT_TRUE(played.count(file))
            << literal.place.text() << " \"" << literal.value << "\": no operation "
            << "the check calls plays " << file;
    }
    EXPECT_GT(formats, 0u) << "the scan found no sound literal in " << kSoundManager;
}

TEST(SoundNames, ThePlayedNamesCarryTheirOperationAndVolume) {
    // An operation listed with several files keeps its last one here, so the numbered tables are
    // counted further down from the full list instead.
    std::map<std::string, asset_check::PlayedSound> byOperation;
    for (const asset_check::PlayedSound& sound : asset_check::playedSounds())
        byOperation[sound.operation] = sound;
    struct Case {
        const char* operation;
        const char* file;
        float volume;
        bool music;
    };
    const Case cases[] = {
        {"SoundManager::playBomb", "bomb.ogg", 0.4f, false},
        {"SoundManager::playSecondChance", ".ogg", 1.0f, false},
        {"SoundManager::startBackgroundMusic", "Soundtrack17.ogg", 0.3f, true},
        {"SoundManager::playTimer", "clac-clac-4.ogg", 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Stops the test on a missing operation, because at() would throw on the next line.
        ASSERT_TRUE(byOperation.count(c.operation));
        const asset_check::PlayedSound& sound = byOperation.at(c.operation);
        EXPECT_EQ(sound.file, c.file);
        EXPECT_FLOAT_EQ(sound.volume, c.volume);
        EXPECT_EQ(sound.music, c.music);
    }
    // A set, so an impact played twice counts once. The sum matches if each name in the two tables
    // is distinct and has been played.
    std::set<std::string> tables;
    for (const asset_check::PlayedSound& sound : asset_check::playedSounds())
        if (sound.operation == "SoundManager::playRandomScream" ||
            sound.operation == "SoundManager::playImpact")
            tables.insert(sound.file);
    EXPECT_EQ(tables.size(), SoundManager::screamSounds().size() + SoundManager::impactSounds().size());
}

}  // namespace
