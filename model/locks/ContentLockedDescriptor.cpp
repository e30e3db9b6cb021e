/*
 * Decides whether a lock is open and announces its opening. unLocked sorts the types into three
 * paths: force-only types report just the latch, type 3 asks its bundle, and the rest compare
 * count() with `target`. The openings made by unLocked and forceUnlocked go through open(), while
 * setBundle sets the latch directly and posts nothing.
 */
#include "model/locks/ContentLockedDescriptor.h"

#include "core/localization/LocalizationManager.h"
#include "model/events/ModelEvents.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/shop/BundleDescriptor.h"
#include "model/world/WorldManager.h"

namespace {
// Bit n stands for type n: 0x315 is binary 11 0001 0101, so bits 0, 2, 4, 8 and 9 are set.
constexpr uint32_t kStoredTypes = 0x315;

// The range test comes first because shifting by a negative amount or by 32 and more is undefined.
bool opensOnlyByForce(ContentLockedUnlockType type) {
    return type >= 0 && type <= 9 && ((kStoredTypes >> type) & 1u) != 0;
}
}  // namespace

ContentLockedDescriptor* ContentLockedDescriptor::create(ContentLockedUnlockType type, int target,
                                                         int referenceId) {
    auto* lock = new ContentLockedDescriptor();
    lock->setUnlockType(type);
    lock->target = target;
    lock->referenceID = referenceId;
    return lock;
}

// Types without a key leave `text` untouched, so a hint from an earlier type stays.
void ContentLockedDescriptor::setUnlockType(ContentLockedUnlockType type) {
    unlockType = type;
    const char* key = type == 2   ? "unlock.daily"
                      : type == 4 ? "unlock.gashapon"
                      : type == 5 ? "unlock.scratch"
                                  : nullptr;
    if (key) text = LocalizationManager::sharedInstance()->getLocalizedString(key, "");
}

bool ContentLockedDescriptor::shouldBePersisted() const {
    return opensOnlyByForce(unlockType);
}

// Once latched, the condition is not checked again and nothing more is posted from here. For type
// 7 with target 3, two wins return false and the third opens the lock.
bool ContentLockedDescriptor::unLocked(bool notify) {
    if (opensOnlyByForce(unlockType) || isUnlocked) return isUnlocked;
    if (unlockType == 3) {
        if (!bundle || !bundle->purchased()) return false;
        open(notify);
        return true;
    }
    if (count() < target) return false;
    open(notify);
    return true;
}

void ContentLockedDescriptor::forceUnlocked(bool notify) {
    open(notify);
}

void ContentLockedDescriptor::notifyUnlock() {
    ModelEvents::post(kUnlockEvent, this);
}

// Passing null or an unbought bundle does not close a lock that is already open.
void ContentLockedDescriptor::setBundle(BundleDescriptor* value) {
    bundle = value;
    if (bundle && bundle->purchased()) isUnlocked = true;
}

int ContentLockedDescriptor::achieved() const {
    return unlockType == 7 || unlockType == 1 ? count() : 0;
}

int ContentLockedDescriptor::count() const {
    // Asking must not create the manager (and open the player's database): that is the launch's.
    WorldManager* manager = WorldManager::existingInstance();
    if (unlockType == 7) {
        // An attached duel replaces the overall total, and works without the manager.
        if (onlineMiniGame) return onlineMiniGame->wins();
        return manager ? manager->numberOfOnlineVictories() : 0;
    }
    if (unlockType == 1) return manager ? manager->numberOfSpecialComplete() : 0;
    return 0;
}

// The latch is set before posting, so a listener that asks this lock during the event finds it
// open and does not trigger a second one.
void ContentLockedDescriptor::open(bool notify) {
    isUnlocked = true;
    if (notify) notifyUnlock();
}
