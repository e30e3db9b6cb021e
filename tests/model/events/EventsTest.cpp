/*
 * Checks how an event turns its JSON text into localizations, resource keys, downloads,
 * achievement queries and analytics values. Tests build an event from a text through the fixture,
 * and the text is parsed once, at the first query that needs it. Faults found in that load are
 * gathered into a single log line, and the faulty values fall back to defaults. A download that
 * can't start answers its callback at once, while a started one answers when the shared main
 * thread queue is run. Language and server date live in managers outside the event, so they are
 * set before the event is asked.
 */
#include "EventFixture.h"

#include "engine/testkit/ScopedWeb.h"

#include <fstream>
#include <sstream>

namespace {

// One recorded callback call, with the fields in the order of the callback's parameters.
struct Download {
    std::string name;
    bool success;
    std::string path;
    std::string error;
};

// The callback keeps a reference to the vector, so the vector must outlive it. For a started
// download that means until the queue has run.
RemoteResourcesManager::Callback recorder(std::vector<Download>& calls) {
    return [&calls](const std::string& name, bool success, const std::string& path, const std::string& error) {
        calls.push_back({name, success, path, error});
    };
}

// Wraps the inner text in depth arrays: nested(2, "{}") gives [[{}]].
std::string nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

class EventsTest : public EventFixture {};

TEST_F(EventsTest, AnEventWithoutTextAnswersNothingAndParsesOnceATextIsSet) {
    // An empty text is not a failed parse: the load answers false, the event stays unloaded and
    // nothing is logged. That is what lets a text set later still be read.
    auto e = event("");
    EXPECT_FALSE(e->loadJSONIfNeeded());
    EXPECT_FALSE(e->isLoaded());
    EXPECT_EQ(e->getLocalizationForLocale(), nullptr);
    EXPECT_EQ(e->getLocalizationForLocaleAppCodeOrDefault("en"), nullptr);
    EXPECT_EQ(e->pictureURL(), "");
    EXPECT_EQ(e->bannerURL(), "");
    EXPECT_FALSE(e->isPictureDownloaded());
    EXPECT_FALSE(e->isPictureDownloading());
    EXPECT_FALSE(e->isBannerDownloaded());
    EXPECT_FALSE(e->isBannerDownloading());
    EXPECT_EQ(e->getPictureResourcePath(), "");
    EXPECT_EQ(e->getBannerResourcePath(), "");
    EXPECT_TRUE(e->achievements().empty());
    // 100000 is what the minimum starts from, so it is also the answer when no achievement has the
    // type.
    EXPECT_EQ(e->minTargetOfType(0), 100000);
    std::vector<Download> calls;
    e->downloadPictureIntoResources(recorder(calls));
    e->downloadBannerIntoResources(recorder(calls));
    // Both calls are in before any queue has run, because the failure is reported from within the
    // request itself.
    ASSERT_EQ(calls.size(), 2u);
    for (const Download& call : calls) {
        EXPECT_EQ(call.name, "");
        EXPECT_FALSE(call.success);
        EXPECT_EQ(call.path, "");
        EXPECT_EQ(call.error, "json not loaded or invalid to get the picture URL and the picture key/filename");
    }
    EXPECT_FALSE(e->isLoaded());

    e->json = R"({"locs":[{"t":"Cup","l":"en"}],"achs":[{"t":4}]})";
    // This query does the parsing, which is why the explicit load further down has nothing left to
    // do and answers false.
    ASSERT_NE(e->getLocalizationForLocale(), nullptr);
    EXPECT_EQ(e->getLocalizationForLocale()->title, "Cup");
    EXPECT_TRUE(e->isLoaded());
    EXPECT_EQ(e->achievements().size(), 1u);
    EXPECT_FALSE(e->loadJSONIfNeeded());
    // Parsed once: a new text is never read.
    e->json = R"({"locs":[]})";
    EXPECT_EQ(e->localizations().size(), 1u);
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(EventsTest, ATextThatFailsToParseOrHasNoObjectLoadsOnceWithOneLogLine) {
    // The first text lacks only its closing brace, so its complete "locs" entry must be dropped
    // with the rest: a broken text yields no partial content. The last four parse as JSON but have
    // no object at the root.
    for (const char* text : {R"({"locs":[{"t":"Cup","l":"en"}])", "{oops", "[1,2]", "\"text\"", "3", "null"}) {
        SCOPED_TRACE(text);
        logs->clear();
        auto e = event(text);
        // True means that this call did the load, not that the text was good. The second call
        // answers false, so a bad text is not parsed again on each query.
        EXPECT_TRUE(e->loadJSONIfNeeded());
        EXPECT_FALSE(e->loadJSONIfNeeded());
        EXPECT_TRUE(e->isLoaded());
        EXPECT_TRUE(e->localizations().empty());
        EXPECT_TRUE(e->achievements().empty());
        EXPECT_EQ(e->pictureURL(), "");
        std::vector<Download> calls;
        e->downloadPictureIntoResources(recorder(calls));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].success);
        EXPECT_EQ(calls[0].error, JSONAbleLocalizable::kDownloadFailure);
        // The queries above ran after the load, so one line also shows that they add none of their
        // own.
        ASSERT_EQ(logs->lines().size(), 1u);
        EXPECT_TRUE(logs->contains("Event em-op JSON "));
    }
}

