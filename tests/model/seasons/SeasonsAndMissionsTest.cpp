/*
 * Covers the content that hangs off levels and seasons: missions read from JSON, a season's own
 * level packs, its page themes and its gifts. Mission tests write a file into the test's pack
 * folder, call loadMission on a level and then walk or inspect the mission it owns, while log
 * captures show which entries were refused. Season tests link levels, gifts and season by hand
 * through raw pointers, so these objects must stay alive while the season is used.
 */
#include "../levels/PackFolder.h"
#include "../levels/TestWorld.h"

#include "engine/base/Log.h"
#include "model/seasons/MissionDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"

#include <gtest/gtest.h>

namespace {

class Missions : public PackFolder {};

TEST_F(Missions, FileGivesItsLevelsAndParsOnce) {
    TestWorld w(0, 40, 20);
    writePack("mission0-34",
              R"({"cs":[{"tr":4,"j":{"n":0}},{"tr":5,"j":{"n":1},"d":1},{"tr":6,"j":{"n":2}}]})");
    LevelDescriptor& level = w.at(34);
    level.loadMission();
    ASSERT_TRUE(level.mission);
    MissionDescriptor& mission = *level.mission;
    EXPECT_EQ(mission.worldPosition, 0);
    EXPECT_EQ(mission.levelPosition, 34);
    ASSERT_EQ(mission.numberOfLevels(), 3);
    EXPECT_EQ(mission.totalPar, 15);
    EXPECT_EQ(mission.allowance, 3);
    // Walks the mission as a game would: currentLevel gives the level, nextLevel the index to
    // store. After the third step the index is 3, which equals the number of levels and makes the
    // mission complete with no current level.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mission.currentLevelIndex(), i);
        ASSERT_NE(mission.currentLevel(), nullptr);
        EXPECT_EQ(mission.currentLevel()->levelDocument["n"].GetInt(), i);
        // A mission's levels belong to no world, unlike the level that holds the mission.
        EXPECT_EQ(mission.currentLevel()->world, nullptr);
        EXPECT_FALSE(mission.complete());
        mission.currentIndex = mission.nextLevel();
    }
    EXPECT_TRUE(mission.complete());
    EXPECT_EQ(mission.currentLevel(), nullptr);

    // Later calls only rewind: the file is not read again.
    removePack("mission0-34");
    eng::LogCapture log;
    level.loadMission();
    // The same object must survive, since `mission` is a reference into it; only its index goes
    // from 3 back to 0.
    EXPECT_EQ(level.mission.get(), &mission);
    EXPECT_EQ(mission.currentIndex, 0);
    EXPECT_EQ(mission.numberOfLevels(), 3);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Missions, BadEntriesKeepTheirPlaceWithoutALevelObject) {
    TestWorld w(1, 10, 16);
    // Entry 0 has no par and counts as 0, entry 1 is not an object, entry 2 has a string as par,
    // entry 3 has an array as level, and entry 4 is whole. Only 0 + 9 reach the total; the 2 of
    // the refused entry 3 does not.
    writePack("mission1-2", R"({"cs":[{"j":{}},7,{"tr":"3","j":{}},{"tr":2,"j":[]},{"tr":9,"j":{}}]})");
    eng::LogCapture log;
    w.at(2).loadMission();
    MissionDescriptor& mission = *w.at(2).mission;
    ASSERT_EQ(mission.numberOfLevels(), 5);
    EXPECT_EQ(mission.totalPar, 9);
    bool hasDocument[] = {true, false, false, false, true};
    // Refused entries still occupy an index, so the levels after them keep the position they have
    // in the file.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(!mission.levels[i]->levelDocument.IsNull(), hasDocument[i]) << i;
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.count("Levels/mission1-2.json, entry 1"), 1u);
    EXPECT_EQ(log.count("Levels/mission1-2.json, entry 2"), 1u);
    EXPECT_EQ(log.count("Levels/mission1-2.json, entry 3"), 1u);
}

// A mission object exists even without its file. With index 0 and no levels it counts as complete,
// so callers must expect a null current level.
TEST_F(Missions, MissingFileGivesNoLevelsAndOneLine) {
    TestWorld w(0, 3, 20);
    eng::LogCapture log;
    w.at(1).loadMission();
    EXPECT_EQ(w.at(1).mission->numberOfLevels(), 0);
    EXPECT_EQ(w.at(1).mission->totalPar, 0);
    EXPECT_TRUE(w.at(1).mission->complete());
    EXPECT_EQ(w.at(1).mission->currentLevel(), nullptr);
    EXPECT_EQ(log.count("Levels/mission0-1.json is missing"), 1u);
}

TEST_F(Missions, HugeParsDoNotOverflowTheTotal) {
    TestWorld w(0, 3, 20);
    writePack("mission0-0", R"({"cs":[{"tr":2147483647,"j":{}},{"tr":2147483647,"j":{}},{"tr":-5,"j":{}}]})");
    w.at(0).loadMission();
    EXPECT_EQ(w.at(0).mission->numberOfLevels(), 3);
    // The plain sum would be 4294967289, beyond a 32-bit int. The total stops at the largest int,
    // and the later -5 does not pull it down to 2147483642.
    EXPECT_EQ(w.at(0).mission->totalPar, 2147483647);
}

