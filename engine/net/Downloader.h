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

// Downloads URLs into files. This platform has no network: an http(s) task always ends in the
// error callback; a file:// URL is copied (tests use that). The copy runs on the main thread,
// from the main-thread queue, and both callbacks run there, never inside createDownloadFileTask.
//
// A task keeps its downloader alive until its callback has returned, so the owner may release
// the downloader from inside the callback (or before the task ends: the task still reports).
class Downloader : public Ref {
  public:
    using SuccessCallback = std::function<void(const DownloadTask& task)>;
    using ErrorCallback = std::function<void(const DownloadTask& task, const std::string& errorText)>;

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
