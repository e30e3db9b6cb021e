#pragma once

#include "engine/base/Value.h"

#include <string>

class SwordTheme;
class ContentLockedDescriptor;

// A sword the player can own: its drawing theme (whose identifier is the item's key), its shown
// name and its unlock condition (none: always open). Pointers are not owned.
class SwordDescriptor {
  public:
    // A new record (caller owns it).
    static SwordDescriptor* create(SwordTheme* theme, const std::string& name, ContentLockedDescriptor* lock);
    // {"name": name}, sent with the unlock events.
    eng::ValueMap eventDictionary() const;

    SwordTheme* theme = nullptr;
    std::string name;
    ContentLockedDescriptor* lock = nullptr;
};
