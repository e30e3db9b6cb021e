#pragma once

#include <array>
#include <string>

// The kinds of assets the code names; the asset check fails on a missing name of any of them.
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
