/*
 * Parses an event's JSON text once and serves its localized texts, picture and banner from the
 * result. The getters call the virtual loadJSONIfNeeded before they touch the parsed fields, so a
 * subclass's own keys are read during the same first query. Picture and banner go through the same
 * private helpers, which are given the URL and key to work on. Faults found on the way gather in
 * faults_ until the outermost FaultScope ends and logs them.
 */
#include "model/events/JSONAbleLocalizable.h"

#include "core/localization/LocalizationManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "model/events/LocalizationDescriptor.h"


JSONAbleLocalizable::FaultScope::FaultScope(JSONAbleLocalizable& event) : event_(event) {
    ++event_.faultScopes_;
}

JSONAbleLocalizable::FaultScope::~FaultScope() {
    // An override opens a scope and then calls the base, which opens another: the count goes 1, 2,
    // 1, 0. Only the last step logs, so faults from both levels share one line.
    if (--event_.faultScopes_ == 0) {
        event_.faults_.logAndClear("Event " + event_.resourcePrefix() + " JSON, read as absent");
    }
}

JSONAbleLocalizable::~JSONAbleLocalizable() {
    for (LocalizationDescriptor* localization : localizations_) delete localization;
}

bool JSONAbleLocalizable::loadJSONIfNeeded() {
    FaultScope scope(*this);
    if (loaded_ || json.empty()) return false;
    std::string fault;
    document_ = ApplicationUtils::documentFromJsonString(json, &fault);
    // Set before the result is examined, so a text that fails to parse is not parsed again by
    // every later query.
    loaded_ = true;
    if (document_.HasParseError()) {
        eng::log("Event %s JSON does not parse: %s; the event has no texts or pictures", resourcePrefix().c_str(),
                 fault.c_str());
        // With a null root, member answers null for any key, so later reads simply find nothing.
        document_.SetNull();
        return true;
    }
    if (!document_.IsObject()) {
        eng::log("Event %s JSON has no object at its root; the event has no texts or pictures",
                 resourcePrefix().c_str());
        // Still true, as this call did parse. An override may go on to read its own keys, because
        // member also answers null for a root that is no object.
        return true;
    }
    readObjectsOf("locs", [this](const rapidjson::Value& element, EventJsonFaults& found) {
        // Checked before construction, so an entry lacking its texts never enters localizations_.
        // The fault goes to found, and readObjectsOf adds the array name and index to it.
        if (!LocalizationDescriptor::hasRequiredKeys(element)) {
            found.add("no \"t\" and \"l\" texts, skipped");
            return;
        }
        localizations_.push_back(new LocalizationDescriptor(element, &found));
    });
    EventJson::readText(document_, "p_u", pictureURL_, faults_);
    // The key can stay empty although the URL is set, when the URL's path is too short to name a
    // file; the helpers then treat the picture as unavailable.
    if (!pictureURL_.empty()) pictureKey_ = resourceKeyFromURL(pictureURL_, "p-");
    EventJson::readText(document_, "b_u", bannerURL_, faults_);
    if (!bannerURL_.empty()) bannerKey_ = resourceKeyFromURL(bannerURL_, "b-");
    return true;
}

RemoteResourcesManager& JSONAbleLocalizable::remoteResources() const {
    // Decided on each call, so a change of resources takes effect at once.
    return resources ? *resources : *RemoteResourcesManager::sharedInstance();
}

LocalizationDescriptor* JSONAbleLocalizable::getLocalizationForLocale() {
    return getLocalizationForLocaleAppCodeOrDefault(LocalizationManager::sharedInstance()->languageInUse());
}

LocalizationDescriptor* JSONAbleLocalizable::getLocalizationForLocaleAppCodeOrDefault(const std::string& languageCode) {
    loadJSONIfNeeded();
    LocalizationDescriptor* english = nullptr;
    for (LocalizationDescriptor* localization : localizations_) {
        if (localization->languageCode == languageCode) return localization;
        // The search goes on after an English match because an exact match may still follow. Asked
        // for "fr" with entries "en", "de", "en", it answers the second "en".
        if (localization->languageCode == "en") english = localization;
    }
    return english;
}

