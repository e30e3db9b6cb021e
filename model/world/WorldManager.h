#pragma once

#include "engine/base/Value.h"
#include "model/world/ProgressDatabase.h"
#include "model/world/UserBalanceProvider.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CharacterDescriptor;
class ContentLockedDescriptor;
class BundleDescriptor;
class Database;
class DailyRewardDescriptor;
class LevelDescriptor;
class MiniGameDescriptor;
class OnlineMiniGameDescriptor;
class PowerUpDescriptor;
class SeasonDescriptor;
class SeasonGiftDescriptor;
class SwordDescriptor;
class UserDescriptor;
class WorldDescriptor;

namespace eng {
class SettingsStore;
}

// The hub of the player's progression: owns the progress database connection and every
// progression record (worlds and levels, the user, power-ups, skins and swords with their locks).
// Records in the lists are owned for the whole run and never freed. Main thread only.
class WorldManager {
  public:
    static constexpr const char* kLastLevelEvent = "did_update_last_level_notification";
    static constexpr const char* kLevelEvent = "did_update_level_notification";
    static constexpr const char* kCurrentCharacterEvent = "did_update_current_character_notification";
    static constexpr const char* kCurrentCharacterKey = "CURRENT_CHARACTER_KEY";
    static constexpr const char* kCurrentSwordKey = "CURRENT_SWORD_KEY";

    // The shared manager, constructed on the first call.
    static WorldManager* sharedInstance();
    // The shared manager when one exists, else null (nothing is constructed).
    static WorldManager* existingInstance() { return _instance; }
    // Replaces the shared manager (not owned; null: the next call constructs one). Tests only.
    static void setSharedInstance(WorldManager* manager);

    // Opens "database.sqlite" of the writable folder (copied from the resource on first run).
    WorldManager();
    // Opens the progress database the options describe.
    explicit WorldManager(const ProgressDatabase::Options& options);
    // Closes the connection and frees the lists' storage, not the records.
    ~WorldManager();
    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    // The star total over `worlds`.
    int numberOfSpecialComplete() const;
    // Wins of the duels without a parent.
    int numberOfOnlineVictories() const;
    // None outside the list.
    WorldDescriptor* worldAtIndex(int index) const;
    // Remembers the previous last level and posts the last-level event with the level as its data.
    void setLastLevel(LevelDescriptor* level);
    // {"cashBalance": coins, "starsTotal": star total}
    eng::ValueMap globalEventParameters() const;

    // --- Launch load ---

    // Builds the catalogues and both worlds, merges the stored progress, grants a new player's
    // start, picks the next experience unlock and restores the current skin and sword. Once.
    void loadDescriptors();
    // Builds the season's levels and reads its rows, once per season.
    void loadSeason(SeasonDescriptor* season);
    // Opens, without a notification, every character lock of a kind that is not stored whose
    // condition already holds.
    void updateNotPersistedLocks();
    // Deletes every record of the lists and the user, and empties them: for a manager whose
    // records nothing holds any more (a tool that launches many times in one process; the game
    // keeps its records for the run).
    void deleteRecords();

    // --- Built-in catalogues ---

    void createPowerUps();
    void createCharacters();
    void createSwords();
    // Append the item and its lock (a bundle lock is tied to the skin's bundle).
    void addCharacter(CharacterDescriptor* character);
    void addSword(SwordDescriptor* sword);
    void addMiniGame(MiniGameDescriptor* game);
    // A duel-wins lock counts the entry's parent, or the entry itself without one.
    void addOnlineMiniGame(OnlineMiniGameDescriptor* game);
    SeasonDescriptor* createSeason(int position, const std::string& name, const std::string& picture,
                                   int pageCount, int levelsPerPage);
    // Builders no screen reaches: the "Halloween" season, three mini games, the duel and its stages.
    void createSeasons();
    void createMiniGames();
    void createOnlineMiniGames();

    // Look-ups answer the first match in list order, or null.
    PowerUpDescriptor* powerUpForType(int type) const;
    MiniGameDescriptor* miniGameForType(int type) const;
    // The duel itself, never a stage.
    OnlineMiniGameDescriptor* onlineMiniGameForType(int type) const;
    bool contentLockedBelongsToMiniGame(ContentLockedDescriptor* lock) const;
    // Mini games with a lock that is open (asking may open it and post).
    int numberOfMiniGamesAvailable() const;
    // Exact match of the sword theme's identifier.
    SwordDescriptor* swordForIdentifier(const std::string& identifier) const;
    SwordDescriptor* swordForContentLockedReferenceID(int referenceId) const;
    CharacterDescriptor* characterForContentLockedReferenceID(int referenceId) const;
    // Through the theme catalogue: an unknown key gives the first character, the key of a skin no
    // character uses gives null.
    CharacterDescriptor* characterForType(const std::string& key) const;
    CharacterDescriptor* characterForBundle(BundleDescriptor* bundle) const;
    CharacterDescriptor* characterForContentLocked(ContentLockedDescriptor* lock) const;
    // Characters with a gashapon lock; only the locked ones when `onlyLocked`.
    std::vector<CharacterDescriptor*> gashaponCharacters(bool onlyLocked) const;
    // Locked items behind an experience lock, without the one currently offered.
    std::vector<CharacterDescriptor*> XPAvailableCharacters() const;
    std::vector<SwordDescriptor*> XPAvailableSwords() const;
    // The upper-case localized text of the label.
    static std::string nameSwitch(const std::string& label);
    // Force a locked item's lock open (posting) and store the opening; nothing for an open item.
    void unlockCharacter(CharacterDescriptor* character);
    void unlockSword(SwordDescriptor* sword);

