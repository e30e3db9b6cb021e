#include "services/remote/RemoteResourcesManager.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/testkit/ScopedWeb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One callback as it was received. The last field is sampled inside the callback, because the
// manager's answer changes once the callback has returned.
struct Call {
    std::string name;
    bool success;
    std::string path;
    std::string error;
    bool downloadingDuring;
};

// A manager on a folder of the test's own, with sources served at web addresses of a stand-in network.
class RemoteResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The queue is shared by the whole process, so work left over from an earlier test would
        // otherwise run in the middle of this one.
        eng::MainThreadQueue::shared().runPending();
        std::string pattern = (fs::temp_directory_path() / "remote-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in the string's own buffer, so pattern
        // holds the real folder afterwards and the result is needed only to detect failure.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The trailing slash is needed because paths below the root are built by plain
        // concatenation.
        root = pattern + "/";
        fs::create_directories(root + "sources");
        // This folder does not exist yet; the manager has to create it.
        manager = std::make_unique<RemoteResourcesManager>(root + "remote-resources/");
    }
    void TearDown() override {
        // Leftover work runs while the manager still exists, since recorders ask it a question;
        // only then do the manager and its files go.
        eng::MainThreadQueue::shared().runPending();
        manager.reset();
        fs::remove_all(root);
    }

    // A served source; answers its address.
    std::string source(const std::string& name, const std::string& content) {
        return web.serve("https://cdn.example.com/sources/" + name, content);
    }
    // A file that cannot be opened reads as an empty string, so the tests compare against contents
    // that are not empty.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Names in a folder below the root, sorted.
    std::vector<std::string> list(const std::string& folder) const {
        std::vector<std::string> names;
        // The iterator throws if the folder is missing, so an empty list also proves that the
        // folder exists. Its order is unspecified, hence the sort below.
        for (const auto& entry : fs::directory_iterator(root + folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A callback that records each call, and whether the name was still downloading during it.
    RemoteResourcesManager::Callback recorder(std::vector<Call>& calls) {
        // The vector is held by reference and the manager is reached through the fixture when the
        // call comes, so both must still exist at whichever pump delivers it.
        return [this, &calls](const std::string& name, bool success, const std::string& path,
                              const std::string& error) {
            calls.push_back({name, success, path, error, manager->isDownloadingResource(name)});
        };
    }
    void runMainThread() { eng::MainThreadQueue::shared().runPending(); }

    // Members are destroyed in reverse order, so the pool, declared first, outlives the log
    // capture, the web and the manager.
    eng::AutoreleasePool::Scope pool;
    eng::LogCapture logs;
    eng::testkit::ScopedWeb web;
    std::string root;
    std::unique_ptr<RemoteResourcesManager> manager;
};

TEST_F(RemoteResourcesTest, MakesItsFolderAndGivesPathsOfNamesNeverDownloaded) {
    EXPECT_TRUE(fs::is_directory(root + "remote-resources"));
    EXPECT_EQ(manager->folder(), root + "remote-resources/");
    // The path is worked out from the name alone and says nothing about whether the file exists,
    // as the next check shows.
    EXPECT_EQ(manager->getResourcePath("em-op-p-splash.png"), root + "remote-resources/em-op-p-splash.png");
    EXPECT_FALSE(manager->hasResource("em-op-p-splash.png"));
    EXPECT_FALSE(manager->isDownloadingResource("em-op-p-splash.png"));
}

TEST_F(RemoteResourcesTest, DownloadsIntoTheFolderAndCallsBackOnTheMainThread) {
    std::vector<Call> calls;
    manager->downloadResource("pic.png", source("a.png", "picture bytes"), recorder(calls));
    // Nothing reports inside the request.
    EXPECT_TRUE(calls.empty());
    // Downloading and present are opposites here, and both answers flip once the queue has run.
    EXPECT_TRUE(manager->isDownloadingResource("pic.png"));
    EXPECT_FALSE(manager->hasResource("pic.png"));

    runMainThread();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "pic.png");
    EXPECT_TRUE(calls[0].success);
    EXPECT_EQ(calls[0].path, root + "remote-resources/pic.png");
    EXPECT_EQ(calls[0].error, "");
    // The entries go only after the callback.
    EXPECT_TRUE(calls[0].downloadingDuring);
    EXPECT_FALSE(manager->isDownloadingResource("pic.png"));
    EXPECT_TRUE(manager->hasResource("pic.png"));
    EXPECT_EQ(read(root + "remote-resources/pic.png"), "picture bytes");

    // The empty listing shows that the file itself is gone, and also that the download left no
    // partial file under another name.
    manager->deleteResource("pic.png");
    EXPECT_FALSE(manager->hasResource("pic.png"));
    EXPECT_TRUE(list("remote-resources").empty());
}

// A caller that waits for the callback would wait forever in this case, so it has to check
// hasResource first.
TEST_F(RemoteResourcesTest, APresentFileNeitherDownloadsNorCallsBack) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the manager looks for it.
    std::ofstream(root + "remote-resources/pic.png") << "kept";
    std::vector<Call> calls;
    manager->downloadResource("pic.png", source("a.png", "new bytes"), recorder(calls));
    EXPECT_FALSE(manager->isDownloadingResource("pic.png"));
    runMainThread();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(read(root + "remote-resources/pic.png"), "kept");
}