TEST_F(EventsTest, DeepNestingLoadsAsAFailedParseWithOneLogLine) {
    // 100,000 nested arrays, as the root and under a key: the parser's depth bound refuses them
    // (a recursive parse would exhaust the stack).
    for (const std::string& text : {nested(100000), R"({"locs":[{"t":"Cup","l":"en"}],"x":)" + nested(100000) + "}"}) {
        // The size tells the two texts apart without printing 100,000 brackets into the failure
        // message.
        SCOPED_TRACE(text.size());
        logs->clear();
        auto e = event(text);
        EXPECT_TRUE(e->loadJSONIfNeeded());
        EXPECT_FALSE(e->loadJSONIfNeeded());
        // Holds for the second text too, although its "locs" entry stands before the deep part:
        // the refusal drops the whole document.
        EXPECT_TRUE(e->localizations().empty());
        ASSERT_EQ(logs->lines().size(), 1u);
        EXPECT_TRUE(logs->contains("Event em-op JSON does not parse: nested deeper than 512"));
    }
}

TEST_F(EventsTest, DocumentsOfRealDepthAreRead) {
    // The root object, 200 arrays and the innermost object make 202 levels, below the bound of
    // 512. The deep value stands before "locs" and "achs", so the parser has to get through it to
    // reach them.
    auto e = event(R"({"x":)" + nested(200, "{}") + R"(,"locs":[{"t":"Cup","l":"en"}],"achs":[{"t":2}]})");
    ASSERT_EQ(e->localizations().size(), 1u);
    EXPECT_EQ(e->achievements().size(), 1u);
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(EventsTest, TheGameLanguagePicksTheExactCodeElseTheLastEnglishEntry) {
    struct Case {
        const char* locs;
        const char* language;
        const char* forced;
        const char* title;  // null: none
    };
    // Two English entries tell the two rules apart: asking for "en" is an exact match and takes
    // the first, "Cup 1", while the fallback for an unknown code takes the last, "Cup 2".
    const char* frEnEn = R"([{"t":"Tournoi","l":"fr"},{"t":"Cup 1","l":"en"},{"t":"Cup 2","l":"en"}])";
    // A forced language replaces the game's language entirely: with "fr" set and "de" forced the
    // answer is "Cup 2", not "Tournoi". Codes are compared whole and with their case, so "zh-CN"
    // does not find "zh", and "EN" does not serve as the English fallback.
    const Case cases[] = {
        {frEnEn, "de", "", "Cup 2"},
        {frEnEn, "fr", "", "Tournoi"},
        {frEnEn, "en", "", "Cup 1"},
        {frEnEn, "de", "fr", "Tournoi"},
        {frEnEn, "fr", "de", "Cup 2"},
        {R"([{"t":"Bei","l":"zh"}])", "zh-CN", "", nullptr},
        {R"([{"t":"Bei","l":"zh"},{"t":"Cup","l":"en"}])", "zh-CN", "", "Cup"},
        {R"([{"t":"Cup","l":"EN"}])", "de", "", nullptr},
        {"[]", "en", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locs) + " in " + c.language + "/" + c.forced);
        setLanguage(c.language);
        LocalizationManager::sharedInstance()->forcedLanguage = c.forced;
        auto e = event(std::string(R"({"locs":)") + c.locs + "}");
        LocalizationDescriptor* found = e->getLocalizationForLocale();
        if (!c.title) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->title, c.title);
        }
    }
    // The manager is a shared instance, so a forced code left in it could reach beyond this loop.
    // Clearing it here lets the table end on any row.
    LocalizationManager::sharedInstance()->forcedLanguage.clear();

    auto e = event(std::string(R"({"locs":)") + frEnEn + "}");
    EXPECT_EQ(e->getLocalizationForLocaleAppCodeOrDefault("fr")->title, "Tournoi");
    EXPECT_EQ(e->getLocalizationForLocaleAppCodeOrDefault("it")->title, "Cup 2");
    // The same code fell back to "Cup 2" one line earlier. The added entry is now an exact match
    // and wins over the fallback.
    e->addLocalization("Coppa", "Tre giorni", "it");
    EXPECT_EQ(e->getLocalizationForLocaleAppCodeOrDefault("it")->description, "Tre giorni");
}

