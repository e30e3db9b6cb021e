#pragma once

#include "AssetCheck.h"

#include <string>
#include <vector>

namespace asset_check {

// One file the sound manager played, as its audio engine was asked to play it.
struct PlayedSound {
    std::string operation;  // "SoundManager::playBomb"
    std::string file;       // "bomb.ogg", as the search paths resolve it
    float volume = 1.0f;    // the volume the play asked for (before the music's own 0.3)
    bool music = false;
};

// Every sound the game's code plays: each named play operation of the sound manager, called with
// effects and music switched on over the recording audio back end (which takes any name as a
// playable file), the soundtrack started, and the two numbered tables dealt out by their own
// operations (every scream of a burst, the impacts until each has come up). A name is listed
// once per operation that plays it. The shared audio engine is ended afterwards.
std::vector<PlayedSound> playedSounds();

// The same, as names for the asset check (group "played sound").
std::vector<CatalogueName> playedSoundNames();

}  // namespace asset_check
