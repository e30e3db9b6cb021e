#pragma once

#include "engine/base/Value.h"

#include <string>

class CharacterTheme;
class ContentLockedDescriptor;

// A hero skin the player can own: its drawing theme (whose type name, such as "killer_normal", is the item's
// key), its shown name and its unlock condition (none: always open). Pointers are not owned.
class CharacterDescriptor {
  public:
    // A new record (caller owns it).
    static CharacterDescriptor* create(CharacterTheme* theme, const std::string& name,
                                       ContentLockedDescriptor* lock);
    // {"name": name}, sent with the unlock events.
    eng::ValueMap eventDictionary() const;

    CharacterTheme* theme = nullptr;
    std::string name;
    ContentLockedDescriptor* lock = nullptr;
};
