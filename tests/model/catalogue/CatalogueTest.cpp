/*
 * Checks the catalogue that a launch builds: characters, swords, power-ups and the content locks
 * that tie them to the player's progress. Each test takes its WorldManager from launch() and works
 * on the lists it holds. Many checks address items by position, so they rest on the table order
 * that the first test pins down. A lock's reference ID is the thread between the parts: lookups,
 * the experience offer and the stored unlocks all go by it. Mini-games, online games and seasons
 * come from separate create calls, and a season's levels from a further load.
 */
#include "../launch/LaunchKit.h"

#include "themes/manager/ThemeManager.h"

#include <algorithm>

namespace {

using launch::LaunchFixture;

class CatalogueTest : public LaunchFixture {};

// Keeps order and duplicates, so comparing the result checks the sequence as well as the content.
// Null entries are not allowed.
std::vector<int> referenceIds(const std::vector<ContentLockedDescriptor*>& locks) {
    std::vector<int> ids;
    for (ContentLockedDescriptor* lock : locks) ids.push_back(lock->referenceID);
    return ids;
}

TEST_F(CatalogueTest, BuildsTheRowsInTableOrder) {
    WorldManager& world = launch();

    // Theme type and display name, in catalogue order.
    const std::vector<std::pair<std::string, std::string>> characters = {
        {"killer_normal", "Mr Tarvo"},     {"killer_girl", "Ms Katana"},
        {"killer_hostage", "Doug"},        {"killer_robot", "Cyborg"},
        {"killer_black_suit", "Mr Bad"},   {"killer_swimmer", "Mr Speedo"},
        {"killer_tarvo", "Tarvo-san"},     {"killer_pirate", "Mr Hook"},
        {"killer_vampire", "Count Tarvo"}, {"killer_samurai", "Samurai-sama"},
        {"killer_trapper", "Davy Tarvo"},  {"killer_prisoner", "Mr Inmate"},
        {"killer_clown", "Clown"},         {"killer_lumberjack", "Mr Timber"},
        {"killer_mummy", "T.P."},          {"killer_punk", "Hood"},
        {"killer_soldier", "Soldier"},     {"killer_armor", "Mr Knight"},
        {"killer_martian", "&!*ùù#^%"},    {"killer_cowboy", "Cowboy"},
        {"killer_zombie", "Mr Dead"},      {"killer_footballer", "Mr Soccer"},
        {"killer_caveman", "Caveman"},     {"killer_roman", "Tarvotus"},
        {"killer_viking", "Viking"},       {"killer_rick", "Dr R.Hochet"},
    };
    // Fatal, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(world.characters.size(), characters.size());
    for (size_t i = 0; i < characters.size(); ++i) {
        CharacterDescriptor* character = world.characters[i];
        ASSERT_NE(character->theme, nullptr) << i;
        EXPECT_EQ(character->theme->type, characters[i].first) << i;
        EXPECT_EQ(character->name, characters[i].second) << i;
        // The first two characters have no lock at all, so code that reads a lock has to test for
        // null first. The other 24 have one.
        EXPECT_EQ(character->lock == nullptr, i < 2) << i;
        if (character->lock) {
            EXPECT_EQ(character->lock->unlockType, 8) << i;
            EXPECT_EQ(character->lock->target, 0) << i;
        }
    }

    // Effect name, theme index and display name. The theme index is not the row: "ice" is in row 2
    // with index 6, so one must not be used for the other.
    const std::vector<std::tuple<std::string, int, std::string>> swords = {
        {"normal", 0, "Katana"},
        {"fire", 1, "Dragon Sword"},
        {"ice", 6, "Ice Blade"},
        {"blue fire", 2, "Blue Dragon Sword"},
        {"sparks", 4, "Thunderbolt Dagger"},
        {"rainbow sparks", 5, "Rainbow Wand"},
        {"dark", 3, "Dark Katana"},
        {"poison", 7, "Poisonous Sting"},
        {"water", 8, "Trident of Poseidon"},
        {"purple fire", 9, "Evil Dagger"},
        {"blood", 10, "Bloody Hax"},
    };
    ASSERT_EQ(world.swords.size(), swords.size());
    for (size_t i = 0; i < swords.size(); ++i) {
        SwordDescriptor* sword = world.swords[i];
        ASSERT_NE(sword->theme, nullptr) << i;
        EXPECT_EQ(sword->theme->effectName, std::get<0>(swords[i])) << i;
        EXPECT_EQ(sword->theme->index, std::get<1>(swords[i])) << i;
        EXPECT_EQ(sword->name, std::get<2>(swords[i])) << i;
        // Just the first sword is without a lock; the other ten have one.
        EXPECT_EQ(sword->lock == nullptr, i == 0) << i;
    }

    std::vector<int> powerUpTypes;
    for (PowerUpDescriptor* powerUp : world.powerUps) powerUpTypes.push_back(powerUp->type);
    // The list is not sorted by type, so a power-up has to be found through powerUpForType rather
    // than by using its type as an index.
    EXPECT_EQ(powerUpTypes, (std::vector<int>{4, 2, 1, 3, 5, 6}));

    // Locks are appended in the order of their items: 24 for the characters from row 2 on, ten for
    // the swords from row 1 on, then the shuriken lock. So the third ID, 1001, belongs to
    // characters[4], and 20002 to swords[2]. The character IDs do not run in sequence, which rules
    // out computing one from a row.
    std::vector<int> expectedLocks = {1020, 1051, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                      1011, 1012, 1037, 1013, 1014, 1015, 1016, 1036, 1022, 1023, 1024, 1025};
    for (int id = 20001; id <= 20010; ++id) expectedLocks.push_back(id);
    expectedLocks.push_back(0);
    EXPECT_EQ(referenceIds(world.contentLocks), expectedLocks);
    // The shuriken lock is the same object in both places, not a copy, and has the reference ID 0.
    ASSERT_EQ(world.contentLocks.back(), world.shurikenContentLocked);
    EXPECT_EQ(world.shurikenContentLocked->unlockType, 1);
    EXPECT_EQ(world.shurikenContentLocked->target, 80);
}

TEST_F(CatalogueTest, LooksItemsUp) {
    WorldManager& world = launch();

    struct CharacterCase {
        const char* key;
        int index;  // −1: none
    };
    // An unknown type falls back to the first character, but two particular keys give null
    // instead. A caller therefore can't count on the fallback and has to handle null.
    const CharacterCase characterCases[] = {
        {"killer_girl", 1}, {"killer_rick", 25},    {"no such skin", 0}, {"", 0},
        {"killer_red", -1}, {"killer_pumpkin", -1},
    };
    for (const CharacterCase& c : characterCases) {
        CharacterDescriptor* expected =
            c.index < 0 ? nullptr : world.characters[static_cast<size_t>(c.index)];
        EXPECT_EQ(world.characterForType(c.key), expected) << c.key;
    }

    struct SwordCase {
        const char* identifier;
        const char* name;  // null: none
    };
    // Swords are matched on the whole identifier, case included, and have no fallback: "blue" does
    // not find "blue fire".
    const SwordCase swordCases[] = {
        {"blue fire", "Blue Dragon Sword"},
        {"normal", "Katana"},
        {"BLUE FIRE", nullptr},
        {"blue", nullptr},
        {"", nullptr},
    };
    for (const SwordCase& c : swordCases) {
        SwordDescriptor* sword = world.swordForIdentifier(c.identifier);
        if (!c.name) {
            EXPECT_EQ(sword, nullptr) << c.identifier;
        } else {
            ASSERT_NE(sword, nullptr) << c.identifier;
            EXPECT_EQ(sword->name, c.name);
        }
    }

    EXPECT_EQ(world.characterForContentLockedReferenceID(1051), world.characters[3]);
    // 20001 is a sword's lock, so the character lookup does not know it.
    EXPECT_EQ(world.characterForContentLockedReferenceID(20001), nullptr);
    EXPECT_EQ(world.swordForContentLockedReferenceID(20006), world.swords[6]);
    // 0 is the shuriken's lock ID. The first sword, which has no lock, must not be taken as a
    // match for it.
    EXPECT_EQ(world.swordForContentLockedReferenceID(0), nullptr);
    EXPECT_EQ(world.characterForContentLocked(world.characters[16]->lock), world.characters[16]);
    // The first two characters have a null lock, so a plain pointer comparison would return the
    // first of them here. Null has to be turned away before the search.
    EXPECT_EQ(world.characterForContentLocked(nullptr), nullptr);
    EXPECT_EQ(world.characterForBundle(nullptr), nullptr);
    // Type 3 happens to stand at index 3 of the order 4, 2, 1, 3, 5, 6.
    EXPECT_EQ(world.powerUpForType(3), world.powerUps[3]);
    EXPECT_EQ(world.powerUpForType(7), nullptr);
}

TEST_F(CatalogueTest, ExperienceCandidatesLeaveOutTheOfferedItem) {
    WorldManager& world = launch();
    // Type 0 stands for a character offer and 1 for a sword offer. Despite its name,
    // nextUnlockableIndex holds a lock's reference ID: 1005 is that of "Count Tarvo", which leaves
    // 23 of the 24 locked characters.
    world.user->nextUnlockableType = 0;
    world.user->nextUnlockableIndex = 1005;

    std::vector<CharacterDescriptor*> characters = world.XPAvailableCharacters();
    EXPECT_EQ(characters.size(), 23u);
    for (CharacterDescriptor* character : characters) EXPECT_NE(character->name, "Count Tarvo");
    // A character offer takes nothing away from the ten locked swords.
    EXPECT_EQ(world.XPAvailableSwords().size(), 10u);

    // The same index as a sword offer leaves every character in.
    world.user->nextUnlockableType = 1;
    // 20003 belongs to swords[3], so the swords drop to 9 while the characters are back at 24.
    world.user->nextUnlockableIndex = 20003;
    EXPECT_EQ(world.XPAvailableCharacters().size(), 24u);
    std::vector<SwordDescriptor*> swords = world.XPAvailableSwords();
    EXPECT_EQ(swords.size(), 9u);
    EXPECT_EQ(std::count(swords.begin(), swords.end(), world.swords[3]), 0);

    // Open items are no candidates.
    world.characters[2]->lock->forceUnlocked(false);
    world.swords[1]->lock->forceUnlocked(false);
    EXPECT_EQ(world.XPAvailableCharacters().size(), 23u);
    EXPECT_EQ(world.XPAvailableSwords().size(), 8u);
}

TEST_F(CatalogueTest, UnlockingAnItemPostsAndStoresItOnce) {
    WorldManager& world = launch();
    // Listening has to begin before the first unlock, or its event would be missed.
    listen(ContentLockedDescriptor::kUnlockEvent);
    CharacterDescriptor* pirate = world.characterForType("killer_pirate");
    ASSERT_NE(pirate, nullptr);

    world.unlockCharacter(pirate);
    world.unlockCharacter(pirate);
    // The event carries the lock, not the character. The second unlock finds it open and neither
    // posts nor stores again.
    EXPECT_EQ(heardOf(ContentLockedDescriptor::kUnlockEvent), (std::vector<void*>{pirate->lock}));
    EXPECT_EQ(rows("SELECT reference_id FROM ContentLocks"),
              (std::vector<std::vector<std::string>>{{"1004"}}));

    SwordDescriptor* ice = world.swordForIdentifier("ice");
    world.unlockSword(ice);
    world.unlockSword(ice);
    // The first sword and the first character have no lock, so unlocking them must do nothing: no
    // event, no row and no access through null.
    world.unlockSword(world.swords[0]);  // always open
    world.unlockCharacter(world.characters[0]);
    EXPECT_EQ(heardOf(ContentLockedDescriptor::kUnlockEvent).size(), 2u);
    // Ordered by row id, which gives the order of unlocking: the pirate's 1004, then the ice
    // sword's 20002.
    EXPECT_EQ(rows("SELECT reference_id FROM ContentLocks ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1004"}, {"20002"}}));

    // Opened for good: the next launch finds both open.
    WorldManager& again = launch();
    EXPECT_FALSE(again.characterForType("killer_pirate")->lock->locked());
    EXPECT_FALSE(again.swordForIdentifier("ice")->lock->locked());
    EXPECT_TRUE(again.swordForIdentifier("fire")->lock->locked());
}