TEST(MissionContent, ADocumentBuiltDeeperThanTheBoundIsNotCopied) {
    // Not parsed (the parser refuses such depth): built in memory, as content made by code would be.
    rapidjson::Document file;
    rapidjson::Document::AllocatorType& allocator = file.GetAllocator();
    rapidjson::Value deep(rapidjson::kArrayType);
    for (int i = 0; i < 100000; ++i) {
        // RapidJSON moves values on PushBack and on assignment, so each round wraps the whole nest
        // in one more array without copying it.
        rapidjson::Value outer(rapidjson::kArrayType);
        outer.PushBack(deep, allocator);
        deep = outer;
    }
    rapidjson::Value shallow(rapidjson::kObjectType);
    shallow.AddMember("j", rapidjson::Value(rapidjson::kObjectType), allocator);
    rapidjson::Value level(rapidjson::kObjectType);
    level.AddMember("deep", deep, allocator);
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("j", level, allocator);
    rapidjson::Value cs(rapidjson::kArrayType);
    // The deep entry comes first, so the test also shows that refusing it does not stop the
    // loading of the next one.
    cs.PushBack(entry, allocator).PushBack(shallow, allocator);
    file.SetObject().AddMember("cs", cs, allocator);

    eng::LogCapture log;
    MissionDescriptor mission;
    mission.loadFrom(file, "Levels/mission0-0.json");
    ASSERT_EQ(mission.numberOfLevels(), 2);
    EXPECT_TRUE(mission.levels[0]->levelDocument.IsNull());
    EXPECT_TRUE(mission.levels[1]->levelDocument.IsObject());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("Levels/mission0-0.json, entry 0: nested deeper than 512"), 1u);
}

class Seasons : public PackFolder {};

TEST_F(Seasons, SeasonReadsItsOwnPacks) {
    SeasonDescriptor season;
    // Position 1000 is the first season: the pack below is named with season 0, not with 1000.
    season.setPosition(1000);
    season.levelsPerPage = 32;
    auto* level = new LevelDescriptor();
    level->world = &season;
    level->setPosition(3);
    season.levels.push_back(level);
    writePack("season0-0", packOf(32, 1));

    EXPECT_TRUE(level->load());
    EXPECT_EQ(level->par, 4);
    // The pack is kept by the season itself, under its file name.
    EXPECT_EQ(season.levelPacks.count("season0-0"), 1u);
    EXPECT_EQ(season.gameMode(), "seasons");
    EXPECT_EQ(level->dnaEventDictionaryWithShotsAllowed(1, 1)["game_mode"], eng::Value("seasons"));
    delete level;
}

TEST(SeasonThemes, ArrayIsBuiltOnceAndPagesOutsideGiveTheFirst) {
    SeasonDescriptor season;
    // The first getThemes call builds the array from this single theme. Changing pageThemes later
    // does not rebuild it, so the same array with 25 comes back.
    season.pageThemes = {25};
    const std::vector<ThemeType>& themes = season.getThemes();
    EXPECT_EQ(themes, std::vector<ThemeType>{25});
    season.pageThemes = {3, 4};
    EXPECT_EQ(&season.getThemes(), &themes);
    EXPECT_EQ(season.getThemes(), std::vector<ThemeType>{25});

    // Page 0 lies inside the built array and gives 25. Pages 1 and -1 lie outside it and give the
    // first of the current pageThemes, 3.
    EXPECT_EQ(season.themeForPage(0), 25);
    EXPECT_EQ(season.themeForPage(1), 3);
    EXPECT_EQ(season.themeForPage(-1), 3);

    SeasonDescriptor bare;
    EXPECT_EQ(bare.themeForPage(0), 0);
    EXPECT_EQ(bare.themeForPage(5), 0);
}

TEST(SeasonGifts, ClaimableAtItsStarTotalUntilClaimed) {
    SeasonDescriptor season;
    season.setPosition(1000);
    LevelDescriptor levels[8];
    for (LevelDescriptor& level : levels) {
        level.world = &season;
        season.levels.push_back(&level);
    }
    // The gift is 2 power-ups of type 5, due at 24 stars, which is what eight levels with 3 stars
    // each reach.
    SeasonGiftDescriptor* gift = SeasonGiftDescriptor::gift(GiftTypePowerUp, 5, "", 2, 24);
    gift->season = &season;
    season.gifts.push_back(gift);
    EXPECT_EQ(gift->powerUpType, 5);
    EXPECT_EQ(gift->amount, 2);

    // 7 * 3 + 2 = 23, one star short of the gift.
    for (int i = 0; i < 7; ++i) levels[i].setStars(3);
    levels[7].setStars(2);
    EXPECT_EQ(season.numberOfSpecialComplete(), 23);
    EXPECT_FALSE(gift->claimable());
    levels[7].setStars(3);
    EXPECT_TRUE(gift->claimable());
    gift->claimed = true;
    EXPECT_FALSE(gift->claimable());
    // The levels are declared after the season and so are destroyed before it; clearing the list
    // leaves it no pointers to dead levels.
    season.levels.clear();
}

}  // namespace
