/*
 * Pins down what an operation does with its JSON text and its run state: limits, entry cost,
 * completion, levels, files, pictures, rewards and analytics maps. Tests build an operation from a
 * text, set counters and flags directly on its fields, then ask the methods that combine the two.
 * Levels come from a content file whose name in the remote-resources folder is derived from the
 * content URL; tests write that file themselves or let a served download put it there. Reward
 * tests also depend on order: the leaderboard is updated before a rank goal is checked, and the
 * server date is set before a question that depends on the end date.
 */
#include "OperationFixture.h"

#include "model/levels/LevelDescriptor.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"

#include "engine/testkit/ScopedWeb.h"

#include <climits>
#include <vector>

namespace {

class OperationsTest : public OperationFixture {
  protected:
    // A content file of `count` good levels with pars 10, 11, ... under the content key of
    // "https://cdn.example.com/ops/levels.json".
    void putContent(const std::string& text) { putResource("em-op-c-levels.json", text); }
    // goodLevels(2) gives
    // {"cs":[{"tr":10,"j":{"poly":[],"n":0}},{"tr":11,"j":{"poly":[],"n":1}}]}. Both the par and
    // "n" follow the index, so a test can tell which entry a level was made from.
    static std::string goodLevels(int count) {
        std::string text = R"({"cs":[)";
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += ",";
            text +=
                R"({"tr":)" + std::to_string(10 + i) + R"(,"j":{"poly":[],"n":)" + std::to_string(i) + "}}";
        }
        return text + "]}";
    }
    // A bare key and value without braces, so that a test can place it among other keys.
    static constexpr const char* kContent = R"("c_u":"https://cdn.example.com/ops/levels.json")";
};

TEST_F(OperationsTest, ANewOperationIsEmptyWithThePlayerEntryAlone) {
    auto op = operation("");
    EXPECT_EQ(op->id, -1);
    EXPECT_EQ(op->lastRank, -1);
    ASSERT_NE(op->playerEntry(), nullptr);
    EXPECT_TRUE(op->playerEntry()->isMe);
    EXPECT_EQ(op->playerEntry()->displayName, "ME");
    EXPECT_EQ(op->playerEntry()->id, -1);
    // The player entry has no link back to its operation, unlike the opponents the fixture adds.
    EXPECT_EQ(op->playerEntry()->operation, nullptr);
    EXPECT_EQ(op->sortedOpponents(), std::vector<OpponentDescriptor*>{op->playerEntry()});
    EXPECT_TRUE(op->opponents().empty());
    // Without a text: ready, free, unlimited, type 0 with end count 0, so complete with a pass.
    EXPECT_TRUE(op->isReady());
    EXPECT_EQ(op->increasedCostAmount(), 0);
    EXPECT_FALSE(op->hasLimitedRestarts());
    EXPECT_TRUE(op->isComplete());
    EXPECT_EQ(op->resultType(), OperationResultTypePass);
    EXPECT_EQ(op->levelAtIndex(0), nullptr);
}