TEST_F(CatalogueTest, DormantListsStayEmptyUntilTheirBuildersRun) {
    WorldManager& world = launch();
    // Before the builders have run, the lists are empty, the count is 0 and a lookup gives null,
    // so callers can ask at any time.
    EXPECT_TRUE(world.gashaponCharacters(false).empty());
    EXPECT_TRUE(world.gashaponCharacters(true).empty());
    EXPECT_EQ(world.numberOfMiniGamesAvailable(), 0);
    EXPECT_EQ(world.onlineMiniGameForType(0), nullptr);
    EXPECT_TRUE(world.seasons.empty());
    EXPECT_TRUE(world.dailyRewards.empty());
}

TEST_F(CatalogueTest, DormantBuildersMakeTheirRows) {
    WorldManager& world = launch();
    // Taken before the builders run, because they append their own locks to the same list.
    size_t locksBefore = world.contentLocks.size();
    world.createMiniGames();
    world.createOnlineMiniGames();
    world.createSeasons();

    ASSERT_EQ(world.miniGames.size(), 3u);
    EXPECT_EQ(world.miniGameForType(2)->key, "flappy");
    EXPECT_TRUE(world.contentLockedBelongsToMiniGame(world.miniGames[1]->lock));
    EXPECT_FALSE(world.contentLockedBelongsToMiniGame(world.shurikenContentLocked));

    // "Bulletz" opens at 180 classic stars; the daily games only when forced.
    WorldDescriptor* classic = world.worlds[0];
    // 59 levels with 3 stars and one with 2 make 179, one short of the 180 needed. The third star
    // on the last level reaches it.
    for (int i = 0; i < 59; ++i) classic->levels[static_cast<size_t>(i)]->setStars(3);
    classic->levels[59]->setStars(2);
    EXPECT_EQ(world.numberOfMiniGamesAvailable(), 0);
    classic->levels[59]->setStars(3);
    EXPECT_EQ(world.numberOfMiniGamesAvailable(), 1);
    // A forced lock counts as available without its condition being met, which brings the count to
    // 2.
    world.miniGames[2]->lock->forceUnlocked(false);
    EXPECT_EQ(world.numberOfMiniGamesAvailable(), 2);

    // The duel and its ten stages; stage locks count the duel's wins.
    OnlineMiniGameDescriptor* duel = world.onlineMiniGameForType(0);
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->key, "duel");
    EXPECT_EQ(duel->title, "multiplayer.duel.title");
    ASSERT_EQ(duel->children.size(), 10u);
    std::vector<int> stageIds;
    for (OnlineMiniGameDescriptor* stage : duel->children) {
        stageIds.push_back(stage->referenceId);
        // The stages with the IDs 10 and 11 have frozen results; they stand first and sixth in the
        // list, so their place does not follow their number.
        EXPECT_EQ(stage->resultsFrozen, stage->referenceId == 10 || stage->referenceId == 11);
        // Three of the ten stages have no lock. Those that do point back to the parent duel, since
        // its wins decide when they open.
        if (stage->lock) {
            EXPECT_EQ(stage->lock->onlineMiniGame, duel);
        }
    }
    EXPECT_EQ(stageIds, (std::vector<int>{10, 2, 3, 4, 5, 11, 6, 7, 8, 9}));
    // Three mini-game locks and seven stage locks.
    EXPECT_EQ(world.contentLocks.size(), locksBefore + 10);

    ASSERT_EQ(world.seasons.size(), 1u);
    SeasonDescriptor* season = world.seasons[0];
    EXPECT_EQ(season->position, 1000);
    EXPECT_EQ(season->name, "Halloween");
    EXPECT_EQ(season->pageThemes, (std::vector<ThemeType>{25}));
    ASSERT_EQ(season->gifts.size(), 3u);
    EXPECT_EQ(season->gifts[2]->characterKey, "killer_pumpkin");
    // The gift's ID equals its position in the list here.
    EXPECT_EQ(season->gifts[2]->referenceId, 2);
    EXPECT_EQ(season->gifts[1]->starsNeeded, 48);

    // Its levels come with its first load only.
    EXPECT_TRUE(season->levels.empty());
    world.loadSeason(season);
    // The second load must add nothing: the season still has 32 levels, not 64.
    world.loadSeason(season);
    ASSERT_EQ(season->levels.size(), 32u);
    // The first level is open from the start and the second locked. Each later level is reached
    // through its predecessor, as the link from level 31 to level 30 shows.
    EXPECT_FALSE(season->levels[0]->locked);
    EXPECT_TRUE(season->levels[1]->locked);
    EXPECT_EQ(season->levels[31]->previousLevel, season->levels[30]);
    EXPECT_EQ(world.levels.size(), 612u);
}

}  // namespace
