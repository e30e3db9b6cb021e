/*
 * Downloads named files into one folder and answers where they are. A download passes the name
 * check, then the checks for an existing file and a running download, and is entered in the two
 * maps before its task starts. The downloader's success or error callback later tells the caller
 * and clears both entries.
 */
#include "services/remote/RemoteResourcesManager.h"

#include "engine/base/Log.h"
#include "engine/net/Downloader.h"
#include "engine/platform/Files.h"

#include <cstdio>
#include <utility>

namespace {

// The name as one log line can show it: control bytes (a zero byte, a line end) as \xNN.
std::string printable(const std::string& name) {
    std::string shown;
    // The byte must be unsigned: with a signed `char`, UTF-8 bytes from 0x80 up would be negative,
    // fall below 0x20 and be escaped.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            // Room for the backslash, the x, two hex digits and the ending zero: a line feed
            // becomes \x0a.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

}  // namespace

RemoteResourcesManager* RemoteResourcesManager::sharedInstance() {
    static auto* instance = new RemoteResourcesManager(eng::Files::shared().writablePath() + "remote-resources/");
    return instance;
}

RemoteResourcesManager::RemoteResourcesManager(std::string folder) : folder_(std::move(folder)) {
    // Paths are made by plain joining, so without the slash "pics" and "a.png" would give
    // "picsa.png" beside the folder.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    eng::Files::shared().createFolder(folder_);
}

RemoteResourcesManager::~RemoteResourcesManager() {
    // Both callbacks capture `this`, and a downloader may outlive the map's reference to it, so
    // they are cut before the manager goes.
    for (auto& [name, downloader] : downloaders_) {
        downloader->onFileTaskSuccess = nullptr;
        downloader->onTaskError = nullptr;
    }
}

bool RemoteResourcesManager::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is needed: built from the bare literal, the set would end before its zero byte
    // and such names would pass.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool RemoteResourcesManager::acceptName(const std::string& name, const char* action) {
    if (isPlainFileName(name)) return true;
    eng::log("RemoteResourcesManager: refused to %s \"%s\" (not a plain file name)", action,
             printable(name).c_str());
    return false;
}

bool RemoteResourcesManager::hasResource(const std::string& name) const {
    return isPlainFileName(name) && eng::Files::shared().fileExists(folder_ + name);
}

std::string RemoteResourcesManager::getResourcePath(const std::string& name) const {
    if (!acceptName(name, "give a path for")) return std::string();
    return folder_ + name;
}

bool RemoteResourcesManager::isDownloadingResource(const std::string& name) const {
    return downloaders_.count(name) > 0;
}

void RemoteResourcesManager::deleteResource(const std::string& name) {
    if (!acceptName(name, "delete")) return;
    if (hasResource(name)) eng::Files::shared().removeFile(folder_ + name);
}

void RemoteResourcesManager::downloadResource(const std::string& name, const std::string& url,
                                              const Callback& callback) {
    if (!acceptName(name, "download")) {
        if (callback) callback(name, false, std::string(), "not a plain file name");
        return;
    }
    if (hasResource(name)) return;
    if (isDownloadingResource(name)) return;

    eng::Downloader* downloader = eng::Downloader::create();
    downloaders_[name] = downloader;
    const std::string path = folder_ + name;
    // The downloader keeps itself alive until its callback has returned, so dropping it from the
    // map inside the callback is safe.
    downloader->onFileTaskSuccess = [this, name, path, callback](const eng::DownloadTask&) {
        if (callback) callback(name, true, path, std::string());
        removeFromDownloads(name);
    };
    downloader->onTaskError = [this, name, callback](const eng::DownloadTask&, const std::string& error) {
        // The entry still stands while the callback runs, so asking for the same name again from
        // inside it starts nothing; a retry has to come later.
        if (callback) callback(name, false, std::string(), error);
        deleteResource(name);
        removeFromDownloads(name);
    };
    tasks_[name] = downloader->createDownloadFileTask(url, path, "");
}

void RemoteResourcesManager::removeFromDownloads(const std::string& name) {
    downloaders_.erase(name);
    tasks_.erase(name);
}