    // --- Current skin and sword, daily gift, server date, experience unlock ---

    // Makes the item current, hands its theme to the theme catalogue and stores its key; posts the
    // current-character event (the current character as data) when the item changed.
    void setCurrentCharacter(CharacterDescriptor* character);
    void setCurrentSword(SwordDescriptor* sword);
    // The first item, then the stored one when it exists and is open.
    void updateCurrentCharacter();
    void updateCurrentSword();
    // Calls back at once with whether a daily gift is due.
    void showDailyReward(const std::function<void(bool)>& callback);
    // Records a claim, dated by the due check that allowed it (or now), and writes the user.
    void applyCurrentDailyReward();
    DailyRewardDescriptor* dailyRewardAtIndex(int index) const;
    // The 30-day table; nothing calls it.
    void createDailyRewards();
    // 0 while no server date is known.
    int64_t currentDateBasedOnServerDate() const;
    // No server on this platform: does nothing and never calls back.
    void updateLastServerDate(const std::function<void(bool)>& callback);
    // Picks and prices the next item experience buys and writes the user; nothing when none is left.
    void updateNextAvailableUnlockable();

    // Where the current skin and sword are stored (not owned); null: the shared store.
    eng::SettingsStore* settingsStore = nullptr;
    // Seconds since the epoch; null: the wall clock.
    std::function<int64_t()> clock;

    // --- Progress database (the launch load calls these with `databaseMutex` held) ---

    // Creates the tables and adds the columns an older file lacks; each step on its own, a failed
    // step logged and the next one run.
    void runMigrations();
    // Merge the stored rows into the records (the first record that fits each row).
    void loadWorldRows();
    void loadLevelRows(WorldDescriptor* world);
    void loadMiniGameRows();
    void loadOnlineMiniGameRows();
    // Opens stored-kind locks silently.
    void loadContentLockRows();
    // The first Users row into the record; false when there is none.
    bool loadUserRow(UserDescriptor* record);
    void loadPowerUpRows();
    void loadSeasonGiftRows(SeasonDescriptor* season);

    // --- Row writers ---
    // Each locks `databaseMutex` for one transaction: a record without a row gets its INSERT and
    // its UPDATE together and keeps the new row's id only once committed. Each answers whether the
    // row is stored (one log line when not; the record keeps its values for the next write). Their
    // notifications and lock checks run after unlocking, so listeners may write again.
    //
    // A file locked by another connection is waited for at most kWriteDeadline per save, all its
    // statements together. A row that gives up on the lock is kept (the record, by pointer: records
    // live as long as the manager) and written again after the next write that succeeds, so its
    // values reach the file once the lock is gone.
    static constexpr std::chrono::milliseconds kWriteDeadline{1000};

    // Makes the writes of one save (a level and the user after a won level, say) one operation while
    // it lives: they share one write deadline, and once one has given up on a locked file the
    // others neither wait nor log again. Nested scopes join the outer one.
    class SaveScope {
      public:
        explicit SaveScope(WorldManager& manager);
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

      private:
        WorldManager& manager_;
        bool outermost_;
    };
    bool persistUserDescriptor(UserDescriptor* record);
    bool persistPowerUpDescriptor(PowerUpDescriptor* record);
    // Posts the level event (also after a failure), then checks every star-total lock. A level
    // without a world (a mission's) gets no row: false with one log line.
    bool persistLevelDescriptor(LevelDescriptor* record);
    // The one save of a won level: the level's row (when the level differs from its snapshot,
    // `LevelDescriptor::saveState`) and the user's row, in one transaction. Answers whether that
    // transaction stored its rows. A level without a world gets no row (one log line); the user's
    // row is still stored. After unlocking, when the level changed: its level event, the level
    // event of the next level when this completion opened it (the next level is not stored), then
    // the star-total lock checks.
    bool persistLevelCompletion(LevelDescriptor* level, UserDescriptor* user);
    bool persistWorldDescriptor(WorldDescriptor* record);
    bool persistMiniGameDescriptor(MiniGameDescriptor* record);
    // Then checks every online-wins lock.
    bool persistOnlineMiniGameDescriptor(OnlineMiniGameDescriptor* record);
    // Adds a ContentLocks row for a stored-kind lock (no duplicate check); false for other kinds.
    bool persistContentLockedDescriptor(ContentLockedDescriptor* record);
    bool persistSeasonGiftDescriptor(SeasonGiftDescriptor* record);