TEST_F(EventsTest, LocalizationsWithoutTitleOrLanguageAreSkippedWithOneLine) {
    // Entry 0 has no title, 2 no language, 3 is no object and 4 has a number as title, so all four
    // are skipped. Entry 5 only has a description of the wrong type: it is kept with an empty
    // description but still reported. That leaves two localizations and five reported positions.
    auto e = event(R"({"locs":[{"l":"en"},{"t":"Cup","l":"en"},{"t":"Tournoi"},7,{"t":3,"l":"fr"},{"t":"Ohne","l":"de","d":1}]})");
    const auto& localizations = e->localizations();
    ASSERT_EQ(localizations.size(), 2u);
    EXPECT_EQ(localizations[0]->title, "Cup");
    EXPECT_EQ(localizations[0]->description, "");
    EXPECT_EQ(localizations[1]->languageCode, "de");
    EXPECT_EQ(localizations[1]->description, "");
    ASSERT_EQ(logs->lines().size(), 1u);
    const std::string line = logs->lines()[0];
    EXPECT_NE(line.find("Event em-op JSON, read as absent"), std::string::npos);
    for (const char* where : {"\"locs\"[0]", "\"locs\"[2]", "\"locs\"[3]", "\"locs\"[4]", "\"locs\"[5]"}) {
        EXPECT_NE(line.find(where), std::string::npos) << where;
    }
    EXPECT_EQ(line.find("\"locs\"[1]"), std::string::npos);
}

