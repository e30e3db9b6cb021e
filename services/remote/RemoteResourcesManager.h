#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {
class Downloader;
struct DownloadTask;
}  // namespace eng

// Files named by the game's event data (pictures, banners, level content), downloaded by URL into
// one folder of the writable area ("remote-resources/"), and answers about them: whether a file
// is there, where it is, whether its download runs.
//
// A resource's name is its file name in the folder. Names come from outside data, so a name is
// used only when it is a plain file name: an empty name, "." or "..", or one holding "/", "\" or
// a zero byte is refused (one log line; a download request calls back a failure). Nothing is
// ever read, written or removed outside the folder.
//
// Downloads end on the main thread (the engine's downloader reports through the main-thread
// queue), never inside `downloadResource`. Main thread only; no locks.
class RemoteResourcesManager {
  public:
    // (resource name, success, full path, error text): on success the full path and an empty
    // error; on failure an empty path and the reason.
    using Callback = std::function<void(const std::string& name, bool success, const std::string& path,
                                        const std::string& error)>;

    // The process-lifetime manager on the writable folder's "remote-resources/", made on first use.
    static RemoteResourcesManager* sharedInstance();

    // A manager on `folder` (absolute, ending with "/"), created when missing; a failure to create
    // it is not reported here (downloads into it then fail).
    explicit RemoteResourcesManager(std::string folder);
    // Downloads still running end without calling back.
    ~RemoteResourcesManager();
    RemoteResourcesManager(const RemoteResourcesManager&) = delete;
    RemoteResourcesManager& operator=(const RemoteResourcesManager&) = delete;

    const std::string& folder() const { return folder_; }

    // A plain file name: not empty, not "." or "..", no "/", "\" or zero byte.
    static bool isPlainFileName(const std::string& name);

    // Whether a file of that name is in the folder (false for a refused name).
    bool hasResource(const std::string& name) const;
    // The folder followed by the name, whether or not the file exists; empty (and one log line)
    // for a refused name.
    std::string getResourcePath(const std::string& name) const;
    // Whether a download of that name runs; true also inside its completion callback.
    bool isDownloadingResource(const std::string& name) const;
    // Removes the file when it exists (a refused name: one log line, nothing removed).
    void deleteResource(const std::string& name);
    // Downloads `url` into the folder under `name` and calls back once it has ended:
    // - a file of that name is already there: nothing happens and nothing calls back;
    // - a download of that name runs: nothing starts and this callback is never called;
    // - a refused name: one log line and a failed callback at once;
    // - a failed download calls back the downloader's error, then removes any file of that name.
    // The callback runs before the download's entries are removed. It may be empty.
    void downloadResource(const std::string& name, const std::string& url, const Callback& callback);
    // Forgets the download of that name (missing entries are skipped).
    void removeFromDownloads(const std::string& name);

  private:
    // False, with one log line naming `action`, for a name that is not a plain file name.
    static bool acceptName(const std::string& name, const char* action);

    std::string folder_;
    // Both hold the same names, from the start of a download to its end.
    std::map<std::string, eng::RefPtr<eng::Downloader>> downloaders_;
    std::map<std::string, std::shared_ptr<const eng::DownloadTask>> tasks_;
};
