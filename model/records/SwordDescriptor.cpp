/*
 * Builds a sword record around the given theme and lock pointers, without copying what they point
 * to, and offers its name as event data.
 */
#include "model/records/SwordDescriptor.h"

SwordDescriptor* SwordDescriptor::create(SwordTheme* theme, const std::string& name,
                                         ContentLockedDescriptor* lock) {
    auto* sword = new SwordDescriptor();
    sword->theme = theme;
    sword->name = name;
    sword->lock = lock;
    return sword;
}

eng::ValueMap SwordDescriptor::eventDictionary() const {
    return {{"name", eng::Value(name)}};
}