TEST_F(EventsTest, ValuesOfTheWrongTypeCountAsAbsentWithOneLinePerEvent) {
    // An achievement survives its bad fields: "r_a" falls back to 1 and "t" to 0. The entry that
    // is no object is skipped, so the third one in the text becomes achievements()[1], while the
    // log line counts positions in the text and calls the skipped one "achs"[1].
    auto e = event(R"({"locs":{"t":"Cup","l":"en"},"p_u":17,"b_u":["https://h/b.png"],"achs":[{"r_a":"2","t":1.5},[],{"t":3}]})");
    EXPECT_TRUE(e->localizations().empty());
    EXPECT_EQ(e->pictureURL(), "");
    EXPECT_EQ(e->bannerURL(), "");
    EXPECT_EQ(e->getPictureResourcePath(), "");
    ASSERT_EQ(e->achievements().size(), 2u);
    EXPECT_EQ(e->achievements()[0]->amount, 1);
    EXPECT_EQ(e->achievements()[0]->target, 0);
    EXPECT_EQ(e->achievements()[1]->target, 3);
    ASSERT_EQ(logs->lines().size(), 1u);
    const std::string line = logs->lines()[0];
    for (const char* part : {"\"locs\" is not an array", "\"p_u\" is not a text", "\"b_u\" is not a text",
                             "\"achs\"[0]: \"r_a\" is not a 32-bit integer", "\"achs\"[0]: \"t\" is not a 32-bit integer",
                             "\"achs\"[1]: not an object"}) {
        EXPECT_NE(line.find(part), std::string::npos) << part;
    }
    // A query after the load must not report the same faults again.
    e->getLocalizationForLocale();
    EXPECT_EQ(logs->lines().size(), 1u);
}

TEST_F(EventsTest, ALoadWithManyFaultsStillLogsOneBoundedLine) {
    std::string achs;
    // Each entry has one fault, a text as target, and is still kept with the default target. The
    // log line spells out 8 faults and counts the rest: 5000 - 8 = 4992.
    for (int i = 0; i < 5000; ++i) achs += std::string(i ? "," : "") + R"({"t":"x"})";
    auto e = event(R"({"achs":[)" + achs + "]}");
    EXPECT_EQ(e->achievements().size(), 5000u);
    ASSERT_EQ(logs->lines().size(), 1u);
    EXPECT_LT(logs->lines()[0].size(), 1000u);
    EXPECT_NE(logs->lines()[0].find("and 4992 more"), std::string::npos);
}

TEST_F(EventsTest, ResourceKeysEndInTheLastComponentOfTheUrlPath) {
    struct Case {
        const char* url;
        const char* key;
    };
    // Query and fragment are cut off and empty path components are passed over, so "/a//b/" ends
    // in "b". "%2F" is not decoded, which keeps "..%2Fy" a single component rather than a way up a
    // folder. A host alone or a name without any slash gives no key, and "events/splash.png" shows
    // that a relative path with a slash is enough.
    const Case cases[] = {
        {"https://cdn.example.com/splash.png", "em-op-p-splash.png"},
        {"https://cdn.example.com/events/42/splash.png?v=3#top", "em-op-p-splash.png"},
        {"https://cdn.example.com/a//b/", "em-op-p-b"},
        {"https://cdn.example.com/x/..%2Fy", "em-op-p-..%2Fy"},
        {"https://cdn.example.com", ""},
        {"https://cdn.example.com/", ""},
        {"splash.png", ""},
        {"events/splash.png", "em-op-p-splash.png"},
        {"", ""},
    };
    auto e = event("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(e->resourceKeyFromURL(c.url, "p-"), c.key);
    }
    // The prefix keeps a picture and a banner with the same file name apart in the folder.
    EXPECT_EQ(e->resourceKeyFromURL("https://cdn.example.com/top.png", "b-"), "em-op-b-top.png");
}

TEST_F(EventsTest, APictureWithoutAFileInItsUrlHasNoKeyAndNoDownload) {
    auto e = event(R"({"p_u":"https://cdn.example.com","b_u":"https://cdn.example.com/"})");
    // The URL itself is still answered as written; it is the key that can't be formed, and the
    // path and the download depend on the key.
    EXPECT_EQ(e->pictureURL(), "https://cdn.example.com");
    EXPECT_EQ(e->getPictureResourcePath(), "");
    EXPECT_EQ(e->getBannerResourcePath(), "");
    EXPECT_FALSE(e->isPictureDownloaded());
    std::vector<Download> calls;
    e->downloadPictureIntoResources(recorder(calls));
    e->downloadBannerIntoResources(recorder(calls));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].error, JSONAbleLocalizable::kDownloadFailure);
    EXPECT_EQ(calls[1].error, JSONAbleLocalizable::kDownloadFailure);
    // Nothing started, and an empty callback is fine.
    e->downloadPictureIntoResources(nullptr);
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 0u);
}

