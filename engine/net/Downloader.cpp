#include "engine/net/Downloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/Uri.h"

namespace eng {

namespace {

// Copies a local file; answers an error text, empty on success.
std::string copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return "cannot read " + from + ": " + std::strerror(errno);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot read " + from;
    // Written beside the target and renamed, so a failed copy leaves no partial file there.
    const std::string temporary = to + ".download";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + to + ": " + std::strerror(errno);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return "cannot write " + to;
        }
    }
    if (std::rename(temporary.c_str(), to.c_str()) != 0) {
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
    if (uri.scheme() == "http" || uri.scheme() == "https")
        return "no network on this platform: " + task.requestURL + " not downloaded";
    if (uri.scheme() == "file") {
        if (!uri.host().empty() && uri.host() != "localhost")
            return "file URL on another host: " + task.requestURL;
        const std::string path = Uri::percentDecode(uri.path());
        if (path.empty()) return "file URL without a path: " + task.requestURL;
        return copyFile(path, task.storagePath);
    }
    return "unsupported URL \"" + task.requestURL + "\"";
}

}  // namespace

Downloader* Downloader::create() {
    return createAutoreleased<Downloader>();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath});
    ++pending_;
    retain();  // released once the task's callback has returned
    MainThreadQueue::shared().post([this, task] {
        run(*task);
        release();
    });
    return task;
}

void Downloader::run(const DownloadTask& task) {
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