void JSONAbleLocalizable::addLocalization(const std::string& title, const std::string& description,
                                          const std::string& languageCode) {
    // Owned by this event from here on. Texts added before the first load stand ahead of the
    // parsed ones and so win for the same language code.
    localizations_.push_back(new LocalizationDescriptor(title, description, languageCode));
}

const std::vector<LocalizationDescriptor*>& JSONAbleLocalizable::localizations() {
    loadJSONIfNeeded();
    return localizations_;
}

std::string JSONAbleLocalizable::resourceKeyFromURL(const std::string& url, const std::string& kindPrefix) const {
    if (url.empty()) return std::string();
    const std::vector<std::string> components = ApplicationUtils::getURIPathComponents(url);
    if (components.size() < 2) return std::string();
    // Prefix "em-op", kind "p-" and a last component "a.png" give "em-op-p-a.png". The folders of
    // the URL are dropped, so the same file name under the same prefix and kind gives the same
    // key.
    return resourcePrefix() + "-" + kindPrefix + components.back();
}

std::string JSONAbleLocalizable::getPictureResourcePath() {
    loadJSONIfNeeded();
    return resourcePath(pictureURL_, pictureKey_);
}

std::string JSONAbleLocalizable::getBannerResourcePath() {
    loadJSONIfNeeded();
    return resourcePath(bannerURL_, bannerKey_);
}

const std::string& JSONAbleLocalizable::pictureURL() {
    loadJSONIfNeeded();
    return pictureURL_;
}

const std::string& JSONAbleLocalizable::bannerURL() {
    loadJSONIfNeeded();
    return bannerURL_;
}

bool JSONAbleLocalizable::isPictureDownloaded() {
    loadJSONIfNeeded();
    return isDownloaded(pictureURL_, pictureKey_);
}

bool JSONAbleLocalizable::isPictureDownloading() {
    loadJSONIfNeeded();
    return isDownloading(pictureKey_);
}

void JSONAbleLocalizable::downloadPictureIntoResources(const DownloadCallback& callback) {
    loadJSONIfNeeded();
    download(pictureURL_, pictureKey_, callback);
}

bool JSONAbleLocalizable::isBannerDownloaded() {
    loadJSONIfNeeded();
    return isDownloaded(bannerURL_, bannerKey_);
}

bool JSONAbleLocalizable::isBannerDownloading() {
    loadJSONIfNeeded();
    return isDownloading(bannerKey_);
}

void JSONAbleLocalizable::downloadBannerIntoResources(const DownloadCallback& callback) {
    loadJSONIfNeeded();
    download(bannerURL_, bannerKey_, callback);
}

std::string JSONAbleLocalizable::resourcePath(const std::string& url, const std::string& key) const {
    if (!loaded_ || url.empty() || key.empty()) return std::string();
    return remoteResources().getResourcePath(key);
}

bool JSONAbleLocalizable::isDownloaded(const std::string& url, const std::string& key) const {
    return loaded_ && !url.empty() && !key.empty() && remoteResources().hasResource(key);
}

// No URL is needed here: a key is only ever made from a URL that is not empty.
bool JSONAbleLocalizable::isDownloading(const std::string& key) const {
    return loaded_ && !key.empty() && remoteResources().isDownloadingResource(key);
}

void JSONAbleLocalizable::download(const std::string& url, const std::string& key, const DownloadCallback& callback) {
    if (loaded_ && !key.empty()) {
        remoteResources().downloadResource(key, url, callback);
    } else if (callback) {
        // Runs before download returns, so callers must be ready for their callback during the
        // call itself. The test above matters because calling an empty std::function throws.
        callback(std::string(), false, std::string(), kDownloadFailure);
    }
}
