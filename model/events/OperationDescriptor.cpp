// An operation's keys, rules, levels and files.
#include "model/events/OperationDescriptor.h"

#include "core/localization/LocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "model/events/EventManager.h"
#include "model/events/ModelEvents.h"
#include "model/events/OpponentDescriptor.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"
#include "model/records/Saturating.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"

#include <algorithm>

namespace {

// The picture shipped for operations of that type and mode.
const char* builtInPicture(int32_t type, int32_t mode) {
    // A mode counts only together with its type: type 1 with mode 0 matches no case and ends at
    // the default picture, as does any type other than 0 and 1.
    if (type == 0) {
        switch (mode) {
            case 0:
                return "classic_mode_operation.png";
            case 1:
                return "grenade_mode_operation.png";
            case 2:
                return "hostage_mode_operation.png";
            case 3:
                return "backfire_mode_operation.png";
            case 4:
                return "mix_mode_operation.png";
            default:
                break;
        }
    } else if (type == 1) {
        switch (mode) {
            case 10:
                return "bbtan_game.png";
            case 11:
                return "flip_game.png";
            case 12:
                return "flappy_game.png";
            default:
                break;
        }
    }
    return "operation_default.png";
}

}  // namespace

// The player entry is in the sorted list from the start but not in `opponents_`, so a ranking
// always has at least one place and the destructor's loop doesn't reach it.
OperationDescriptor::OperationDescriptor() : playerEntry_(std::make_unique<OpponentDescriptor>()) {
    playerEntry_->displayName =
        LocalizationManager::sharedInstance()->getLocalizedString("operation.leaderboard.me");
    playerEntry_->isMe = true;
    sortedOpponents_.push_back(playerEntry_.get());
}

OperationDescriptor::~OperationDescriptor() {
    // The sorted list only borrows its pointers. Deleting through it as well would free the
    // opponents twice, and the player entry belongs to its `unique_ptr`.
    for (LevelDescriptor* level : levels_) delete level;
    for (OpponentDescriptor* opponent : opponents_) delete opponent;
}

bool OperationDescriptor::loadJSONIfNeeded() {
    FaultScope scope(*this);
    // Going on only after a fresh parse keeps later queries from zeroing and reading the fields
    // again.
    if (!Achievable::loadJSONIfNeeded()) return false;
    // A root that is no object has no members: these become 0, the cost and the content stay.
    const rapidjson::Value& root = document();
    const std::pair<const char*, int32_t*> counted[] = {
        {"c", &capacity_},
        {"t_c", &type_},
        {"m_c", &modeType_},
        {"t", &theme_},
        {"e_c", &endCount_},
        {"r_l_f", &restartLimitFail_},
        {"r_l_v", &restartLimitVictory_},
        {"c_c", &costType_},
        {"c_r_i", &costRestartIncrement_},
    };
    for (const auto& [key, field] : counted) {
        *field = 0;
        EventJson::readInt(root, key, *field, faults());
    }
    EventJson::readInt(root, "c_a", costAmount_, faults());
    if (const rapidjson::Value* url = EventJson::member(root, "c_u")) {
        if (url->IsString()) {
            contentURL_ = EventJson::text(*url);
            // The key is derived once here, and the content methods work from it rather than from
            // the URL. It can come out empty for a URL that gives no usable file name.
            contentKey_ = resourceKeyFromURL(contentURL_, "c-");
        } else {
            faults().add("\"c_u\" is not a text");
        }
    }
    return true;
}

bool OperationDescriptor::persist() {
    return EventManager::sharedInstance()->persistOperationProgression(this);
}

// --- JSON values ---

int32_t OperationDescriptor::type() {
    loadJSONIfNeeded();
    return type_;
}

int32_t OperationDescriptor::modeType() {
    loadJSONIfNeeded();
    return modeType_;
}

int32_t OperationDescriptor::theme() {
    loadJSONIfNeeded();
    return theme_;
}

int32_t OperationDescriptor::endCount() {
    loadJSONIfNeeded();
    return endCount_;
}

int32_t OperationDescriptor::restartLimitFail() {
    loadJSONIfNeeded();
    return restartLimitFail_;
}

int32_t OperationDescriptor::restartLimitVictory() {
    loadJSONIfNeeded();
    return restartLimitVictory_;
}

int32_t OperationDescriptor::costType() {
    loadJSONIfNeeded();
    return costType_;
}

int32_t OperationDescriptor::costAmount() {
    loadJSONIfNeeded();
    return costAmount_;
}

