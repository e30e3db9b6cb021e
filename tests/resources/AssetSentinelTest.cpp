// The collection itself: one or more names from each source of the asset check must be among the
// names it collected, so that a scan, a catalogue or a family that silently finds nothing fails
// here.
#include "ResourceTestKit.h"

#include <gtest/gtest.h>

namespace {

// A name that must be among those collected. The source only labels the trace and says which way
// of collecting has broken when the name is gone.
struct Sentinel {
    const char* source;
    // Used when no table is given. With a table, the key is looked up by name and table instead.
    AssetKind kind;
    const char* name;
    // Keys: their table.
    const char* table = nullptr;
};

// The check reports names that are asked for and missing, so a name no longer asked for makes it
// quieter, not louder. These samples catch that.
TEST(AssetSentinels, EverySourceOfNamesIsCollected) {
    // Keys with the table "" belong to the unnamed main table. The table files are of the same
    // kind but have no table, as they are files and not keys. Pages count from 0, so "world1-11"
    // is the twelfth page and "world0-20" the twenty-first: losing the last page of a world fails
    // here, while a further page does not.
    const std::vector<Sentinel> sentinels = {
        {"character catalogue body", AssetKind::Pictures, "armor_body.png"},
        {"character catalogue head of a hero", AssetKind::Pictures, "killer_girl_tarvo_head.png"},
        {"character catalogue dead head", AssetKind::Pictures, "gangster_head_dead.png"},
        {"sword catalogue", AssetKind::Pictures, "dragon_shuriken.png"},
        {"level theme background", AssetKind::Pictures, "background_japan_8.png"},
        {"level theme background with its folder", AssetKind::Pictures, "Backgrounds/background_japan_8.png"},
        {"dormant season builder", AssetKind::Pictures, "halloween_season.png"},
        {"dormant mini-game builder", AssetKind::Pictures, "Misc/flip_game.png"},
        {"scanned literal", AssetKind::Pictures, "Misc/coins.png"},
        {"icon names", AssetKind::Pictures, "IconViewTypeTick.png"},
        {"theme display name", AssetKind::Keys, "Japan", ""},
        {"character label, byte for byte", AssetKind::Keys, "&!*ùù#^%", ""},
        {"sword label", AssetKind::Keys, "Trident of Poseidon", ""},
        {"bundle family", AssetKind::Keys, "shop.bundle.starter", ""},
        {"lock hint of the catalogue", AssetKind::Keys, "unlock.daily", ""},
        {"lock hint no catalogue builds", AssetKind::Keys, "unlock.scratch", ""},
        {"dormant duel builder", AssetKind::Keys, "multiplayer.duel.title", ""},
        {"literal key of a named table", AssetKind::Keys, "banner.description", "gdpr"},
        {"keys the consent pages pass on", AssetKind::Keys, "main.title", "gdpr"},
        {"literal key of a member call", AssetKind::Keys, "timer.hour", ""},
        {"table file", AssetKind::Keys, "i18n/zh-CN.json"},
        {"table file of a named table", AssetKind::Keys, "i18n/gdpr/en.json"},
        {"world pack family, last page of the star world", AssetKind::Packs, "Levels/world1-11.json"},
        {"world pack family, last page of the classic world", AssetKind::Packs, "Levels/world0-20.json"},
        {"scream table", AssetKind::Sounds, "sound/Screams/scream-25.ogg"},
        {"impact table", AssetKind::Sounds, "impact-body-05.ogg"},
        {"effect formatted with its extension", AssetKind::Sounds, "NoCoin.ogg"},
        {"music", AssetKind::Sounds, "Soundtrack17.ogg"},
        {"numbers font", AssetKind::Fonts, "fonts/hanzi2.TTF"},
        {"label font", AssetKind::Fonts, "fonts/HelveticaNeueCondensedBold.ttf"},
        {"bold label font", AssetKind::Fonts, "fonts/HelveticaNeueCondensedBlack.ttf"},
        {"progress database", AssetKind::Database, "database.sqlite"},
    };
    // One run serves the whole list. The checks below use EXPECT, so a single run shows each
    // source that was lost.
    const asset_check::Result result = asset_check::run(resource_kit::gameInput(resource_kit::gameFolder()));
    for (const Sentinel& sentinel : sentinels) {
        SCOPED_TRACE(std::string(sentinel.source) + ": " + sentinel.name);
        // Tests for null, not for an empty text: "" is a real table and has to reach collectedKey.
        if (sentinel.table) {
            EXPECT_TRUE(result.collectedKey(sentinel.name, sentinel.table));
        } else {
            EXPECT_TRUE(result.collected(sentinel.kind, sentinel.name));
        }
    }
    // What no screen reaches is not asked for.
    EXPECT_FALSE(result.collected(AssetKind::Packs, "Levels/season0-0.json"));
}

}  // namespace