TEST_F(EventsTest, PicturesAndBannersDownloadUnderTheirKeys) {
    // Stands in for the network while in scope. Only source.png is served, so the banner below
    // takes the failing path.
    eng::testkit::ScopedWeb web;
    const std::string source = web.serve("https://cdn.example.com/e/source.png", "png bytes");
    auto e = event(R"({"p_u":")" + source + R"(","b_u":"https://cdn.example.com/e/banner.png"})");
    const std::string pictureKey = "em-op-p-source.png";
    // The path comes from the key alone, so it is known before the file exists. Use
    // isPictureDownloaded to learn whether it is there.
    EXPECT_EQ(e->getPictureResourcePath(), resources->folder() + pictureKey);
    EXPECT_EQ(e->getBannerResourcePath(), resources->folder() + "em-op-b-banner.png");
    EXPECT_FALSE(e->isPictureDownloaded());

    std::vector<Download> pictures, banners;
    e->downloadPictureIntoResources(recorder(pictures));
    e->downloadBannerIntoResources(recorder(banners));
    // Between the request and the run of the queue both count as downloading, and no result has
    // been delivered yet.
    EXPECT_TRUE(e->isPictureDownloading());
    EXPECT_TRUE(e->isBannerDownloading());
    // Delivers the results; the callbacks run inside this call.
    eng::MainThreadQueue::shared().runPending();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].success);
    EXPECT_EQ(pictures[0].name, pictureKey);
    EXPECT_EQ(pictures[0].path, resources->folder() + pictureKey);
    EXPECT_TRUE(e->isPictureDownloaded());
    EXPECT_FALSE(e->isPictureDownloading());
    std::ifstream in(resources->folder() + pictureKey, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "png bytes");
    // The banner is not served: it fails and leaves nothing.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(banners[0].success);
    EXPECT_FALSE(e->isBannerDownloaded());
    EXPECT_FALSE(e->isBannerDownloading());

    // Already there: nothing starts and nothing calls back.
    pictures.clear();
    e->downloadPictureIntoResources(recorder(pictures));
    eng::MainThreadQueue::shared().runPending();
    EXPECT_TRUE(pictures.empty());
}

TEST_F(EventsTest, AKeyThatIsNoPlainFileNameIsRefusedByTheFolder) {
    // A backslash stays in the last component; the folder refuses it.
    auto e = event(R"({"p_u":"https://cdn.example.com/a\\b.png"})");
    // The raw string hands two backslashes to the JSON parser, which makes one of them.
    std::vector<Download> calls;
    e->downloadPictureIntoResources(recorder(calls));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].success);
    // Here the key could be formed, so the callback carries it as the name, unlike the failures
    // without a key, where the name is empty.
    EXPECT_EQ(calls[0].name, "em-op-p-a\\b.png");
    EXPECT_FALSE(e->isPictureDownloading());
    EXPECT_EQ(logs->count("not a plain file name"), 1u);
}

TEST_F(EventsTest, AchievementQueriesWithoutAchievements) {
    auto e = event(R"({"achs":[]})");
    // With nothing to look at, both bounds keep their start values, so the minimum lies above the
    // maximum.
    for (AchievementDescriptorType type : {0, 1, 2, 3}) {
        EXPECT_EQ(e->minTargetOfType(type), 100000);
        EXPECT_EQ(e->maxTargetOfType(type), -100000);
        EXPECT_FALSE(e->hasAchievementsOfType(type));
        EXPECT_TRUE(e->sortedAchievements(1, type).empty());
    }
    EXPECT_FALSE(e->hasAchievementsOfCategory(1));
    EXPECT_FALSE(e->hasAchievementsAchievedOfCategory(1));
    EXPECT_TRUE(e->claimRewards(0).empty());
}

