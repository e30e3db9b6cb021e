/*
 * Passes a bundle's purchase on to the content locks that point at this same object.
 */
#include "model/shop/BundleDescriptor.h"

#include "model/locks/ContentLockedDescriptor.h"
#include "model/world/WorldManager.h"

void BundleDescriptor::didGetPurchased() {
    for (ContentLockedDescriptor* lock : WorldManager::sharedInstance()->contentLocks)
        if (lock->bundle == this) lock->unLocked();
}