// Requests are matched by name, not by address: the two addresses differ, yet the second request
// is dropped rather than queued.
TEST_F(RemoteResourcesTest, ASecondRequestWhileTheFirstRunsStartsNothingAndIsNeverCalledBack) {
    std::vector<Call> first, second;
    manager->downloadResource("pic.png", source("a.png", "first"), recorder(first));
    manager->downloadResource("pic.png", source("b.png", "second"), recorder(second));
    runMainThread();
    // The second pump gives a late report from the dropped request a chance to show up.
    runMainThread();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].success);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(read(root + "remote-resources/pic.png"), "first");
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 0u);
}

TEST_F(RemoteResourcesTest, AFailedDownloadReportsTheErrorAndLeavesNothing) {
    struct Case {
        const char* what;
        std::string url;
        std::string error;
    };
    // A local file outside the folder, which an event's address must not copy in.
    std::ofstream(root + "sources/secret.txt") << "not for downloading";
    const std::vector<Case> cases = {
        {"not served", "https://cdn.example.com/events/pic.png", "not found: https://cdn.example.com/events/pic.png"},
        {"file address", "file://" + root + "sources/secret.txt",
         "refused URL \"file://" + root + "sources/secret.txt\" (only http and https addresses are downloaded)"},
        {"ftp address", "ftp://cdn.example.com/pic.png",
         "refused URL \"ftp://cdn.example.com/pic.png\" (only http and https addresses are downloaded)"},
    };
    // Each case reuses the same name, so it also proves that the previous failure cleaned up: a
    // leftover entry would make the next request start nothing, and calls would stay empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        std::vector<Call> calls;
        manager->downloadResource("pic.png", c.url, recorder(calls));
        runMainThread();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "pic.png");
        EXPECT_FALSE(calls[0].success);
        EXPECT_EQ(calls[0].path, "");
        EXPECT_EQ(calls[0].error, c.error);
        // Comparing the whole list demands exactly one log line, with the same text that the
        // callback received.
        EXPECT_EQ(logs.lines(), std::vector<std::string>{"Downloader: " + c.error});
        EXPECT_TRUE(calls[0].downloadingDuring);
        EXPECT_FALSE(manager->hasResource("pic.png"));
        EXPECT_FALSE(manager->isDownloadingResource("pic.png"));
        EXPECT_TRUE(list("remote-resources").empty());
    }
    // Only the web address reached the transport.
    EXPECT_EQ(web.requests(), std::vector<std::string>{"https://cdn.example.com/events/pic.png"});
}

TEST_F(RemoteResourcesTest, TheDownloaderIsDroppedInsideItsOwnCallback) {
    // Once the autorelease pool has let go, the manager's map holds the only reference besides the
    // running task; the callbacks drop it. Under the sanitizers a release too early is a report.
    std::vector<Call> good, bad;
    manager->downloadResource("good.png", source("a.png", "bytes"), recorder(good));
    // Nothing is served at this address, so the failure path drops its downloader too, not just
    // the success path.
    manager->downloadResource("bad.png", "https://cdn.example.com/bad.png", recorder(bad));
    // The drain has to come after both requests and before the pump; otherwise the pool's
    // references would keep the downloaders alive through their callbacks.
    pool.pool().drain();
    runMainThread();
    ASSERT_EQ(good.size(), 1u);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_TRUE(good[0].success);
    EXPECT_FALSE(bad[0].success);
    EXPECT_FALSE(manager->isDownloadingResource("good.png"));
    EXPECT_FALSE(manager->isDownloadingResource("bad.png"));
    // A new download of the same name starts afresh.
    std::vector<Call> again;
    manager->downloadResource("bad.png", source("b.png", "now"), recorder(again));
    pool.pool().drain();
    runMainThread();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].success);
    EXPECT_EQ(read(root + "remote-resources/bad.png"), "now");
}

