/*
 * Keeps loaded textures in a map so that a second request for a picture costs no decoding or
 * upload. `addImage` resolves the name, looks in the map and, on a miss, decodes, premultiplies,
 * uploads and stores. A failure stores nothing, so a later call tries again. The remove methods
 * give up only the cache's own reference.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"

namespace eng {

TextureCache::~TextureCache() = default;

std::string TextureCache::resolvePath(const std::string& path) {
    return Files::shared().fullPathForFilename(path);
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: empty picture name");
        return nullptr;
    }
    const std::string key = resolvePath(path);
    if (key.empty()) {
        log("TextureCache: cannot load picture %s (not found)", path.c_str());
        return nullptr;
    }
    if (Texture* t = textureForKey(key)) return t;
    Image image;
    std::string error;
    if (!Image::loadPng(key, image, &error, Texture::maxSize())) {
        log("TextureCache: cannot load picture %s (%s)", path.c_str(), error.c_str());
        return nullptr;
    }
    // Has to come before the texture is made, which uploads these pixels and copies the image's
    // `premultiplied` flag.
    image.premultiplyAlpha();
    Texture* texture = Texture::createWithImage(image);
    if (!texture) {
        log("TextureCache: cannot make a texture of %s", path.c_str());
        return nullptr;
    }
    texture->setPath(key);
    // The new texture is autoreleased, so this entry's reference is what keeps it alive once the
    // pool drains.
    textures_[key] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture || key.empty()) return;
    // An existing entry under the same key is replaced, which drops the cache's reference to the
    // earlier texture.
    textures_[key] = texture;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    if (it == textures_.end()) {
        // The exact key is tried first, so a key given to `addTexture` is found even when it names
        // no file.
        const std::string full = resolvePath(path);
        if (!full.empty()) it = textures_.find(full);
    }
    return it == textures_.end() ? nullptr : it->second.get();
}

std::vector<RefPtr<Texture>> TextureCache::textures() const {
    std::vector<RefPtr<Texture>> out;
    out.reserve(textures_.size());
    for (const auto& [key, texture] : textures_) out.push_back(texture);
    return out;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache's own reference only (autoreleased-but-unheld counts as unused too once the
        // frame's pool is drained).
        if (it->second->referenceCount() == 1) {
            // Erasing invalidates `it`, so the loop goes on from the iterator that `erase`
            // returns.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        // Compares pointers because `addTexture` does not write its key to the texture's path.
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng
