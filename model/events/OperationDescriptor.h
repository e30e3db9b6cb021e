#pragma once

#include "engine/base/Value.h"
#include "model/events/Achievable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelDescriptor;
class OpponentDescriptor;
class Theme;

// How an operation's run ended.
using OperationResultType = int32_t;
constexpr OperationResultType OperationResultTypePass = 0;
constexpr OperationResultType OperationResultTypeFail = 1;
constexpr OperationResultType OperationResultTypeExpires = 2;

// A time-limited event with its own levels (a level operation, type 0) or a mini game (a score
// operation, type 1), a leaderboard and rewards for goals. The event manager makes it from its
// Operations_v3 row (the JSON text, dates, ids and the run state below) and owns it.
//
// The operation's own JSON keys ("c", "t_c", "m_c", "t", "e_c", "r_l_f", "r_l_v", "c_c", "c_r_i":
// 32-bit integers, 0 when absent; "c_a": the entry cost, kept when absent; "c_u": the content
// file's URL, kept when absent) are read once, with the base's keys, by the first query. A value
// of another JSON type counts as absent; the load logs one line for the operation.
//
// The levels come from a downloaded content file in the level-pack format, read on first use and
// again while none were found. "Now" is `WorldManager::currentDateBasedOnServerDate`. Main thread
// only.
class OperationDescriptor : public Achievable {
  public:
    static constexpr const char* kNewOperationEvent = "event_manager_new_operation_notification";
    static constexpr const char* kContentDownloadFailure =
        "json not loaded or invalid to get the content URL and the content key/filename";
    // The rank of a player without a leaderboard score.
    static constexpr int32_t kNoRank = 1000000;

    // Its player entry's name is "operation.leaderboard.me" of the main string table.
    OperationDescriptor();
    // Frees its levels, its player entry and the opponents added to it.
    ~OperationDescriptor() override;

    bool loadJSONIfNeeded() override;
    // The downloaded picture's path (whether the file is there yet or not); without a usable
    // picture URL the built-in picture of the type and mode ("operation_default.png" for any pair
    // without one).
    std::string getPictureResourcePath() override;
    // The same for the banner; the built-in one is "hitlist_menu.png".
    std::string getBannerResourcePath() override;
    std::string resourcePrefix() const override { return "em-op"; }
    // Rank goals only while playing, at exactly the target rank; stars, score and progression goals
    // while a run is under way, at the target or above.
    bool achievementIsAchieved(AchievementDescriptor* achievement) override;
    // Grants every achieved achievement of that type (paid ones only with the bonus), reporting
    // each, then writes the user, also when nothing was granted. Nothing is marked claimed: the
    // caller checks and sets `claimed`.
    std::vector<AchievementDescriptor*> claimRewards(AchievementDescriptorType type) override;
    // {"game_mode": "operations", "operation_id": reference id}
    eng::ValueMap dnaEventDictionary() override;

    // Writes the run state to the operation's row (`EventManager::persistOperationProgression` on
    // the shared event manager); an operation without a row writes nothing.
    bool persist();

    // --- JSON values ---
    int32_t type();
    int32_t modeType();
    // The levels' `ThemeType`.
    int32_t theme();
    int32_t endCount();
    // 0 or less: unlimited.
    int32_t restartLimitFail();
    int32_t restartLimitVictory();
    // 0 free, 2 coins, 3 tickets.
    int32_t costType();
    int32_t costAmount();
    int32_t costRestartIncrement();
    // The number of places of the leaderboard.
    int32_t getCapacity();
    const std::string& contentURL();

    // --- Rules (sums held within 32 bits) ---
    // The level theme of the theme type (the first one for an unknown type).
    Theme* getTheme();
    bool hasLimitedRestarts();
    // Never below 0.
    int32_t restartsLeft();
    // Below 0 once completes pass the limit.
    int32_t replaysLeft();
    bool isReplayable();
    // The cost, plus the increment per completion.
    int32_t increasedCostAmount();
    bool progressionIsComplete();
    // A run of either type is over once its limited restarts are used up; a level operation's also
    // once the end count is reached. Other types never are.
    bool isComplete();
    // A level operation passes at its end count; either type fails with its restarts used up;
    // anything else expires.
    OperationResultType resultType();
    // Between the dates, no run under way, and completed at least once but not past a set limit.
    bool waitingForReplay();
    // "operation.continue" while in progress, "operation.replay" once completed, else "level.play".
    std::string callToAction();

    // --- Levels and files ---
    // Reads the content file, unless levels were found already. A file not downloaded yet is
    // quietly left for later; one that does not parse or has no "cs" array gets one log line and
    // is read again next time.
    void loadLevels();
    // The levels of a content file's text (`path` names it in the log), unless levels were found
    // already: one per "cs" entry, each with its par and copies of "j" and "d"; a faulty entry
    // keeps its place as a level without a document (one log line each). True when levels exist.
    bool readLevels(const std::string& text, const std::string& path);
    // Past the last level the list starts again from the first; none without levels or for a
    // negative index.
    LevelDescriptor* levelAtIndex(int32_t index);
    const std::vector<LevelDescriptor*>& levels() const { return levels_; }
    // Every file the JSON names (picture, banner, content) is downloaded.
    bool isReady();
    bool isContentDownloaded();
    bool isContentDownloading();
    // The path in the remote-resources folder, whether the file is there yet or not; empty
    // without a content key.
    std::string getContentResourcePath();
    // Downloads the content file under its key ("em-op-c-<file>"); without a key calls back at
    // once with (empty, false, empty, kContentDownloadFailure). The callback may be empty.
    void downloadContentIntoResources(const DownloadCallback& callback);
    // Whether the JSON gives no usable picture, so the built-in one shows.
    bool hasStandardThemePicture();
    // Posts kNewOperationEvent with the operation when it is ready.
    void notifyIfReady();

