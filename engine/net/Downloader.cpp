/*
 * Queues file downloads and reports each one's outcome through a success or an error callback.
 * Creating a task counts it, retains the downloader and posts a job to the main-thread queue; when
 * the job runs, the request is checked, fetched through the process-wide transport and written to
 * disk. Errors travel back as text, with empty meaning success, so the first step that fails
 * decides what is logged and reported.
 */
#include "engine/net/Downloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/Uri.h"

namespace eng {

namespace {

// Built on first use and returned by reference, so setTransport replaces it in place.
Downloader::Transport& transport() {
    static Downloader::Transport current;
    return current;
}

// Writes the body beside the target and renames it, so a failed write leaves no partial file
// there; answers an error text, empty on success.
std::string writeFile(const std::string& body, const std::string& to) {
    const std::string temporary = to + ".download";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + to + ": " + std::strerror(errno);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Closing flushes buffered bytes, so a full disk may show up only here; the stream is
        // therefore tested after the close.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return "cannot write " + to;
        }
    }
    if (std::rename(temporary.c_str(), to.c_str()) != 0) {
        // Saved before the cleanup, since std::remove may overwrite errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return "cannot write " + to + ": " + reason;
    }
    return {};
}

// Answers an error text, empty on success.
std::string download(const DownloadTask& task) {
    if (task.storagePath.empty()) return "no storage path for " + task.requestURL;
    const Uri uri = Uri::parse(task.requestURL);
    if (!uri.isValid()) return "malformed URL \"" + task.requestURL + "\"";
    if (uri.scheme() != "http" && uri.scheme() != "https")
        return "refused URL \"" + task.requestURL + "\" (only http and https addresses are downloaded)";
    // A copy, so a transport that calls setTransport while it runs doesn't destroy itself.
    const Downloader::Transport fetch = transport();
    if (!fetch) return "no network on this platform: " + task.requestURL + " not downloaded";
    std::string body;
    const std::string error = fetch(task.requestURL, body);
    // Whatever the transport put in `body` before failing is dropped, and the target file stays
    // untouched.
    if (!error.empty()) return error;
    return writeFile(body, task.storagePath);
}

}  // namespace

Downloader::Transport Downloader::setTransport(Transport replacement) {
    Transport previous = std::move(transport());
    transport() = std::move(replacement);
    return previous;
}

Downloader* Downloader::create() {
    return createAutoreleased<Downloader>();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    // The queued job shares ownership, so the caller may drop the returned pointer at once.
    auto task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath});
    ++pending_;
    retain();  // released once the task's callback has returned
    MainThreadQueue::shared().post([this, task] {
        run(*task);
        // May drop the last reference, so nothing after it may touch this object.
        release();
    });
    return task;
}

void Downloader::run(const DownloadTask& task) {
    // Counted down before the callbacks: with two tasks queued, the first one's callback reads a
    // pending count of 1.
    --pending_;
    const std::string error = download(task);
    // Copies: a callback may replace the callbacks or release this downloader.
    if (error.empty()) {
        SuccessCallback success = onFileTaskSuccess;
        if (success) success(task);
        return;
    }
    log("Downloader: %s", error.c_str());
    ErrorCallback failure = onTaskError;
    if (failure) failure(task, error);
}

}  // namespace eng
