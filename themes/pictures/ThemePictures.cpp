/*
 * Finds pictures through the resource paths and the texture cache, and wraps them in sprites on
 * request. `sprite` goes through `texture`, so both share the set of names already reported.
 */
#include "themes/pictures/ThemePictures.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/TextureCache.h"

#include <set>

namespace {

// Names already reported missing.
std::set<std::string>& reported() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

namespace ThemePictures {

eng::Texture* texture(const std::string& name) {
    eng::TextureCache* cache = eng::Director::instance()->textureCache();
    if (!name.empty() && !eng::TextureCache::resolvePath(name).empty()) {
        if (eng::Texture* loaded = cache->addImage(name)) return loaded;
        // The cache has logged why the file could not be read.
        reported().insert(name);
        return nullptr;
    }
    // `second` is true only when the name was not yet in the set, which limits the log to one line
    // per name. An empty name ends up here too.
    if (reported().insert(name).second) eng::log("ThemePictures: picture \"%s\" is missing", name.c_str());
    return nullptr;
}

eng::Sprite* sprite(const std::string& name) {
    eng::Texture* loaded = texture(name);
    return loaded ? eng::Sprite::createWithTexture(loaded) : nullptr;
}

void forgetReportedNames() {
    reported().clear();
}

}  // namespace ThemePictures
