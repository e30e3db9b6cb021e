#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

// One download-to-file request; handed back to the callbacks as it was created.
struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

// Downloads URLs into files. Only web addresses (http and https) are fetched: an address of any
// other scheme (file, ftp, ...) fails with one line, so outside data cannot copy a local file into
// the game's folders. The fetch goes through the process's transport; this platform has no
// network, so the default one fails every fetch. A task runs on the main thread, from the
// main-thread queue, and both callbacks run there, never inside createDownloadFileTask.
//
// A task keeps its downloader alive until its callback has returned, so the owner may release
// the downloader from inside the callback (or before the task ends: the task still reports).
class Downloader : public Ref {
  public:
    using SuccessCallback = std::function<void(const DownloadTask& task)>;
    using ErrorCallback = std::function<void(const DownloadTask& task, const std::string& errorText)>;
    // Fetches one web address: fills `body` and answers an empty text, or answers the error.
    using Transport = std::function<std::string(const std::string& url, std::string& body)>;

    // Replaces the process's transport (an empty one restores "no network") and answers the one it
    // replaced. Tests install a transport of their own here.
    static Transport setTransport(Transport transport);

    // A downloader with default settings, autoreleased.
    static Downloader* create();
    bool init() { return true; }

    SuccessCallback onFileTaskSuccess;
    ErrorCallback onTaskError;

    // Starts a task that writes the body at `url` to `storagePath`; the file appears whole or not
    // at all.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");
    // Tasks created and not yet reported.
    size_t pendingTaskCount() const { return pending_; }

  private:
    void run(const DownloadTask& task);

    size_t pending_ = 0;
};

}  // namespace eng
