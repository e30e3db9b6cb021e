#pragma once

#include "model/events/EventJson.h"
#include "services/remote/RemoteResourcesManager.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

class LocalizationDescriptor;

// The base of every time-limited event (operations, offers): one JSON text, parsed once on first
// use, that gives the event's titles and descriptions in several languages ("locs") and the URLs
// of its picture ("p_u") and banner ("b_u"), which it downloads into the remote-resources folder
// under keys of its own ("<prefix>-p-<file>", "<prefix>-b-<file>").
//
// Subclassing: override `loadJSONIfNeeded` as this class's subclasses do: open a `FaultScope`,
// call the base's, and read your own keys from `document()` only when it answered true (it does
// so once, on the call that parsed). Give `resourcePrefix`. Every query calls the virtual
// `loadJSONIfNeeded` first, so the override runs whichever query comes first.
//
// The text is outside data (see EventJson.h): a text that does not parse (also one nested deeper
// than the parser's bound) or whose root is no object leaves the event loaded without texts,
// pictures or achievements, for good; values of the wrong type count as absent. Each load logs at
// most one line for the event. Main thread only.
class JSONAbleLocalizable {
  public:
    using DownloadCallback = RemoteResourcesManager::Callback;
    static constexpr const char* kDownloadFailure =
        "json not loaded or invalid to get the picture URL and the picture key/filename";

    JSONAbleLocalizable() = default;
    virtual ~JSONAbleLocalizable();
    JSONAbleLocalizable(const JSONAbleLocalizable&) = delete;
    JSONAbleLocalizable& operator=(const JSONAbleLocalizable&) = delete;

    // Parses the text on first use; true only on the call that parsed (also when parsing failed).
    // An empty text parses nothing and answers false, so a later call with a text set parses.
    virtual bool loadJSONIfNeeded();
    // Full paths in the remote-resources folder (whether the file is there or not); empty without
    // a URL or a key.
    virtual std::string getPictureResourcePath();
    virtual std::string getBannerResourcePath();
    // "em-op" for operations, "em-of" for offers.
    virtual std::string resourcePrefix() const = 0;

    // The texts in the game's language (`LocalizationManager::languageInUse`): the first entry of
    // exactly that code, else the last "en" entry, else none. Not owned.
    LocalizationDescriptor* getLocalizationForLocale();
    LocalizationDescriptor* getLocalizationForLocaleAppCodeOrDefault(const std::string& languageCode);
    // Appends texts made in code (no loading).
    void addLocalization(const std::string& title, const std::string& description, const std::string& languageCode);
    const std::vector<LocalizationDescriptor*>& localizations();

    // The prefix, "-", the kind ("p-", "b-") and the last component of the URL's path; empty for
    // an empty URL or a path of fewer than two components.
    std::string resourceKeyFromURL(const std::string& url, const std::string& kindPrefix) const;

    const std::string& pictureURL();
    const std::string& bannerURL();
    bool isPictureDownloaded();
    bool isPictureDownloading();
    // Downloads the picture under its key; without a key (not loaded, no URL, a URL without a
    // file) calls back at once with (empty, false, empty, kDownloadFailure). The callback may be
    // empty.
    void downloadPictureIntoResources(const DownloadCallback& callback);
    bool isBannerDownloaded();
    bool isBannerDownloading();
    void downloadBannerIntoResources(const DownloadCallback& callback);

    bool isLoaded() const { return loaded_; }
    // The parsed document (null root until loaded, or after a failed parse); read only with its
    // types checked.
    const rapidjson::Document& document() const { return document_; }

    // The event's JSON text, set by its owner before the first query; read once.
    std::string json;
    // Where pictures and banners go (not owned); null: the shared manager.
    RemoteResourcesManager* resources = nullptr;

  protected:
    // Gathers what a load found wrong; the outermost scope of a load logs it as one line for the
    // event when it ends. Open one at the start of every `loadJSONIfNeeded` override.
    class FaultScope {
      public:
        explicit FaultScope(JSONAbleLocalizable& event);
        ~FaultScope();
        FaultScope(const FaultScope&) = delete;
        FaultScope& operator=(const FaultScope&) = delete;

      private:
        JSONAbleLocalizable& event_;
    };

    RemoteResourcesManager& remoteResources() const;
    // Where readers note faults during a load.
    EventJsonFaults& faults() { return faults_; }
    // The elements of the root's array `key` that are objects, handed to `read` with a fault list
    // of their own, whose faults are noted under the key and index. Non-objects are skipped (and
    // noted); a `key` that is present but no array is noted.
    template <typename Read>
    void readObjectsOf(const char* key, Read read);

  private:
    // The queries and the download of one resource (the picture's or the banner's URL and key).
    std::string resourcePath(const std::string& url, const std::string& key) const;
    bool isDownloaded(const std::string& url, const std::string& key) const;
    bool isDownloading(const std::string& key) const;
    void download(const std::string& url, const std::string& key, const DownloadCallback& callback);

    rapidjson::Document document_;
    bool loaded_ = false;
    std::vector<LocalizationDescriptor*> localizations_;
    std::string pictureURL_;
    std::string pictureKey_;
    std::string bannerURL_;
    std::string bannerKey_;
    EventJsonFaults faults_;
    int faultScopes_ = 0;
};

template <typename Read>
void JSONAbleLocalizable::readObjectsOf(const char* key, Read read) {
    const rapidjson::Value* array = EventJson::member(document_, key);
    if (!array) return;
    const std::string name = "\"" + std::string(key) + "\"";
    if (!array->IsArray()) {
        faults_.add(name + " is not an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
        const std::string where = name + "[" + std::to_string(i) + "]: ";
        const rapidjson::Value& element = (*array)[i];
        if (!element.IsObject()) {
            faults_.add(where + "not an object");
            continue;
        }
        EventJsonFaults found;
        read(element, found);
        faults_.addAll(where, found);
    }
}
