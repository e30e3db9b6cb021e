#include "engine/platform/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/base/Log.h"
#include "engine/net/Uri.h"

extern char** environ;

namespace eng {

namespace {

struct Record {
    bool browser = false;
    std::vector<float> vibrations;
    std::vector<std::string> urls;
};

Record& record() {
    static auto* r = new Record();
    return *r;
}

bool launchBrowser(const std::string& url) {
    // The URL is one argv entry: nothing in it reaches a shell. Only web addresses, so a link
    // cannot start another kind of handler, and none can be read as an option.
    const Uri uri = Uri::parse(url);
    if (!uri.isValid() || (uri.scheme() != "http" && uri.scheme() != "https") || uri.host().empty()) {
        log("Device: not a web address, no browser started: %s", url.c_str());
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("Device: cannot start xdg-open for %s", url.c_str());
        return false;
    }
    // Reaped off the main thread: a browser launcher may take a while to return.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

void Device::vibrate(float seconds) {
    record().vibrations.push_back(seconds);
    log("Device: vibrate %.2f s", static_cast<double>(seconds));
}

bool Device::openUrl(const std::string& url) {
    record().urls.push_back(url);
    log("Device: open URL %s", url.c_str());
    if (!record().browser) return false;
    return launchBrowser(url);
}

void Device::setBrowserLaunchEnabled(bool enabled) {
    record().browser = enabled;
}
bool Device::browserLaunchEnabled() {
    return record().browser;
}
std::vector<float> Device::vibrations() {
    return record().vibrations;
}
std::vector<std::string> Device::openedUrls() {
    return record().urls;
}

void Device::clearRecord() {
    record().vibrations.clear();
    record().urls.clear();
}

}  // namespace eng
