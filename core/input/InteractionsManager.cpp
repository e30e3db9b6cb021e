#include "core/input/InteractionsManager.h"

InteractionsManager* InteractionsManager::sharedInstance() {
    static auto* instance = new InteractionsManager();
    return instance;
}
