#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

// Textures loaded from PNG files, keyed by the resolved full path. Pictures are premultiplied
// by alpha at load (their textures say so, and sprites then blend with ONE, ONE_MINUS_SRC_ALPHA).
class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture or a newly loaded one; a missing or unreadable picture gives one log
    // line and null.
    Texture* addImage(const std::string& path);
    // Adds a texture under a key of the caller's choosing (no loading).
    void addTexture(const std::string& key, Texture* texture);
    // By key, or by a name that resolves to a cached full path.
    Texture* textureForKey(const std::string& path) const;
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeTexture(Texture* texture);
    void removeAllTextures();
    size_t count() const { return textures_.size(); }
    // Every cached texture (for a caller that keeps them loaded past `removeUnusedTextures`).
    std::vector<RefPtr<Texture>> textures() const;

    // The key a name is cached under: the full path found through the search paths (empty when
    // the file is not found).
    static std::string resolvePath(const std::string& path);

  private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace eng