TEST_F(EventsTest, AchievementsAreFilteredAndSortedByTarget) {
    auto e = event(R"({"achs":[{"c_c":1,"t_c":1,"t":5},{"c_c":1,"t_c":1,"t":1},{"c_c":2,"t_c":1,"t":0},
                               {"c_c":1,"t_c":0,"t":-7},{"c_c":1,"t_c":1,"t":3},"x",{"c_c":1,"t_c":1,"t":200000}]})");
    // Seven entries in the text, of which "x" is no object and is skipped.
    ASSERT_EQ(e->achievements().size(), 6u);
    std::vector<int> targets;
    // The category comes first here and the type second.
    for (AchievementDescriptor* a : e->sortedAchievements(1, 1)) targets.push_back(a->target);
    EXPECT_EQ(targets, (std::vector<int>{1, 3, 5, 200000}));
    EXPECT_EQ(e->sortedAchievements(2, 1).size(), 1u);
    EXPECT_EQ(e->sortedAchievements(2, 0).size(), 0u);
    // The bounds look at the type across all categories: the 0 comes from the achievement in
    // category 2. The start values are no limits either, as 200000 lies beyond 100000.
    EXPECT_EQ(e->minTargetOfType(1), 0);
    EXPECT_EQ(e->maxTargetOfType(1), 200000);
    EXPECT_EQ(e->minTargetOfType(0), -7);
    EXPECT_EQ(e->maxTargetOfType(0), -7);
    EXPECT_TRUE(e->hasAchievementsOfCategory(2));
    EXPECT_FALSE(e->hasAchievementsOfCategory(3));
    EXPECT_TRUE(e->hasAchievementsOfType(0));
    EXPECT_FALSE(e->hasAchievementsOfType(3));

    // "Achieved" is the event's own answer.
    EXPECT_FALSE(e->hasAchievementsAchievedOfCategory(2));
    e->achieved.insert(e->achievements()[2]);  // category 2, type 1
    EXPECT_TRUE(e->hasAchievementsAchievedOfCategory(2));
    EXPECT_FALSE(e->hasAchievementsAchievedOfCategory(1));
    // Here the type comes first and the category second, the reverse of sortedAchievements. Both
    // are plain numbers, so swapped arguments would compile.
    EXPECT_TRUE(e->hasAchievementsAchievedOfTypeAndCategory(1, 2));
    EXPECT_FALSE(e->hasAchievementsAchievedOfTypeAndCategory(0, 2));
    EXPECT_FALSE(e->hasAchievementsAchievedOfTypeAndCategory(1, 1));

    // Added ones join without a load.
    auto added = event("");
    added->addAchievement(new AchievementDescriptor(1, 1, 9, 1, 1, ""));
    EXPECT_FALSE(added->isLoaded());
    EXPECT_EQ(added->minTargetOfType(1), 9);
}

TEST_F(EventsTest, DatesAreComparedWithTheServerBasedNow) {
    // An event is in the future while now < start, and complete once now >= end. The two are
    // checked independently: at 500 a range of 501 to 499 is both, and an event with start and end
    // at 500 is complete at that very moment.
    struct Case {
        int64_t serverDate;
        int64_t start, end;
        bool future, complete;
    };
    const Case cases[] = {
        {0, 100, 200, true, false},  // no server date: now is 0
        {0, 0, 0, false, true},
        {0, -5, 1, false, false},
        {500, 100, 1000, false, false},
        {500, 500, 500, false, true},
        {500, 501, 499, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.serverDate) + ": " + std::to_string(c.start) + "-" + std::to_string(c.end));
        manager->serverDate = c.serverDate;
        // Taking the server date at the present moment leaves no elapsed time to add, so now
        // equals serverDate exactly.
        manager->serverDateTakenAt = nowValue;
        auto e = event("{}");
        e->startDate = c.start;
        e->endDate = c.end;
        EXPECT_EQ(e->isFuture(), c.future);
        EXPECT_EQ(e->isDateComplete(), c.complete);
    }
}