TEST_F(OperationsTest, KeysAreReadOnceAndMistypedOnesCountAsAbsentWithOneLine) {
    auto op = operation(R"({"c":10,"t_c":1,"m_c":11,"t":4,"e_c":7,"r_l_f":3,"r_l_v":2,"c_c":2,"c_a":100,)"
                        R"("c_r_i":50,"c_u":"https://cdn.example.com/ops/levels.json"})");
    // Each key gets a value of its own where it can, so that a getter reading its neighbour's key
    // shows up.
    EXPECT_EQ(op->getCapacity(), 10);
    EXPECT_EQ(op->type(), 1);
    EXPECT_EQ(op->modeType(), 11);
    EXPECT_EQ(op->theme(), 4);
    EXPECT_EQ(op->endCount(), 7);
    EXPECT_EQ(op->restartLimitFail(), 3);
    EXPECT_EQ(op->restartLimitVictory(), 2);
    EXPECT_EQ(op->costType(), 2);
    EXPECT_EQ(op->costAmount(), 100);
    EXPECT_EQ(op->costRestartIncrement(), 50);
    EXPECT_EQ(op->contentURL(), "https://cdn.example.com/ops/levels.json");
    EXPECT_EQ(op->getContentResourcePath(), resources->folder() + "em-op-c-levels.json");
    EXPECT_EQ(op->getTheme(), ThemeManager::sharedInstance()->themeForType(4));
    EXPECT_TRUE(logs->lines().empty());

    auto mistyped =
        operation(R"({"c":"10","t_c":1.0,"m_c":3,"e_c":4294967296,"c_a":"100","c_u":7,"r_l_f":[2]})");
    EXPECT_EQ(mistyped->getCapacity(), 0);
    EXPECT_EQ(mistyped->type(), 0);
    EXPECT_EQ(mistyped->modeType(), 3);
    EXPECT_EQ(mistyped->endCount(), 0);
    EXPECT_EQ(mistyped->restartLimitFail(), 0);
    EXPECT_EQ(mistyped->costAmount(), 0);
    EXPECT_EQ(mistyped->contentURL(), "");
    EXPECT_EQ(mistyped->getContentResourcePath(), "");
    // All six faults are gathered in one line, however many getters are called.
    ASSERT_EQ(logs->lines().size(), 1u);
    for (const char* key : {"\"c\"", "\"t_c\"", "\"e_c\"", "\"c_a\"", "\"c_u\"", "\"r_l_f\""}) {
        EXPECT_TRUE(logs->contains(key)) << key;
    }
    // The well-typed key must not be named among the faults.
    EXPECT_FALSE(logs->contains("\"m_c\""));

    // A root that is no object: everything at its default, a ready operation.
    for (const char* text : {"[1,2]", "{oops"}) {
        auto odd = operation(text);
        EXPECT_EQ(odd->getCapacity(), 0);
        EXPECT_EQ(odd->contentURL(), "");
        EXPECT_TRUE(odd->isReady());
    }
}

TEST_F(OperationsTest, RestartAndReplayLimits) {
    struct Case {
        int limit, restarts, left;
    };
    // Restarts left are the limit minus the restarts, held between 0 and INT_MAX: 3 - 5 gives 0, 3
    // - 1 gives 2, and INT_MAX - (-5) would overflow without the upper bound. A limit of 0 or less
    // means no limit and also answers 0.
    for (const Case& c :
         std::vector<Case>{{3, 5, 0}, {3, 1, 2}, {3, 3, 0}, {0, 7, 0}, {-2, 1, 0}, {INT_MAX, -5, INT_MAX}}) {
        SCOPED_TRACE(c.limit);
        auto op = operation(R"({"r_l_f":)" + std::to_string(c.limit) + "}");
        op->restarts = c.restarts;
        EXPECT_EQ(op->restartsLeft(), c.left);
        // Since 0 left can mean either used up or unlimited, a caller needs this second question
        // to tell them apart.
        EXPECT_EQ(op->hasLimitedRestarts(), c.limit > 0);
    }
    struct Replay {
        int limit, completes, left;
    };
    // Unlike restarts, replays left may go below zero: 2 - 3 gives -1 and 0 - 9 gives -9. Only the
    // 32-bit range bounds them, so the last row, far below INT_MIN, stops at INT_MIN.
    for (const Replay& c : std::vector<Replay>{
             {2, 3, -1}, {2, 1, 1}, {2, 2, 0}, {0, 9, -9}, {-1, 4, -5}, {INT_MIN + 1, INT_MAX, INT_MIN}}) {
        SCOPED_TRACE(c.completes);
        auto op = operation(R"({"r_l_v":)" + std::to_string(c.limit) + "}");
        op->completes = c.completes;
        EXPECT_EQ(op->replaysLeft(), c.left);
        // With a limit of 0 or less the operation is replayable however negative the count is.
        // With a limit of 2, one completion still allows a replay and two do not.
        EXPECT_EQ(op->isReplayable(), c.limit <= 0 || c.completes < c.limit);
    }
}

TEST_F(OperationsTest, TheEntryCostGrowsWithCompletionsNotRestarts) {
    auto op = operation(R"({"c_c":3,"c_a":100,"c_r_i":50})");
    op->completes = 2;
    op->restarts = 4;
    // 100 plus 2 completions at 50 each makes 200; the 4 restarts add nothing.
    EXPECT_EQ(op->increasedCostAmount(), 200);
    // The analytics entry carries the increased cost, not the base amount of 100, and the argument
    // comes back as the repeat flag.
    eng::ValueMap entry = op->dnaEventOperationEntry(true);
    EXPECT_EQ(entry.at("operation_entry_cost").asInt(), 200);
    EXPECT_EQ(entry.at("operation_entry_cost_type").asString(), "ticket");
    EXPECT_TRUE(entry.at("operation_repeat_flag").asBool());
    // More than twice the restarts, and still the same cost.
    op->restarts = 9;
    EXPECT_EQ(op->increasedCostAmount(), 200);

    EXPECT_EQ(operation(R"({"c_r_i":50})")->costAmount(), 0);
    EXPECT_EQ(operation(R"({"c_r_i":50})")->increasedCostAmount(), 0);
    // Held within 32 bits.
    auto huge = operation(R"({"c_a":2147483000,"c_r_i":1000})");
    // 2147483000 + 5 * 1000 is 2147488000, more than 2147483647, so the cost stops at the 32-bit
    // maximum instead of turning negative.
    huge->completes = 5;
    EXPECT_EQ(huge->increasedCostAmount(), INT_MAX);

    // Type 1 has no name of its own and answers the same as an unknown type.
    for (auto [type, text] : std::vector<std::pair<int, const char*>>{
             {0, "free"}, {2, "cash"}, {3, "ticket"}, {1, "not_defined"}, {-1, "not_defined"}}) {
        EXPECT_EQ(operation(R"({"c_c":)" + std::to_string(type) + "}")->costTypeToString(), text);
    }
}

TEST_F(OperationsTest, CompletionAndResultByType) {
    struct Case {
        const char* json;
        int progression, restarts;
        bool complete;
        OperationResultType result;
    };
    // The pass is checked before the failure: at progression 10 of 10 with 3 of 3 restarts used,
    // the result is still a pass. Expires is the answer whenever neither a pass nor a failure
    // applies, so it goes together with an operation that is not complete.
    const std::vector<Case> cases = {
        // A level operation passes at its end count, even with its restarts used up.
        {R"({"t_c":0,"e_c":10,"r_l_f":3})", 10, 3, true, OperationResultTypePass},
        {R"({"t_c":0,"e_c":10,"r_l_f":3})", 9, 3, true, OperationResultTypeFail},
        {R"({"t_c":0,"e_c":10,"r_l_f":3})", 9, 2, false, OperationResultTypeExpires},
        // Without a restart limit never complete by failure.
        {R"({"t_c":0,"e_c":10,"r_l_f":0})", 0, 1000, false, OperationResultTypeExpires},
        // A score operation never passes.
        {R"({"t_c":1,"e_c":1,"r_l_f":3})", 50, 2, false, OperationResultTypeExpires},
        {R"({"t_c":1,"e_c":1,"r_l_f":3})", 50, 3, true, OperationResultTypeFail},
        {R"({"t_c":1,"e_c":1})", 50, 99, false, OperationResultTypeExpires},
        // Any other type: never complete, always expires.
        {R"({"t_c":2,"e_c":1,"r_l_f":1})", 5, 5, false, OperationResultTypeExpires},
    };
    for (const Case& c : cases) {
        // Several rows share one JSON text, so the trace adds the counters to tell them apart.
        SCOPED_TRACE(std::string(c.json) + " progression " + std::to_string(c.progression) + " restarts " +
                     std::to_string(c.restarts));
        auto op = operation(c.json);
        op->progression = c.progression;
        op->restarts = c.restarts;
        EXPECT_EQ(op->isComplete(), c.complete);
        EXPECT_EQ(op->resultType(), c.result);
    }
    // Mode 0 has a picture under type 0, but a type without modes of its own falls back to the
    // default one.
    EXPECT_EQ(operation(R"({"t_c":2,"m_c":0})")->getPictureResourcePath(), "operation_default.png");
}

TEST_F(OperationsTest, ReplayWaitingAndTheCallToAction) {
    // The rows below are judged at date 500. In the row ending at 500 the operation no longer
    // waits, so the end date itself is already outside the window.
    setServerDate(500);
    struct Case {
        int64_t start, end;
        bool inProgress;
        int completes, limit;
        bool waiting;
    };
    // Waiting needs an open window, no run under way, a replay limit above 0, and between one
    // completion and as many as the limit. With a limit of 2, both 1 and 2 completions wait while
    // 0 and 3 do not; a limit of 0 never waits, although such an operation can be replayed.
    for (const Case& c : std::vector<Case>{{100, 1000, false, 1, 2, true},
                                           {100, 1000, false, 2, 2, true},
                                           {100, 1000, false, 3, 2, false},
                                           {100, 1000, false, 0, 2, false},
                                           {100, 1000, false, 1, 0, false},
                                           {100, 1000, true, 1, 2, false},
                                           {600, 1000, false, 1, 2, false},
                                           {100, 500, false, 1, 2, false}}) {
        auto op = operation(R"({"r_l_v":)" + std::to_string(c.limit) + "}");
        op->startDate = c.start;
        op->endDate = c.end;
        op->inProgress = c.inProgress;
        op->completes = c.completes;
        EXPECT_EQ(op->waitingForReplay(), c.waiting) << c.start << " " << c.end << " " << c.completes;
    }

    auto op = operation("{}");
    // The texts come from the fixture's own string table.
    EXPECT_EQ(op->callToAction(), "PLAY");
    op->completes = 1;
    EXPECT_EQ(op->callToAction(), "REPLAY");
    // A run under way comes before the completions: with both set, the text is the one for
    // continuing.
    op->inProgress = true;
    EXPECT_EQ(op->callToAction(), "CONTINUE");
}

TEST_F(OperationsTest, ResetStartsANewRunAndKeepsTheRest) {
    auto op = operation("{}");
    // Everything starts out nonzero or true, so a field that reset clears or keeps by mistake is
    // noticed.
    op->progression = 4;
    op->restarts = 2;
    op->score = 70;
    op->stars = 9;
    op->inProgress = op->bonus = op->playing = op->claimed = op->popup = true;
    op->completes = 3;
    op->bestProgression = 5;
    op->bestScore = 80;
    op->bestStars = 10;
    op->reset();
    // Comparing lists checks four counters at once and prints all of them on a failure.
    EXPECT_EQ(std::vector<int>({op->progression, op->restarts, op->score, op->stars}),
              std::vector<int>({0, 0, 0, 0}));
    EXPECT_FALSE(op->inProgress);
    EXPECT_FALSE(op->bonus);
    // Joining, claiming and the popup flag belong to the operation rather than to one run, so they
    // survive.
    EXPECT_TRUE(op->playing && op->claimed && op->popup);
    EXPECT_EQ(std::vector<int>({op->completes, op->bestProgression, op->bestScore, op->bestStars}),
              std::vector<int>({3, 5, 80, 10}));
}

// --- Levels ---

TEST_F(OperationsTest, LevelsWrapPastTheLastAndANegativeIndexGivesNone) {
    putContent(goodLevels(5));
    auto op = operation(std::string("{") + kContent + "}");
    // The first request for a level reads the content file and builds all five levels.
    LevelDescriptor* third = op->levelAtIndex(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->par, 12);
    // 7 wraps to 7 - 5 = 2. The same pointer comes back, so levels are kept and not built anew for
    // each request.
    EXPECT_EQ(op->levelAtIndex(7), third);
    EXPECT_EQ(op->levelAtIndex(5), op->levelAtIndex(0));
    // A remainder of a negative number is negative in C++, -1 % 5 being -1, so wrapping alone
    // would not give a usable index.
    EXPECT_EQ(op->levelAtIndex(-1), nullptr);
    EXPECT_EQ(op->levelAtIndex(INT_MIN), nullptr);
    ASSERT_EQ(op->levels().size(), 5u);
    EXPECT_TRUE(third->levelDocument.IsObject());
    // The document is the entry's "j" object, and "n" confirms that it belongs to index 2.
    EXPECT_EQ(third->levelDocument["n"].GetInt(), 2);
    // Made with the default constructor: no world, position 0, never played, locked.
    EXPECT_EQ(third->world, nullptr);
    EXPECT_EQ(third->position, 0);
    EXPECT_EQ(third->stars, -1);
    EXPECT_TRUE(third->locked);
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(OperationsTest, AFaultyEntryKeepsItsPlaceWithoutItsDocument) {
    // In order: a good entry with an extra document in "d", a par given as text, a number instead
    // of an object, an entry without "tr", and one without "j".
    putContent(R"({"cs":[{"tr":3,"j":{"a":1},"d":[5]},{"tr":"4","j":{"a":2}},7,{"j":{"a":4}},{"tr":6}]})");
    auto op = operation(std::string("{") + kContent + "}");
    ASSERT_NE(op->levelAtIndex(0), nullptr);
    // Faulty entries are not dropped, since that would shift every later level to another index.
    ASSERT_EQ(op->levels().size(), 5u);
    const auto& levels = op->levels();
    EXPECT_EQ(levels[0]->par, 3);
    EXPECT_EQ(levels[0]->levelDocument["a"].GetInt(), 1);
    ASSERT_TRUE(levels[0]->extraDocument.IsArray());
    EXPECT_EQ(levels[0]->extraDocument[0].GetInt(), 5);
    // "tr" of the wrong type, an entry that is no object, no "j": levels without documents, par 0.
    for (size_t i : {1u, 2u, 4u}) {
        EXPECT_TRUE(levels[i]->levelDocument.IsNull()) << i;
        EXPECT_EQ(levels[i]->par, 0) << i;
    }
    // A missing "tr" keeps par 0.
    EXPECT_EQ(levels[3]->par, 0);
    // A missing "tr" is no fault: the document is kept and nothing is logged, which leaves three
    // lines for the three faulty entries.
    EXPECT_EQ(levels[3]->levelDocument["a"].GetInt(), 4);
    EXPECT_EQ(logs->lines().size(), 3u);
    EXPECT_EQ(logs->count("entry 1: \"tr\" is not a 32-bit integer"), 1u);
    EXPECT_EQ(logs->count("entry 2: the entry is not an object"), 1u);
    EXPECT_EQ(logs->count("entry 4: no \"j\" object"), 1u);
    // Read once: asking again reads nothing and logs nothing.
    op->levelAtIndex(3);
    EXPECT_EQ(logs->lines().size(), 3u);
}

TEST_F(OperationsTest, TheContentFileIsReadAgainUntilLevelsAreFound) {
    // One operation is kept through all the steps below, so each request shows whether the earlier
    // failure was remembered.
    auto op = operation(std::string("{") + kContent + "}");
    // Not downloaded yet: nothing, quietly.
    EXPECT_EQ(op->levelAtIndex(0), nullptr);
    EXPECT_TRUE(logs->lines().empty());
    // A file that does not parse, then one without "cs", each logged as it is read.
    putContent("{\"cs\":[");
    EXPECT_EQ(op->levelAtIndex(0), nullptr);
    EXPECT_EQ(logs->count("does not parse"), 1u);
    putContent(R"({"levels":[]})");
    // The file parses this time, but its levels stand under a key that is not read.
    EXPECT_EQ(op->levelAtIndex(0), nullptr);
    EXPECT_EQ(logs->count("no \"cs\" array"), 1u);
    // Nested past the parser's bound: refused like any file that does not parse.
    putContent(R"({"cs":[{"j":)" + std::string(600, '[') + std::string(600, ']') + "}]}");
    // 600 nested arrays exceed the bound of 512. The refusal is logged as a parse failure, and the
    // next request still tries again.
    EXPECT_EQ(op->levelAtIndex(0), nullptr);
    EXPECT_EQ(logs->count("does not parse: nested deeper than 512"), 1u);
    putContent(goodLevels(2));
    ASSERT_NE(op->levelAtIndex(1), nullptr);
    EXPECT_EQ(op->levelAtIndex(1)->par, 11);
    // Found: a changed file is not read again.
    putContent(goodLevels(4));
    // The file on disk now holds four levels, but the two already built stay, so pointers handed
    // out earlier are not replaced. Index 3 wraps among those two and triggers no new read either.
    EXPECT_EQ(op->levels().size(), 2u);
    op->levelAtIndex(3);
    EXPECT_EQ(op->levels().size(), 2u);
}

// --- Files ---

TEST_F(OperationsTest, ReadyOnceEveryNamedFileIsThere) {
    // An operation that names no files has nothing to wait for.
    EXPECT_TRUE(operation("{}")->isReady());
    auto op =
        operation(R"({"p_u":"https://h/e/p.png","b_u":"https://h/e/b.png",)" + std::string(kContent) + "}");
    EXPECT_FALSE(op->isReady());
    EXPECT_FALSE(op->isContentDownloaded());
    // The names follow the URLs: prefix "em-op", then "p", "b" or "c" for picture, banner or
    // content, then the URL's last part.
    putResource("em-op-p-p.png", "p");
    putResource("em-op-b-b.png", "b");
    // Two of the three files are not enough.
    EXPECT_FALSE(op->isReady());
    putContent(goodLevels(1));
    EXPECT_TRUE(op->isContentDownloaded());
    EXPECT_TRUE(op->isReady());
    // A URL that names no file has no key: never ready.
    auto keyless = operation(R"({"c_u":"https://cdn.example.com"})");
    // A missing URL leaves an operation ready, but one that yields no key blocks it: there is no
    // place where its file could ever be found.
    EXPECT_FALSE(keyless->isReady());
    EXPECT_EQ(keyless->getContentResourcePath(), "");
}

TEST_F(OperationsTest, BuiltInPicturesByTypeAndMode) {
    struct Case {
        int type, mode;
        const char* picture;
    };
    // Modes 0 to 4 have pictures only under type 0, and modes 10 to 12 only under type 1. A mode
    // of the other type, such as type 0 with mode 10, gets the default picture, as does an unknown
    // type or mode.
    for (const Case& c : std::vector<Case>{{0, 0, "classic_mode_operation.png"},
                                           {0, 1, "grenade_mode_operation.png"},
                                           {0, 2, "hostage_mode_operation.png"},
                                           {0, 3, "backfire_mode_operation.png"},
                                           {0, 4, "mix_mode_operation.png"},
                                           {1, 10, "bbtan_game.png"},
                                           {1, 11, "flip_game.png"},
                                           {1, 12, "flappy_game.png"},
                                           {0, 10, "operation_default.png"},
                                           {1, 2, "operation_default.png"},
                                           {0, 5, "operation_default.png"},
                                           {2, 0, "operation_default.png"},
                                           {-1, 12, "operation_default.png"}}) {
        auto op =
            operation(R"({"t_c":)" + std::to_string(c.type) + R"(,"m_c":)" + std::to_string(c.mode) + "}");
        EXPECT_EQ(op->getPictureResourcePath(), c.picture) << c.type << "/" << c.mode;
        EXPECT_TRUE(op->hasStandardThemePicture());
        // The built-in banner is the same for every type and mode in the table.
        EXPECT_EQ(op->getBannerResourcePath(), "hitlist_menu.png");
    }

    // A picture URL whose file is not there yet: its path in the remote-resources folder all the same.
    auto op = operation(R"({"t_c":0,"m_c":2,"p_u":"https://h/e/p.png","b_u":"https://h/e/b.png"})");
    // Naming a usable picture URL is enough to leave the built-in picture, so the returned path
    // may point to a file that does not exist yet.
    EXPECT_FALSE(op->hasStandardThemePicture());
    EXPECT_EQ(op->getPictureResourcePath(), resources->folder() + "em-op-p-p.png");
    EXPECT_EQ(op->getBannerResourcePath(), resources->folder() + "em-op-b-b.png");
    // A URL without a file name gives no key: the built-in picture.
    auto keyless = operation(R"({"t_c":0,"m_c":2,"p_u":"https://h"})");
    // The picture falls back here, unlike the content above, where a URL without a key keeps the
    // operation from being ready.
    EXPECT_TRUE(keyless->hasStandardThemePicture());
    EXPECT_EQ(keyless->getPictureResourcePath(), "hostage_mode_operation.png");
}

TEST_F(OperationsTest, TheContentDownloadsUnderItsKeyAndAnnouncesAReadyOperation) {
    // Listening has to start before anything is announced, or the event would be missed.
    listen(OperationDescriptor::kNewOperationEvent);
    auto none = operation("{}");
    std::vector<std::string> errors;
    none->downloadContentIntoResources(
        [&](const std::string& name, bool success, const std::string& path, const std::string& error) {
            EXPECT_EQ(name, "");
            EXPECT_FALSE(success);
            EXPECT_EQ(path, "");
            errors.push_back(error);
        });
    // The list is checked without running the main-thread queue, so a missing content URL is
    // reported within the call itself, and exactly once.
    EXPECT_EQ(errors, std::vector<std::string>{OperationDescriptor::kContentDownloadFailure});
    // The callback is optional; without one the failure has nobody to tell.
    none->downloadContentIntoResources(nullptr);

    eng::testkit::ScopedWeb web;
    const std::string source = web.serve("https://cdn.example.com/op/levels.json", goodLevels(3));
    auto op = operation(R"({"c_u":")" + source + R"("})");
    // Nothing is announced while the content file is missing.
    op->notifyIfReady();
    EXPECT_TRUE(heardOf(OperationDescriptor::kNewOperationEvent).empty());
    bool succeeded = false;
    op->downloadContentIntoResources(
        [&](const std::string& name, bool success, const std::string& path, const std::string&) {
            EXPECT_EQ(name, "em-op-c-levels.json");
            EXPECT_EQ(path, resources->folder() + "em-op-c-levels.json");
            succeeded = success;
        });
    // The download counts as under way until the main-thread queue runs. Its callback refers to
    // locals of this test, so the queue must be run before they go out of scope.
    EXPECT_TRUE(op->isContentDownloading());
    eng::MainThreadQueue::shared().runPending();
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(op->isContentDownloading());
    EXPECT_TRUE(op->isReady());
    // The downloaded file is readable at once, with no further loading step.
    ASSERT_NE(op->levelAtIndex(2), nullptr);
    EXPECT_EQ(op->levelAtIndex(2)->par, 12);
    op->notifyIfReady();
    // The second call announces, because the operation is ready now, and the event carries the
    // operation itself.
    EXPECT_EQ(heardOf(OperationDescriptor::kNewOperationEvent), std::vector<void*>{op.get()});
}

// --- Achievements and rewards ---

class OperationRewards : public OperationsTest {
  protected:
    // A score operation (capacity 10) ending at 1000, joined, with the player's best score 30.
    std::unique_ptr<OperationDescriptor> joined(const std::string& achievements,
                                                const std::string& more = "") {
        // The achievements are written without the surrounding brackets. The second argument is
        // appended after them and must begin with its own comma, as in ,"p_u":"...".
        auto op = operation(R"({"t_c":1,"c":10,"achs":[)" + achievements + "]" + more + "}");
        op->startDate = 100;
        op->endDate = 1000;
        op->referenceId = 42;
        op->playing = true;
        // With no opponents added, a score of 30 gives rank 1, which the rank goals below build
        // on.
        op->bestScore = 30;
        return op;
    }
};

TEST_F(OperationRewards, RankGoalsOnlyWhilePlayingAtExactlyTheTarget) {
    // Three rank goals: first place, second place, and the rank that stands for having no score.
    auto op = joined(R"({"t_c":0,"t":1},{"t_c":0,"t":2},{"t_c":0,"t":1000000})");
    const auto& goals = op->achievements();
    ASSERT_EQ(goals.size(), 3u);
    op->updateSortedOpponents(false);
    ASSERT_EQ(op->getLeaderboardRank(), 1);
    EXPECT_TRUE(op->achievementIsAchieved(goals[0]));
    EXPECT_FALSE(op->achievementIsAchieved(goals[1]));
    // The rank is still 1, but rank goals count only for an operation that was joined.
    op->playing = false;
    EXPECT_FALSE(op->achievementIsAchieved(goals[0]));

    op->playing = true;
    // 50 beats the player's 30 and moves the rank to 2. The first goal is lost and the second one
    // met, so a rank goal means exactly that rank, not that rank or better.
    addOpponent(*op, 50);
    op->updateSortedOpponents(false);
    ASSERT_EQ(op->getLeaderboardRank(), 2);
    EXPECT_FALSE(op->achievementIsAchieved(goals[0]));
    EXPECT_TRUE(op->achievementIsAchieved(goals[1]));
    // Without a score the rank is 1000000.
    op->bestScore = 0;
    // The rank changes without another sort, because a missing score is noticed when the rank is
    // asked for. A target of 1000000 is then met like any other.
    EXPECT_TRUE(op->achievementIsAchieved(goals[2]));
}

TEST_F(OperationRewards, RunGoalsHoldWhileARunIsUnderWay) {
    // Types 1, 2 and 3 look at stars, score and progression in that order. Type 9 is unknown and
    // must not hold, even with a target of 0.
    auto op = joined(R"({"t_c":1,"t":30},{"t_c":2,"t":500},{"t_c":3,"t":4},{"t_c":9,"t":0})");
    const auto& goals = op->achievements();
    op->stars = 30;
    op->score = 500;
    op->progression = 4;
    // All three values already equal their targets; the only thing missing is the run itself.
    for (AchievementDescriptor* goal : goals) EXPECT_FALSE(op->achievementIsAchieved(goal));
    op->inProgress = true;
    EXPECT_TRUE(op->achievementIsAchieved(goals[0]));
    EXPECT_TRUE(op->achievementIsAchieved(goals[1]));
    EXPECT_TRUE(op->achievementIsAchieved(goals[2]));
    EXPECT_FALSE(op->achievementIsAchieved(goals[3]));
    // One star below the target is not enough.
    op->stars = 29;
    EXPECT_FALSE(op->achievementIsAchieved(goals[0]));
    op->stars = 30;
    // The stars are back at their target here, so it is the reset, clearing both the stars and the
    // run flag, that loses the goal.
    op->reset();
    EXPECT_FALSE(op->achievementIsAchieved(goals[0]));
    EXPECT_FALSE(op->achievementIsAchieved(nullptr));
}

TEST_F(OperationRewards, RewardsArePendingAfterTheEndUntilClaimedPaidOnesOnlyWithTheBonus) {
    // A "c_c" of 2 marks the reward as paid: it counts only once the operation's bonus flag is
    // set.
    auto op = joined(R"({"c_c":2,"t_c":0,"t":1,"r_c":2,"r_a":100})");
    op->updateSortedOpponents(false);
    // The operation ends at 1000. One second earlier nothing is pending; at 1000 itself it counts
    // as over.
    setServerDate(999);
    EXPECT_FALSE(op->rewardsPending());
    setServerDate(1000);
    // The only rank reward is a paid one.
    EXPECT_FALSE(op->rewardsPending());
    op->bonus = true;
    EXPECT_TRUE(op->rewardsPending());
    // The claimed flag alone ends the pending state, although the rank goal is still met.
    op->claimed = true;
    EXPECT_FALSE(op->rewardsPending());

    // Only the first goal is met at rank 1; one achieved reward is enough, and a free one needs no
    // bonus.
    auto freeOnly = joined(R"({"c_c":1,"t_c":0,"t":1},{"c_c":1,"t_c":0,"t":2})");
    freeOnly->updateSortedOpponents(false);
    EXPECT_TRUE(freeOnly->rewardsPending());
    freeOnly->playing = false;
    EXPECT_FALSE(freeOnly->rewardsPending());
    // A file still missing: not pending.
    auto missing = joined(R"({"c_c":1,"t_c":0,"t":1})", R"(,"p_u":"https://h/e/p.png")");
    missing->updateSortedOpponents(false);
    EXPECT_FALSE(missing->rewardsPending());
}

TEST_F(OperationRewards, ProgressionRewardsOnceTheRunIsOver) {
    // The run passes at progression 3 or fails at 2 restarts; the reward is a free one for 5
    // stars.
    auto op = operation(R"({"t_c":0,"e_c":3,"r_l_f":2,"achs":[{"c_c":1,"t_c":1,"t":5}]})");
    op->playing = op->inProgress = true;
    op->stars = 5;
    // Progression 2 of 3 with no restarts used: the goal is met, but the run is not over.
    op->progression = 2;
    EXPECT_FALSE(op->progressionRewardsPending());
    op->progression = 3;
    EXPECT_TRUE(op->progressionRewardsPending());
    // A failed run pays as well. Progression is back at 0, so only the used-up restarts make it
    // complete, and the 5 stars still meet the goal.
    op->progression = 0;
    op->restarts = 2;
    EXPECT_TRUE(op->progressionRewardsPending());
    // Stars count only during a run, so the rewards have to be collected before the run flag is
    // cleared.
    op->inProgress = false;
    EXPECT_FALSE(op->progressionRewardsPending());

    // Type 2 is never complete, so its rewards never become pending here, even with all restarts
    // used.
    auto other = operation(R"({"t_c":2,"r_l_f":1,"achs":[{"c_c":1,"t_c":1,"t":5}]})");
    other->playing = other->inProgress = true;
    other->stars = 5;
    other->restarts = 1;
    EXPECT_FALSE(other->progressionRewardsPending());
}

TEST_F(OperationRewards, ClaimingGrantsReportsAndWritesTheUserEachTimeWithoutMarking) {
    // Four rewards: a free and a paid one for rank 1, a free one for rank 2, and a free one for
    // another kind of goal. The two of 1000 would show clearly in the coins if either were granted
    // by mistake.
    auto op = joined(R"({"c_c":1,"t_c":0,"t":1,"r_c":2,"r_a":100,"r_n":"purse"},)"
                     R"({"c_c":2,"t_c":0,"t":1,"r_c":3,"r_a":5},)"
                     R"({"c_c":1,"t_c":0,"t":2,"r_c":2,"r_a":1000},)"
                     R"({"c_c":1,"t_c":1,"t":0,"r_c":2,"r_a":1000})");
    op->updateSortedOpponents(false);
    // The user has no row in the database yet, so the first claim has to insert it; later claims
    // update that row.
    ASSERT_EQ(manager->user->databaseId, -1);

    // Only the first reward qualifies: the second needs the bonus, the third another rank, and the
    // fourth is not a rank goal.
    std::vector<AchievementDescriptor*> first = op->claimRewards(AchievementDescriptorTypeRank);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], op->achievements()[0]);
    EXPECT_EQ(manager->user->coins, 100);
    ASSERT_GE(manager->user->databaseId, 0);
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 100);
    // Claiming does not mark the operation, so the caller must set the flag to keep the same
    // reward from being granted twice.
    EXPECT_FALSE(op->claimed);

    // Again: the same reward again, and the user written again.
    op->bonus = true;
    // With the bonus set, the free reward is granted a second time and the paid one for the first
    // time: 100 + 100 coins and 5 tickets.
    std::vector<AchievementDescriptor*> second = op->claimRewards(AchievementDescriptorTypeRank);
    EXPECT_EQ(second, (std::vector<AchievementDescriptor*>{op->achievements()[0], op->achievements()[1]}));
    EXPECT_EQ(manager->user->coins, 200);
    EXPECT_EQ(manager->user->tickets, 5);
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 200);
    EXPECT_EQ(db()->intForQuery("SELECT tickets FROM Users"), 5);

    const auto economy = sink.eventsNamed("game_economy");
    // One event from the first claim and two from the second, in the order the rewards were
    // granted; the last is therefore the one in tickets.
    ASSERT_EQ(economy.size(), 3u);
    EXPECT_EQ(economy[0].parameter("context")->asString(), "operation_summary");
    EXPECT_EQ(economy[0].parameter("transaction_type")->asString(), "earned");
    EXPECT_EQ(economy[0].parameter("item_name")->asString(), "cash");
    EXPECT_EQ(economy[0].parameter("item_quantity")->asInt(), 100);
    EXPECT_EQ(economy[0].parameter("game_mode")->asString(), "operations");
    EXPECT_EQ(economy[0].parameter("operation_id")->asInt(), 42);
    // Parameters that do not apply are left out rather than sent empty.
    EXPECT_EQ(economy[0].parameter("game_submode"), nullptr);
    EXPECT_EQ(economy[0].parameter("player_level"), nullptr);
    EXPECT_EQ(economy[2].parameter("item_name")->asString(), "ticket");
    const auto rewards = sink.eventsNamed("operation_rewards");
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].flags, 4u);
    EXPECT_EQ(rewards[0].parameter("operation_id")->asInt(), 42);
    EXPECT_EQ(rewards[0].parameter("operation_reward_qty")->asInt(), 100);
    EXPECT_EQ(rewards[0].parameter("operation_reward_name")->asString(), "purse");

    // Nothing achieved: nothing granted, the user written all the same.
    kit::Trace trace(db());
    // Traced from here on, so the single UPDATE belongs to this claim alone and not to the two
    // before it.
    EXPECT_TRUE(op->claimRewards(AchievementDescriptorTypeScore).empty());
    EXPECT_EQ(trace.starting({"UPDATE Users"}).size(), 1u);
}

// --- Analytics maps ---

TEST_F(OperationsTest, AnalyticsMaps) {
    auto op = operation(R"({"c_c":2,"c_a":10,"c_r_i":5})");
    op->referenceId = 7;
    op->startDate = 0;
    op->endDate = 86400;
    op->completes = 1;
    op->progression = 4;
    EXPECT_EQ(op->dnaEventDictionary(),
              (eng::ValueMap{{"game_mode", eng::Value("operations")}, {"operation_id", eng::Value(7)}}));
    eng::ValueMap progression = op->dnaEventDictionaryWithProgression();
    EXPECT_EQ(progression.size(), 3u);
    // Progression 4 means that the fifth level is the current one, since level ids count from 1.
    EXPECT_EQ(progression.at("level_id").asInt(), 5);

    // The three flags become the repeat, video and bonus entries in that order, followed by the
    // points. The level 3 passed last is dropped, because the result is not a failure.
    eng::ValueMap summary =
        op->dnaEventOperationSummary(false, true, false, 25, OperationResultTypeExpires, 3);
    EXPECT_EQ(summary.at("start_date").asString(), "1970-01-01 00:00:00");
    EXPECT_EQ(summary.at("end_date").asString(), "1970-01-02 00:00:00");
    EXPECT_EQ(summary.at("operation_entry_cost_type").asString(), "cash");
    // The base cost of 10 plus 5 for the one completion.
    EXPECT_EQ(summary.at("operation_entry_cost").asInt(), 15);
    EXPECT_FALSE(summary.at("operation_repeat_flag").asBool());
    EXPECT_EQ(summary.at("operation_result").asString(), "expires");
    EXPECT_EQ(summary.at("operation_leaderboard_points").asInt(), 25);
    EXPECT_TRUE(summary.at("operation_watch_video_flag").asBool());
    EXPECT_FALSE(summary.at("operation_bonus_reward_flag").asBool());
    EXPECT_EQ(summary.size(), 11u);

    struct Case {
        OperationResultType result;
        int failedLevel;
        bool present;
    };
    // The failed level is included only for a failure with a level of 0 or more. Level 0 is a real
    // value and must be sent, while -1 means there is none.
    for (const Case& c : std::vector<Case>{{OperationResultTypeFail, 0, true},
                                           {OperationResultTypeFail, 6, true},
                                           {OperationResultTypeFail, -1, false},
                                           {OperationResultTypePass, 3, false},
                                           {OperationResultTypeExpires, 3, false}}) {
        eng::ValueMap map = op->dnaEventOperationSummary(true, false, true, 0, c.result, c.failedLevel);
        auto found = map.find("operation_fail_level");
        // This has to stop the test on a mismatch, because the iterator is dereferenced below.
        ASSERT_EQ(found != map.end(), c.present) << c.result << " " << c.failedLevel;
        if (c.present) {
            EXPECT_EQ(found->second.asInt(), c.failedLevel);
        }
        EXPECT_EQ(map.at("operation_result").asString(), OperationDescriptor::resultTypeToString(c.result));
    }
    EXPECT_EQ(OperationDescriptor::resultTypeToString(OperationResultTypePass), "pass");
    EXPECT_EQ(OperationDescriptor::resultTypeToString(OperationResultTypeFail), "fail");
}

}  // namespace
