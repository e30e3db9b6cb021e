// The operation screens as a player meets them: the result screens' fixture on a 1080 x 1920
// screen (factor 3.375), an event manager of the test's own over the progress database, whose
// operations are JSON records stored in Operations_v3 and read back by the event manager, a server
// date set by hand, and pictures and string tables of the test's own (found before any of the
// game's). Level operations play original levels of the level runner's golden set.
#pragma once

#include "engine/base/MainThreadQueue.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/events/AchievementDescriptor.h"
#include "model/events/EventManager.h"
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "services/remote/RemoteResourcesManager.h"
#include "tests/app/screens/ScreensFixture.h"
#include "ui/views/BackgroundColorView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace operations_test {

using screens_test::bridgeCall;
using screens_test::Calls;

// The fixture's "now" as a server date, and a day.
constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kDay = 86400;

class Operations : public screens_test::Screens {
  protected:
    Operations() : Screens(1080, 1920) {}

    void SetUp() override {
        Screens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(tempPath("i18n/general"));
        std::ofstream(tempPath("i18n/general/en.json"))
            << R"({"general.error.generic.network": "The network did not answer"})";
        writeStrings(R"({
            "operation.title": "Operations", "operation.none": "No past operation",
            "operation.current.none": "No operation right now", "operation.continue": "Continue",
            "operation.replay": "Replay", "level.play": "Play", "operation.leaderboard.me": "Me",
            "operation.reward.category.bonus": "Bonus", "operation.reward.category.free": "Free",
            "reward.claim": "Claim", "operation.tutorial": "Play the operation",
            "timer.future": "Starts in", "timer.progress": "Ends in", "timer.day": "D", "timer.hour": "H",
            "tutorial.ok": "OK"})");
        writeFixturePictures();
        resources = std::make_unique<RemoteResourcesManager>(tempPath("remote-resources/"));
        events = std::make_unique<EventManager>();
        events->resources = resources.get();
        EventManager::setSharedInstance(events.get());
        for (const char* sound : {"Poum-1.ogg", "Poum-2.ogg", "Poum-3.ogg", "win-star.ogg", "win-nostar.ogg", "open.ogg", "close.ogg", "next.ogg"})
            audio->addSound(sound, 0.2f);
    }
    void TearDown() override {
        eng::MainThreadQueue::shared().runPending();
        Screens::TearDown();
        EventManager::setSharedInstance(nullptr);
        events.reset();
        resources.reset();
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Solid or patterned stand-ins for the pictures the screens name, so that each shows apart.
    void writeFixturePictures() {
        using eng::Color4B;
        auto solid = [&](const std::string& name, int w, int h, Color4B colour) {
            std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
            ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(name), w, h, colour)) << name;
        };
        // The picture of an operation without one of its own: a sky over a red band.
        for (const char* name : {"operation_default.png", "classic_mode_operation.png"}) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 200, 100, [](int, int y) {
                return y < 70 ? Color4B(70, 120, 200, 255) : Color4B(190, 50, 40, 255);
            }));
        }
        ASSERT_TRUE(eng::testkit::writePng(tempPath("hitlist_menu.png"), 300, 100, [](int x, int) {
            return x < 150 ? Color4B(40, 40, 90, 255) : Color4B(90, 40, 40, 255);
        }));
        solid("bonus_reward.png", 64, 64, {220, 170, 30, 255});
        solid("normal_reward.png", 64, 64, {60, 170, 80, 255});
        solid("Shop/shop_coin_pile.png", 64, 64, {240, 200, 40, 255});
        solid("Shop/shop_coins.png", 64, 64, {200, 160, 30, 255});
        solid("Shop/shop_tickets.png", 64, 64, {200, 60, 160, 255});
        solid("Shop/shop_ticket.png", 64, 64, {160, 40, 120, 255});
        solid("PowerUps/golden_gun_2.png", 64, 64, {250, 210, 90, 255});
        solid("PowerUps/reload.png", 64, 64, {90, 200, 250, 255});
        solid("PowerUps/rocket_launcher.png", 64, 64, {120, 120, 120, 255});
        solid("PowerUps/super_grenade.png", 64, 64, {60, 120, 40, 255});
        std::filesystem::create_directories(tempPath("VIP"));
        ASSERT_TRUE(eng::testkit::writePng(tempPath("VIP/vip_ray.png"), 128, 32, [](int x, int y) {
            // A wedge widening to the right.
            const float half = 2.0f + 14.0f * static_cast<float>(x) / 128.0f;
            return std::abs(static_cast<float>(y) - 15.5f) < half ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        }));
        for (const char* icon : {"IconViewTypeList.png", "IconViewTypeCrown.png", "IconViewTypeRefresh.png"}) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(icon), 32, 32, [](int x, int y) {
                return (y / 6) % 2 == 0 && x > 3 && x < 28 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
            }));
        }
    }

    // A level pack of `count` original levels of the runner's golden set, in turn.
    static std::string levelPack(int count) {
        const char* source = std::getenv("GAME_SOURCE_DIR");
        const std::string folder = std::string(source ? source : ".") + "/tests/play/levels/";
        const char* names[] = {"running_example.json", "cut_square.json", "rope_and_fall.json"};
        std::string text = R"({"cs":[)";
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += ",";
            text += R"({"tr":1,"j":)" + readFile(folder + names[i % 3]) + "}";
        }
        return text + "]}";
    }

    // The JSON record of an operation: its keys (the text inside the braces, may be empty), an
    // English title and description, and its achievements (a JSON array's inside).
    static std::string record(const std::string& keys, const std::string& title, const std::string& description,
                              const std::string& achievements = "") {
        std::string text = "{" + keys;
        if (!keys.empty()) text += ",";
        text += R"("locs":[{"l":"en","t":")" + title + R"(","d":")" + description + R"("}])";
        if (!achievements.empty()) text += R"(,"achs":[)" + achievements + "]";
        return text + "}";
    }
    static std::string rankReward(int rank, int rewardType, int amount, const std::string& name = "x",
                                  int category = 1) {
        return R"({"r_c":)" + std::to_string(rewardType) + R"(,"r_n":")" + name + R"(","r_a":)" +
               std::to_string(amount) + R"(,"c_c":)" + std::to_string(category) + R"(,"t_c":0,"t":)" +
               std::to_string(rank) + "}";
    }

    // Stores an operation's row (its JSON record, dates and reference id) and, with `stored`, its
    // run state; answers the row id.
    int32_t store(const std::string& json, int64_t start, int64_t end, int32_t referenceId,
                  const std::function<void(OperationDescriptor&)>& runState = nullptr) {
        OperationDescriptor op;
        op.json = json;
        op.startDate = start;
        op.endDate = end;
        op.referenceId = referenceId;
        EXPECT_TRUE(events->persistOperation(&op));
        if (runState) {
            runState(op);
            EXPECT_TRUE(events->persistOperationProgression(&op));
        }
        return op.id;
    }
    // Opponents of the operation's row.
    void storeOpponent(int32_t operationId, const std::string& name, int score) {
        OperationDescriptor owner;
        owner.id = operationId;
        OpponentDescriptor opponent;
        opponent.operation = &owner;
        opponent.userId = name;
        opponent.displayName = name;
        opponent.score = score;
        EXPECT_TRUE(events->persistOpponent(&opponent));
        EXPECT_TRUE(events->persistOpponentProgression(&opponent));
    }
    // The event manager reads the stored rows, as at a launch; the levels of level operations come
    // from their content (a pack of `levels` levels), which counts as downloaded.
    void load(int levels = 5) {
        EventManager::setSharedInstance(nullptr);
        events = std::make_unique<EventManager>();
        events->resources = resources.get();
        EventManager::setSharedInstance(events.get());
        events->loadDescriptors();
        for (OperationDescriptor* op : events->operations)
            if (op->type() == 0) op->readLevels(levelPack(levels), "operation content");
    }
    OperationDescriptor* byReference(int32_t referenceId) const { return events->operationForReferenceId(referenceId); }
    // The row's stored values as the next launch reads them.
    int storedInt(int32_t id, const std::string& column) {
        return manager->database->intForQuery("SELECT " + column + " FROM Operations_v3 WHERE id = " +
                                               std::to_string(id));
    }
    void serverDate(int64_t date = kNow) { setServerDate(date); }

    static bool colorNear(const eng::Color4F& a, const eng::Color4F& b) {
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
               std::fabs(a.a - b.a) < 0.01f;
    }
    // Every label under the node (the node included), depth first.
    static void labelsUnder(const eng::Node* node, std::vector<const eng::Label*>& found) {
        if (auto* label = dynamic_cast<const eng::Label*>(node)) found.push_back(label);
        for (const eng::Node* child : node->children()) labelsUnder(child, found);
    }
    static std::vector<std::string> textsUnder(const eng::Node* node) {
        std::vector<const eng::Label*> labels;
        labelsUnder(node, labels);
        std::vector<std::string> texts;
        for (const eng::Label* label : labels) texts.push_back(label->string());
        return texts;
    }
    static bool hasText(const eng::Node* node, const std::string& text) {
        for (const std::string& t : textsUnder(node))
            if (t == text) return true;
        return false;
    }
    float pt(float v) const { return v * 3.375f; }

    std::unique_ptr<RemoteResourcesManager> resources;
    std::unique_ptr<EventManager> events;
};

}  // namespace operations_test