int32_t OperationDescriptor::costRestartIncrement() {
    loadJSONIfNeeded();
    return costRestartIncrement_;
}

int32_t OperationDescriptor::getCapacity() {
    loadJSONIfNeeded();
    return capacity_;
}

const std::string& OperationDescriptor::contentURL() {
    loadJSONIfNeeded();
    return contentURL_;
}

// --- Rules ---

Theme* OperationDescriptor::getTheme() {
    loadJSONIfNeeded();
    return ThemeManager::sharedInstance()->themeForType(theme_);
}

bool OperationDescriptor::hasLimitedRestarts() {
    loadJSONIfNeeded();
    return restartLimitFail_ > 0;
}

int32_t OperationDescriptor::restartsLeft() {
    loadJSONIfNeeded();
    // Subtracted in 64 bits so that extreme stored values can't overflow. A limit of 3 with 5
    // restarts gives 0, but so does an unlimited operation, so ask `hasLimitedRestarts` first.
    return Saturating::toInt(std::max<int64_t>(0, int64_t(restartLimitFail_) - restarts));
}

int32_t OperationDescriptor::replaysLeft() {
    loadJSONIfNeeded();
    // A limit of 2 with 3 completes gives -1. Without a limit the result says nothing about
    // replays; `isReplayable` handles that case.
    return Saturating::toInt(int64_t(restartLimitVictory_) - completes);
}

bool OperationDescriptor::isReplayable() {
    loadJSONIfNeeded();
    return restartLimitVictory_ <= 0 || completes < restartLimitVictory_;
}

int32_t OperationDescriptor::increasedCostAmount() {
    loadJSONIfNeeded();
    // Widened before the multiplication, which could overflow 32 bits. A cost of 100 with an
    // increment of 50 is 250 after 3 completions.
    return Saturating::toInt(int64_t(costAmount_) + int64_t(completes) * costRestartIncrement_);
}

bool OperationDescriptor::progressionIsComplete() {
    loadJSONIfNeeded();
    // An absent "e_c" leaves the end count 0, so a progression of 0 already counts as complete.
    return progression >= endCount_;
}

bool OperationDescriptor::restartsUsedUp() const {
    // Being const, this can't trigger the load: callers must have run `loadJSONIfNeeded` first, or
    // the limit is still 0 and nothing counts as used up.
    return restartLimitFail_ >= 1 && restarts >= restartLimitFail_;
}

bool OperationDescriptor::isComplete() {
    loadJSONIfNeeded();
    switch (type_) {
        case 0:
            return restartsUsedUp() || progression >= endCount_;
        case 1:
            return restartsUsedUp();
        default:
            return false;
    }
}

OperationResultType OperationDescriptor::resultType() {
    loadJSONIfNeeded();
    // Tested before the failure, so a run that reaches the end count on its last restart still
    // passes.
    if (type_ == 0 && progression >= endCount_) return OperationResultTypePass;
    if ((type_ == 0 || type_ == 1) && restartsUsedUp()) return OperationResultTypeFail;
    // This is also the answer for a run that is still going, so the result means something only
    // once the run is over.
    return OperationResultTypeExpires;
}

bool OperationDescriptor::waitingForReplay() {
    loadJSONIfNeeded();
    const int64_t date = now();
    // The start date is included and the end date is not. With a limit of 2, an operation
    // completed twice still waits here although `isReplayable` is already false. One without a
    // replay limit never waits.
    return date >= startDate && date < endDate && !inProgress && completes >= 1 &&
           restartLimitVictory_ >= 1 && completes <= restartLimitVictory_;
}

std::string OperationDescriptor::callToAction() {
    loadJSONIfNeeded();
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    // Checked before the completions, since a replay under way has both and must offer to
    // continue.
    if (inProgress) return texts->getLocalizedString("operation.continue");
    if (completes >= 1) return texts->getLocalizedString("operation.replay");
    return texts->getLocalizedString("level.play");
}

// --- Levels ---

void OperationDescriptor::loadLevels() {
    // Keeps a second call from appending the same levels again. While the list is empty, each call
    // tries the file anew.
    if (!levels_.empty()) return;
    const std::string path = getContentResourcePath();
    // Not downloaded yet: nothing to read, and nothing wrong.
    const eng::Files& files = eng::Files::shared();
    if (path.empty() || !files.fileExists(path)) return;
    readLevels(files.readText(path), path);
}

