#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/Downloader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DownloaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::MainThreadQueue::shared().runPending();
        char pattern[] = "/tmp/eng-net-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        source_ = folder_ + "/source file.json";
        std::ofstream(source_, std::ios::binary) << std::string("{\"levels\":[1,2]}\0tail", 21);
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    void runMainThread() { eng::MainThreadQueue::shared().runPending(); }

    struct Outcome {
        std::vector<std::string> successes;
        std::vector<std::string> errors;
    };
    void watch(eng::Downloader* downloader, Outcome& outcome) {
        downloader->onFileTaskSuccess = [&outcome](const eng::DownloadTask& task) {
            outcome.successes.push_back(task.requestURL + " -> " + task.storagePath);
        };
        downloader->onTaskError = [&outcome](const eng::DownloadTask&, const std::string& error) {
            outcome.errors.push_back(error);
        };
    }

    eng::AutoreleasePool::Scope pool_;
    eng::LogCapture log_;
    std::string folder_;
    std::string source_;
};

TEST_F(DownloaderTest, FileUrlIsCopiedAndReportedOnTheNextMainThreadRun) {
    eng::Downloader* downloader = eng::Downloader::create();
    Outcome outcome;
    watch(downloader, outcome);
    const std::string target = folder_ + "/copy.json";
    const std::string url = "file://" + folder_ + "/source%20file.json";
    auto task = downloader->createDownloadFileTask(url, target, "");
    EXPECT_EQ(task->requestURL, url);
    EXPECT_EQ(task->storagePath, target);
    EXPECT_EQ(task->identifier, "");
    EXPECT_EQ(downloader->pendingTaskCount(), 1u);
    EXPECT_FALSE(exists(target));
    EXPECT_TRUE(outcome.successes.empty());

    runMainThread();
    EXPECT_EQ(outcome.successes, std::vector<std::string>{url + " -> " + target});
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(readAll(target), readAll(source_));
    EXPECT_EQ(readAll(target).size(), 21u);
    EXPECT_EQ(downloader->pendingTaskCount(), 0u);
}

TEST_F(DownloaderTest, FailuresReachTheErrorCallbackAndLeaveNoFile) {
    struct Case {
        std::string url;
        std::string target;
        std::string errorFragment;
    };
    const std::string target = folder_ + "/out.bin";
    const Case cases[] = {
        {"http://example.com/pack.json", target, "no network on this platform"},
        {"https://cdn.example.com/a.png", target, "no network on this platform"},
        {"file://" + folder_ + "/missing.json", target, "cannot read"},
        {"file://" + source_, folder_ + "/no-such-folder/out.bin", "cannot write"},
        {"file://elsewhere/" + source_, target, "another host"},
        {"ftp://example.com/a", target, "unsupported URL"},
        {"http://example.com:99999/", target, "malformed URL"},
        {"file://" + source_, "", "no storage path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        eng::Downloader* downloader = eng::Downloader::create();
        Outcome outcome;
        watch(downloader, outcome);
        downloader->createDownloadFileTask(c.url, c.target);
        EXPECT_TRUE(outcome.errors.empty());
        runMainThread();
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_NE(outcome.errors[0].find(c.errorFragment), std::string::npos) << outcome.errors[0];
        EXPECT_TRUE(outcome.successes.empty());
        if (!c.target.empty()) {
            EXPECT_FALSE(exists(c.target));
            EXPECT_FALSE(exists(c.target + ".download"));
        }
        EXPECT_TRUE(log_.contains("Downloader: " + outcome.errors[0]));
    }
}

// The owner keeps its downloader in a map and drops it from inside the callback.
TEST_F(DownloaderTest, ReleasingTheDownloaderInsideItsCallbackIsSafe) {
    auto alive = std::make_shared<int>(0);
    for (const bool succeed : {true, false}) {
        SCOPED_TRACE(succeed);
        auto* downloader = new eng::Downloader();  // owned by this test, count 1
        bool called = false;
        downloader->onFileTaskSuccess = [&, downloader, keep = alive](const eng::DownloadTask&) {
            called = true;
            downloader->release();
            EXPECT_EQ(*keep, 0);  // the callback's own captures are still valid
        };
        downloader->onTaskError = [&, downloader, keep = alive](const eng::DownloadTask&,
                                                                const std::string&) {
            called = true;
            downloader->release();
            EXPECT_EQ(*keep, 0);
        };
        EXPECT_EQ(alive.use_count(), 3);
        downloader->createDownloadFileTask(succeed ? "file://" + source_ : "http://example.com/x",
                                           folder_ + "/released.json");
        runMainThread();
        EXPECT_TRUE(called);
        // The downloader and both callbacks are gone once the callback returned.
        EXPECT_EQ(alive.use_count(), 1);
    }
}

TEST_F(DownloaderTest, TaskReportsEvenWhenItsOwnerLetGoFirst) {
    Outcome outcome;
    auto* downloader = new eng::Downloader();
    watch(downloader, outcome);
    downloader->createDownloadFileTask("file://" + source_, folder_ + "/a.json");
    downloader->createDownloadFileTask("http://example.com/b", folder_ + "/b.json");
    downloader->release();
    runMainThread();
    EXPECT_EQ(outcome.successes.size(), 1u);
    EXPECT_EQ(outcome.errors.size(), 1u);
}

}  // namespace
