/*
 * Turns a kind into its lower-case name and back. The reverse lookup tries each entry of kKinds
 * against kindName, so the spellings live in one switch.
 */
#include "kit/Recipe.h"

namespace pictures {

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Icons:
            return "icons";
        case Kind::Characters:
            return "characters";
        case Kind::Swords:
            return "swords";
        case Kind::Backgrounds:
            return "backgrounds";
        case Kind::Play:
            return "play";
        case Kind::Interface:
            return "interface";
    }
    return "?";
}

bool kindForName(const std::string& name, Kind& kind) {
    for (Kind k : kKinds) {
        if (name == kindName(k)) {
            kind = k;
            return true;
        }
    }
    // No match leaves kind as the caller set it.
    return false;
}

}  // namespace pictures
