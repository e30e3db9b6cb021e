#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/Downloader.h"
#include "engine/testkit/ScopedWeb.h"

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
        std::ofstream(source_, std::ios::binary) << body_;
        web_.serve(url_, body_);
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
    eng::testkit::ScopedWeb web_;
    const std::string body_ = std::string("{\"levels\":[1,2]}\0tail", 21);
    const std::string url_ = "https://cdn.example.com/packs/source%20file.json";
    std::string folder_;
    std::string source_;
};

TEST_F(DownloaderTest, WebAddressIsFetchedThroughTheTransportAndReportedOnTheNextMainThreadRun) {
    eng::Downloader* downloader = eng::Downloader::create();
    Outcome outcome;
    watch(downloader, outcome);
    const std::string target = folder_ + "/copy.json";
    const std::string url = url_;
    auto task = downloader->createDownloadFileTask(url, target, "");
    EXPECT_EQ(task->requestURL, url);
    EXPECT_EQ(task->storagePath, target);
    EXPECT_EQ(task->identifier, "");
    EXPECT_EQ(downloader->pendingTaskCount(), 1u);
    EXPECT_FALSE(exists(target));
    EXPECT_TRUE(outcome.successes.empty());
    EXPECT_TRUE(web_.requests().empty());

    runMainThread();
    EXPECT_EQ(web_.requests(), std::vector<std::string>{url});
    EXPECT_EQ(outcome.successes, std::vector<std::string>{url + " -> " + target});
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(readAll(target), body_);
    EXPECT_EQ(downloader->pendingTaskCount(), 0u);
}

TEST_F(DownloaderTest, FailuresReachTheErrorCallbackAndLeaveNoFile) {
    struct Case {
        std::string url;
        std::string target;
        std::string errorFragment;
    };
    const std::string target = folder_ + "/out.bin";
    const std::string fileUrl = "file://" + folder_ + "/source%20file.json";
    const Case cases[] = {
        {"http://example.com/missing.json", target, "not found: http://example.com/missing.json"},
        {url_, folder_ + "/no-such-folder/out.bin", "cannot write"},
        {"http://example.com:99999/", target, "malformed URL"},
        {url_, "", "no storage path"},
        // Only web addresses are fetched: a local file must not be copied into the game's folders.
        {fileUrl, target, "refused URL \"" + fileUrl + "\" (only http and https"},
        {"FILE://localhost" + folder_ + "/source%20file.json", target, "refused URL"},
        {"ftp://example.com/a", target, "refused URL \"ftp://example.com/a\" (only http and https"},
        {"data:text/plain,levels", target, "refused URL"},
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
    // Refused schemes never reach the transport.
    for (const std::string& asked : web_.requests()) EXPECT_EQ(asked.rfind("http", 0), 0u) << asked;
}

TEST_F(DownloaderTest, WithoutATransportEveryWebAddressFails) {
    const eng::Downloader::Transport installed = eng::Downloader::setTransport(nullptr);
    for (const char* url : {"http://example.com/pack.json", "https://cdn.example.com/a.png"}) {
        SCOPED_TRACE(url);
        eng::Downloader* downloader = eng::Downloader::create();
        Outcome outcome;
        watch(downloader, outcome);
        downloader->createDownloadFileTask(url, folder_ + "/out.bin");
        runMainThread();
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_NE(outcome.errors[0].find("no network on this platform"), std::string::npos) << outcome.errors[0];
        EXPECT_FALSE(exists(folder_ + "/out.bin"));
    }
    eng::Downloader::setTransport(installed);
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
        downloader->createDownloadFileTask(succeed ? url_ : "http://example.com/x",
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
    downloader->createDownloadFileTask(url_, folder_ + "/a.json");
    downloader->createDownloadFileTask("http://example.com/b", folder_ + "/b.json");
    downloader->release();
    runMainThread();
    EXPECT_EQ(outcome.successes.size(), 1u);
    EXPECT_EQ(outcome.errors.size(), 1u);
}

}  // namespace
