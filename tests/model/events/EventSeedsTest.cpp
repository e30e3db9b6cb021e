/*
 * Runs each file in EVENT_SEEDS_DIR through eventinput::readAll twice and expects the same result,
 * then checks one seed, operation.json, value by value. The two are complementary: the first test
 * shows that reading is repeatable and leaves no pending work or files, the second that the values
 * which come out are the expected ones.
 */
#include "EventFixture.h"
#include "EventReadersInput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The fuzz target's seeds, through the same reading as the fuzzer: each must run clean under the
// sanitizers and read the same way twice.
class EventSeedsTest : public EventFixture {};

TEST_F(EventSeedsTest, EverySeedReadsCleanly) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(EVENT_SEEDS_DIR)) seeds.push_back(entry.path());
    // A directory iterator gives no fixed order, so sorting keeps the runs comparable.
    std::sort(seeds.begin(), seeds.end());
    // An empty folder would otherwise pass, since the loop would check nothing.
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        std::ifstream in(seed, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const size_t first = eventinput::readAll(text.str(), *resources);
        EXPECT_EQ(eventinput::readAll(text.str(), *resources), first);
    }
    // Reading downloads nothing.
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(resources->folder()));
}

TEST_F(EventSeedsTest, TheOperationSeedReadsAsWritten) {
    std::ifstream in(std::string(EVENT_SEEDS_DIR) + "/operation.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto e = event(text.str());
    setLanguage("de");
    ASSERT_NE(e->getLocalizationForLocale(), nullptr);
    EXPECT_EQ(e->getLocalizationForLocale()->title, "Cup 2");
    EXPECT_EQ(e->localizations().size(), 4u);
    EXPECT_EQ(e->achievements().size(), 4u);
    EXPECT_EQ(e->getPictureResourcePath(), resources->folder() + "em-op-p-splash.png");
    EXPECT_EQ(e->getBannerResourcePath(), resources->folder() + "em-op-b-banner.png");
    // Any field read as absent would have left a line here.
    EXPECT_TRUE(logs->lines().empty());
}

}  // namespace