TEST_F(RemoteResourcesTest, ACallbackMayAskAgainForItsOwnName) {
    // During the callback the name still downloads, so asking again starts nothing.
    int inner = 0;
    std::vector<Call> calls;
    auto record = recorder(calls);
    const std::string url = source("a.png", "bytes");
    manager->downloadResource("pic.png", url, [&](const std::string& name, bool success, const std::string& path,
                                                  const std::string& error) {
        record(name, success, path, error);
        manager->downloadResource("pic.png", url, [&](const std::string&, bool, const std::string&,
                                                      const std::string&) { ++inner; });
    });
    runMainThread();
    // A download wrongly started inside the callback would report in this pump and raise inner to
    // 1.
    runMainThread();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(manager->isDownloadingResource("pic.png"));
}

TEST_F(RemoteResourcesTest, NamesThatAreNotPlainFileNamesAreRefused) {
    // A file beside the folder that a climbing name would reach.
    std::ofstream(root + "outside") << "must stay";
    const std::string url = source("a.png", "bytes");
    // The explicit length of 3 keeps the zero byte in the name; without it the string would end
    // there and become "a", which is a plain file name.
    const std::vector<std::string> names = {
        "", ".", "..", "a/b", "a\\b", std::string("a\0b", 3), "../outside", "/tmp/x",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("name \"" + name + "\" of " + std::to_string(name.size()) + " bytes");
        logs.clear();
        std::vector<Call> calls;
        manager->downloadResource(name, url, recorder(calls));
        // This is checked before any pump: a refusal calls back before downloadResource returns,
        // so a caller's state must be ready by then.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].success);
        EXPECT_EQ(calls[0].path, "");
        EXPECT_EQ(calls[0].error, "not a plain file name");
        EXPECT_EQ(logs.count("RemoteResourcesManager: refused to download"), 1u);
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_FALSE(manager->isDownloadingResource(name));
        EXPECT_FALSE(manager->hasResource(name));
        // A refused name has an empty path, which callers must check for before using it.
        EXPECT_EQ(manager->getResourcePath(name), "");
        // Joined to the folder, "../outside" would reach the file written above; the check after
        // the loop shows that deleting by that name leaves it alone.
        manager->deleteResource(name);
        runMainThread();
        EXPECT_EQ(calls.size(), 1u);
    }
    EXPECT_TRUE(list("remote-resources").empty());
    EXPECT_EQ(read(root + "outside"), "must stay");
    // A refused name cannot break its log line.
    logs.clear();
    // The slash gets the name refused, and its newline and zero byte must appear in the log as
    // \x0a and \x00. The null callback shows that a refusal does not need one.
    manager->downloadResource(std::string("a/\nb\0c", 6), url, nullptr);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("\"a/\\x0ab\\x00c\""), std::string::npos) << logs.lines()[0];
    // A refused name never reaches the network.
    EXPECT_TRUE(web.requests().empty());
}

TEST_F(RemoteResourcesTest, AnEscapedSlashIsPartOfAPlainFileName) {
    // Escapes stay as written, so "..%2Fx" names a file in the folder.
    std::vector<Call> calls;
    manager->downloadResource("..%2Fx", source("a.png", "bytes"), recorder(calls));
    runMainThread();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].success);
    EXPECT_EQ(calls[0].path, root + "remote-resources/..%2Fx");
    EXPECT_EQ(list("remote-resources"), std::vector<std::string>{"..%2Fx"});
    // Listing the root shows that nothing was written one level up, as would happen if %2F were
    // decoded to a slash.
    EXPECT_EQ(list(""), (std::vector<std::string>{"remote-resources", "sources"}));
}

TEST_F(RemoteResourcesTest, ADownloadStillRunningWhenItsManagerGoesEndsWithoutCallingBack) {
    std::vector<Call> calls;
    manager->downloadResource("pic.png", source("a.png", "bytes"), recorder(calls));
    // The manager goes while its download is still pending, so the work run by the next pump has
    // to manage without it.
    manager.reset();
    runMainThread();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