TEST_F(EventsTest, AnalyticsDictionariesAddDatesAndTheAchievementsValues) {
    auto e = event(R"({"achs":[{"r_c":2,"r_a":3,"c_c":2,"t_c":1,"t":5,"r_n":"coins"}]})");
    // One day plus 3661 seconds, which is 1 h 1 min 1 s, gives 01:01:01 on 2 January 1970 in UTC.
    e->startDate = 86400 + 3661;
    e->endDate = 1700000000;
    // "end_date" and "operation_reward_qty" are set in advance to show who wins: a date already
    // present is kept, while the reward quantity is overwritten with the achievement's 3.
    e->dictionary = {{"operation_id", 7}, {"end_date", "kept"}, {"operation_reward_qty", 99}};
    const eng::ValueMap dated = e->dnaEventDictionaryWithDates();
    EXPECT_EQ(dated.at("start_date").asString(), "1970-01-02 01:01:01");
    EXPECT_EQ(dated.at("end_date").asString(), "kept");
    EXPECT_EQ(dated.at("operation_id").asInt(), 7);
    // With the preset value gone, the date is written from endDate.
    e->dictionary.erase("end_date");
    EXPECT_EQ(e->dnaEventDictionaryWithDates().at("end_date").asString(), "2023-11-14 22:13:20");

    const eng::ValueMap rewards = e->dnaEventOperationRewards(e->achievements()[0]);
    EXPECT_EQ(rewards.at("operation_reward_qty").asInt(), 3);
    EXPECT_EQ(rewards.at("operation_id").asInt(), 7);
    EXPECT_EQ(rewards.at("operation_reward_item").asString(), "cash");
    EXPECT_EQ(rewards.at("operation_reward_category").asString(), "iap");
    EXPECT_EQ(rewards.at("operation_reward_type").asString(), "stars");
    EXPECT_EQ(rewards.at("operation_reward_name").asString(), "coins");
    // The dictionary's remaining two keys, one of them overwritten, plus item, category, type and
    // name. No dates are added on this path.
    EXPECT_EQ(rewards.size(), 6u);
}

TEST_F(EventsTest, ComparatorsOrderByStartAndTarget) {
    std::vector<std::unique_ptr<TestEvent>> events;
    for (int64_t start : {200, 100, 300}) {
        events.push_back(event("{}"));
        events.back()->startDate = start;
    }
    // The raw pointers stay valid because the events vector owns the objects and outlives the
    // list.
    std::vector<Achievable*> list;
    for (auto& e : events) list.push_back(e.get());
    std::sort(list.begin(), list.end(), compareAchievable);
    std::vector<int64_t> starts;
    for (Achievable* e : list) starts.push_back(e->startDate);
    // compareAchievable puts the latest start first, and compareAchievableDesc the earliest.
    EXPECT_EQ(starts, (std::vector<int64_t>{300, 200, 100}));
    std::sort(list.begin(), list.end(), compareAchievableDesc);
    starts.clear();
    for (Achievable* e : list) starts.push_back(e->startDate);
    EXPECT_EQ(starts, (std::vector<int64_t>{100, 200, 300}));
    // std::sort requires a strict order, so comparing an element with itself must answer false.
    EXPECT_FALSE(compareAchievable(list[0], list[0]));

    // Only the third argument, the target, differs, so it alone decides the order: the smaller
    // target comes first.
    AchievementDescriptor small(1, 0, 1, 1, 1, ""), large(1, 0, 2, 1, 1, "");
    EXPECT_TRUE(compareAchievements(&small, &large));
    EXPECT_FALSE(compareAchievements(&large, &small));
    EXPECT_FALSE(compareAchievements(&small, &small));
}

}  // namespace
