/*
 * Builds a skin record that keeps the given theme and lock pointers as they are, and exposes its
 * name alone as event data.
 */
#include "model/records/CharacterDescriptor.h"

CharacterDescriptor* CharacterDescriptor::create(CharacterTheme* theme, const std::string& name,
                                                 ContentLockedDescriptor* lock) {
    auto* character = new CharacterDescriptor();
    character->theme = theme;
    character->name = name;
    character->lock = lock;
    return character;
}

eng::ValueMap CharacterDescriptor::eventDictionary() const {
    return {{"name", eng::Value(name)}};
}
