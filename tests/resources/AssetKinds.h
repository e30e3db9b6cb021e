#pragma once

#include <array>
#include <string>

// The kinds of assets the code names, and which of them the asset check fails on when missing.
enum class AssetKind { Fonts, Keys, Database, Pictures, Sounds, Packs };

inline constexpr std::array<AssetKind, 6> kAllAssetKinds = {AssetKind::Fonts,    AssetKind::Keys,
                                                            AssetKind::Database, AssetKind::Pictures,
                                                            AssetKind::Sounds,   AssetKind::Packs};

inline const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Fonts: return "font";
        case AssetKind::Keys: return "localisation";
        case AssetKind::Database: return "database";
        case AssetKind::Pictures: return "picture";
        case AssetKind::Sounds: return "sound";
        case AssetKind::Packs: return "level pack";
    }
    return "?";
}

struct KindSwitches {
    bool fonts = false;
    bool keys = false;
    bool database = false;
    bool pictures = false;
    bool sounds = false;
    bool packs = false;

    bool on(AssetKind kind) const {
        switch (kind) {
            case AssetKind::Fonts: return fonts;
            case AssetKind::Keys: return keys;
            case AssetKind::Database: return database;
            case AssetKind::Pictures: return pictures;
            case AssetKind::Sounds: return sounds;
            case AssetKind::Packs: return packs;
        }
        return false;
    }
};

// The kinds the game's folder holds. A kind is switched on in the change that adds its files; the
// names of the kinds still off are collected all the same (the sentinel test sees them). The change
// that switches on the last kind removes the switches, so that every kind is always checked.
inline constexpr KindSwitches kCheckedKinds = {
    /* fonts */ true,
    /* keys */ true,
    /* database */ true,
    /* pictures */ true,
    /* sounds */ true,
    /* packs */ false,
};