    // The discipline every writer above follows, for writers of records kept elsewhere (the event
    // manager's): one row write, whose statements run on the open connection inside one
    // transaction under `databaseMutex`, with the save's write deadline. They answer whether they
    // ran and may give a new row id, which goes to `id` (when not null) only once committed.
    struct RowWrite {
        // Names the row in the log line ("the operation 3").
        std::string what;
        // Takes the new row id; also names the row among the kept writes (null: `what` does).
        int* id = nullptr;
        std::function<bool(Database& database, std::optional<int64_t>& newId)> statements;
        // Whether a write that gives up on a locked file is kept and run again after the next write
        // that succeeds. Kept statements must own what they write (values or records that live as
        // long as the manager); a write that is not kept leaves its caller to try again.
        bool keptAfterLock = true;
    };
    // One locked transaction around the write; false, rolled back and logged with `what` when
    // anything failed (also without a connection). Not while `databaseMutex` is held.
    bool writeLocked(RowWrite write);
    // The parts in one transaction: each keeps its own new row id and, after a lock, its own kept
    // entry; `what` names the whole write in the log line.
    bool writeLocked(const std::string& what, std::vector<RowWrite> parts);
    bool writeLocked(const std::string& what, const std::function<bool()>& body);

    std::vector<MiniGameDescriptor*> miniGames;
    std::vector<OnlineMiniGameDescriptor*> onlineMiniGames;
    std::vector<ContentLockedDescriptor*> contentLocks;
    std::vector<CharacterDescriptor*> characters;
    std::vector<SwordDescriptor*> swords;
    std::vector<DailyRewardDescriptor*> dailyRewards;
    std::vector<PowerUpDescriptor*> powerUps;
    std::vector<WorldDescriptor*> worlds;
    std::vector<LevelDescriptor*> levels;
    std::vector<SeasonDescriptor*> seasons;
    int64_t lastDailyRewardCheck = 0;
    int64_t serverDate = 0;
    int64_t serverDateTakenAt = 0;
    LevelDescriptor* previousLastLevel = nullptr;
    UserDescriptor* user = nullptr;
    ContentLockedDescriptor* shurikenContentLocked = nullptr;
    // The locks of the seasons, missions, grenade, hostage and backfire modes: no catalogue builds
    // them, so each stays null (a tile without a lock). Not owned.
    ContentLockedDescriptor* seasonsContentLocked = nullptr;
    ContentLockedDescriptor* missionsContentLocked = nullptr;
    ContentLockedDescriptor* grenadeContentLocked = nullptr;
    ContentLockedDescriptor* hostageContentLocked = nullptr;
    ContentLockedDescriptor* backfireContentLocked = nullptr;
    // Experience costs of the successive unlocks.
    std::vector<int> unlockableCosts;
    // Retained; may be without a handle when the file could not be opened.
    Database* database = nullptr;
    // Held by every writer around its transaction; not recursive: nothing that writes may run
    // while it is held.
    std::mutex databaseMutex;
    LevelDescriptor* lastLevel = nullptr;
    CharacterDescriptor* currentCharacter = nullptr;
    SwordDescriptor* currentSword = nullptr;

    static WorldManager* _instance;

  private:
    // The current user's balances for the publisher bridge's economy report; handed to the bridge
    // by the launch load, taken back by the destructor.
    UserBalanceProvider balance_{*this};
    // A record's write: its INSERT when `id` is below 0, then its UPDATE on the row; `id` takes
    // the new row's id only after the commit. Both functions keep what they need by value.
    template <typename Insert, typename Update>
    bool writeRecord(const std::string& what, int& id, Insert insert, Update update);
    // That write, not run yet.
    template <typename Insert, typename Update>
    RowWrite recordWrite(const std::string& what, int& id, Insert insert, Update update);
    RowWrite userRowWrite(UserDescriptor* user);
    RowWrite levelRowWrite(LevelDescriptor* level);
    // Runs the parts' transaction on the open connection (the mutex held); the error when it failed.
    bool runTransaction(const std::vector<RowWrite>& parts, std::string& error);
    // Rows kept after giving up on a lock, in the order they were first asked for.
    std::vector<RowWrite> pendingWrites_;
    // The open save: its deadline, and whether one of its writes already gave up on a lock.
    int saveDepth_ = 0;
    std::chrono::steady_clock::time_point saveDeadline_;
    bool saveGaveUp_ = false;
    void checkLocksOfType(int type);
    eng::SettingsStore& settings() const;
    int64_t now() const;
};
