#pragma once

#include <cstdint>
#include <string>

class OnlineMiniGameDescriptor;
class BundleDescriptor;

// The condition a lock opens on:
//  0 coins purchase, 2 daily reward, 4 gashapon, 8 experience, 9: only by force (stored);
//  1 star total reaches `target`; 3 its bundle is bought; 5, 6 and 10 up: a count of 0 reaches
//  `target`; 7 duel wins reach `target` (not stored: worked out again at each check).
using ContentLockedUnlockType = int32_t;

// The unlock condition of one item (skin, sword, mini game, duel stage, game mode). An opening is
// announced with "did_unlock_content_locked_notification" (the lock as its data) and latches for
// the run. Made by `create`, never freed. Main thread only; notifications run before returning.
class ContentLockedDescriptor {
  public:
    static constexpr const char* kUnlockEvent = "did_unlock_content_locked_notification";

    // A closed lock (caller owns it).
    static ContentLockedDescriptor* create(ContentLockedUnlockType type, int target, int referenceId = 0);

    // Types 2, 4 and 5 take their hint text from the main string table.
    void setUnlockType(ContentLockedUnlockType type);
    // Types 0, 2, 4, 8 and 9: an opening is stored as a ContentLocks row.
    bool shouldBePersisted() const;
    // Whether the lock is open; opens it (posting when `notify`) when its condition holds now.
    bool unLocked(bool notify = true);
    // !unLocked(): asking can open the lock and post.
    bool locked() { return !unLocked(true); }
    // Opens the lock; posts when `notify`, also when it was open already.
    void forceUnlocked(bool notify = true);
    void notifyUnlock();
    // Not owned; a bundle already bought opens the lock silently.
    void setBundle(BundleDescriptor* value);
    // Duel wins for type 7, the star total for type 1, else 0.
    int achieved() const;

    int target = 0;
    int referenceID = 0;
    // Hint shown by the lock overlay.
    std::string text;
    // Not owned; null counts the wins of all duels.
    OnlineMiniGameDescriptor* onlineMiniGame = nullptr;
    bool isUnlocked = false;
    ContentLockedUnlockType unlockType = 0;
    BundleDescriptor* bundle = nullptr;

  private:
    int count() const;
    void open(bool notify);
};