bool OperationDescriptor::readLevels(const std::string& text, const std::string& path) {
    if (!levels_.empty()) return true;
    // `cs` points into this document, which therefore has to live until the loop is done.
    const rapidjson::Document content = LevelPackReader::parsePack(text, path);
    const rapidjson::Value* cs = LevelPackReader::entries(content);
    if (!cs) return false;
    levels_.reserve(cs->Size());
    for (rapidjson::SizeType i = 0; i < cs->Size(); ++i) {
        const int index = static_cast<int>(i);
        const LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, index);
        auto* level = new LevelDescriptor();
        // A faulty entry still gets a level. Dropping it would shift the later ones, and
        // `progression` is used as an index into this list. The flag records that the fault has
        // already been logged.
        if (!entry.fault.empty()) {
            eng::log("%s", LevelPackReader::faultLine(path, index, entry.fault).c_str());
            level->unavailableReported = true;
        }
        LevelPackReader::applyEntry(entry, *level);
        levels_.push_back(level);
    }
    // An empty "cs" array parses well but gives false.
    return !levels_.empty();
}

LevelDescriptor* OperationDescriptor::levelAtIndex(int32_t index) {
    loadJSONIfNeeded();
    loadLevels();
    // The negative test must come before the cast, which would turn -1 into a huge index, and the
    // empty test before the remainder, which would divide by zero.
    if (levels_.empty() || index < 0) return nullptr;
    // With 5 levels, index 7 gives the third one, at position 2.
    return levels_[static_cast<size_t>(index) % levels_.size()];
}

// --- Files ---

bool OperationDescriptor::isReady() {
    loadJSONIfNeeded();
    // A file without a URL doesn't hold the operation back. The content is judged by its URL, not
    // its key, so a URL that yields no key keeps the operation from being ready.
    return (pictureURL().empty() || isPictureDownloaded()) && (bannerURL().empty() || isBannerDownloaded()) &&
           (contentURL_.empty() || isContentDownloaded());
}

bool OperationDescriptor::isContentDownloaded() {
    loadJSONIfNeeded();
    // The load may have failed, so `isLoaded` is asked separately before the key is used.
    return isLoaded() && !contentKey_.empty() && remoteResources().hasResource(contentKey_);
}

bool OperationDescriptor::isContentDownloading() {
    loadJSONIfNeeded();
    return isLoaded() && !contentKey_.empty() && remoteResources().isDownloadingResource(contentKey_);
}

std::string OperationDescriptor::getContentResourcePath() {
    loadJSONIfNeeded();
    if (!isLoaded() || contentKey_.empty()) return std::string();
    return remoteResources().getResourcePath(contentKey_);
}

void OperationDescriptor::downloadContentIntoResources(const DownloadCallback& callback) {
    loadJSONIfNeeded();
    if (isLoaded() && !contentKey_.empty()) {
        remoteResources().downloadResource(contentKey_, contentURL_, callback);
    } else if (callback) {
        callback(std::string(), false, std::string(), kContentDownloadFailure);
    }
}

std::string OperationDescriptor::getPictureResourcePath() {
    loadJSONIfNeeded();
    // The qualified call reaches the base's version; an unqualified one would recurse. A path
    // whose file hasn't arrived yet is returned too, so the built-in picture doesn't stand in
    // during a download.
    std::string path = JSONAbleLocalizable::getPictureResourcePath();
    return path.empty() ? builtInPicture(type_, modeType_) : path;
}

std::string OperationDescriptor::getBannerResourcePath() {
    loadJSONIfNeeded();
    std::string path = JSONAbleLocalizable::getBannerResourcePath();
    return path.empty() ? "hitlist_menu.png" : path;
}

bool OperationDescriptor::hasStandardThemePicture() {
    loadJSONIfNeeded();
    const std::string& url = pictureURL();
    // A URL that is present but yields no key counts as no picture.
    return url.empty() || resourceKeyFromURL(url, "p-").empty();
}

void OperationDescriptor::notifyIfReady() {
    // Listeners get a borrowed pointer and run before this returns.
    if (isReady()) ModelEvents::post(kNewOperationEvent, this);
}

// --- Run state ---

void OperationDescriptor::reset() {
    // `completes` is kept because the replay limit and the rising cost count on it across runs,
    // and the best values, `playing` and `claimed` stay as well. Only memory changes here:
    // `persist` writes the row.
    progression = 0;
    restarts = 0;
    score = 0;
    stars = 0;
    inProgress = false;
    bonus = false;
}