    // --- Run state ---
    // A new run: progression, restarts, score and stars 0, not in progress, no bonus.
    void reset();

    // --- Rewards ---
    // Ready, ended, joined, not claimed, and a rank achievement achieved among the free ones (or
    // the paid ones with the bonus).
    bool rewardsPending();
    // Ready, a level or score operation whose run is over, joined and in progress, and a stars
    // achievement achieved among the free ones (or the paid ones with the bonus).
    bool progressionRewardsPending();

    // --- Analytics maps (a key already present keeps its first value) ---
    // The dictionary with "level_id" = progression + 1.
    eng::ValueMap dnaEventDictionaryWithProgression();
    // The dictionary with the dates, the entry cost's kind and amount and the repeat flag.
    eng::ValueMap dnaEventOperationEntry(bool repeat);
    // The entry map with the result, points, video and bonus flags, and "operation_fail_level"
    // only for a failed result with a failed level of 0 or more.
    eng::ValueMap dnaEventOperationSummary(bool repeat, bool watchedVideo, bool bonusReward, int32_t points,
                                           OperationResultType result, int32_t failedLevel);
    // "free", "cash", "ticket"; "not_defined" otherwise.
    std::string costTypeToString();
    // "pass", "fail", "expires"; "undefined" otherwise.
    static std::string resultTypeToString(OperationResultType result);

    // --- Leaderboard ---
    // Best score for a score operation, best stars for a level operation, 0 otherwise.
    int32_t getLeaderboardScore();
    // The player entry's 1-based place in the sorted list (1 without one); kNoRank without a
    // leaderboard score. Current only after `updateSortedOpponents`.
    int32_t getLeaderboardRank();
    // While playing: the player entry takes the leaderboard score and the list is sorted with
    // `compareOpponents`; with `report`, then `trackChangeRank`.
    void updateSortedOpponents(bool report);
    // Records a changed rank as the last rank and reports it ("operation_leaderboard") when it
    // lies within the capacity.
    void trackChangeRank();
    // The dictionary with the dates, "leaderboard_player_rank" and "leaderboard_points".
    eng::ValueMap dnaEventOperationLeaderboard(int32_t points, int32_t rank);
    // Appends the entry (now owned by the operation) to the opponents and the sorted list, without
    // sorting and without setting its operation.
    void addOpponent(OpponentDescriptor* opponent);
    // The first opponent of that user id, byte for byte; never the player entry.
    OpponentDescriptor* opponentForUserID(const std::string& userId) const;
    // The leaderboard service is not part of this game: these do nothing (no callback).
    void postScore() {}
    void updateLeaderboard() {}
    void findOpponents(const std::function<void(bool, int32_t, bool)>&) {}
    OpponentDescriptor* playerEntry() const { return playerEntry_.get(); }
    // In load order.
    const std::vector<OpponentDescriptor*>& opponents() const { return opponents_; }
    // The player entry and every opponent, in ranking order after a sort.
    const std::vector<OpponentDescriptor*>& sortedOpponents() const { return sortedOpponents_; }

    // --- Run state, stored in the operation's row ---
    int32_t restarts = 0;
    int32_t completes = 0;
    // Levels cleared in the current run: the index of the next level.
    int32_t progression = 0;
    int32_t bestProgression = 0;
    int32_t score = 0;
    int32_t bestScore = 0;
    int32_t stars = 0;
    int32_t bestStars = 0;
    // Joined.
    bool playing = false;
    // A run is under way.
    bool inProgress = false;
    // The paid bonus was bought: paid rewards may be claimed.
    bool bonus = false;
    bool claimed = false;
    // The announcement popup was shown.
    bool popup = false;
    // Its Operations_v3 row; -1 while it has none.
    int32_t id = -1;
    // The last rank reported to analytics; -1 before the first.
    int32_t lastRank = -1;
    std::string leaderboardId;

  private:
    std::unique_ptr<OpponentDescriptor> playerEntry_;
    std::vector<LevelDescriptor*> levels_;
    std::vector<OpponentDescriptor*> opponents_;
    std::vector<OpponentDescriptor*> sortedOpponents_;
    int32_t type_ = 0;
    int32_t modeType_ = 0;
    int32_t theme_ = 0;
    int32_t endCount_ = 0;
    int32_t restartLimitFail_ = 0;
    int32_t restartLimitVictory_ = 0;
    int32_t costType_ = 0;
    int32_t costAmount_ = 0;
    int32_t costRestartIncrement_ = 0;
    std::string contentURL_;
    std::string contentKey_;
    int32_t capacity_ = 0;

    // The restart limit is set and used up.
    bool restartsUsedUp() const;
    bool achievedAmong(AchievementDescriptorType type);
};
