/*
 * Restricts a node's children to sprites of one texture, so that their quads can be merged. It has
 * no drawing code of its own: the check on adding is its whole part in the batching.
 */
#include "engine/draw2d/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteBatch* SpriteBatch::create(const std::string& file, size_t capacity) {
    return createWithTexture(Director::instance()->textureCache()->addImage(file), capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, size_t capacity) {
    auto* batch = new SpriteBatch();
    if (!batch->initWithTexture(texture, capacity)) {
        // Deleted directly because autorelease is called only after a successful init.
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatch::initWithTexture(Texture* texture, size_t capacity) {
    if (!Node::init()) return false;
    if (!texture) {
        log("SpriteBatch: no texture");
        return false;
    }
    texture_ = texture;
    // Room made in advance, not a limit on the number of children.
    children_.reserve(capacity);
    return true;
}

bool SpriteBatch::accepts(Node* child) const {
    // The cast gives null for a null child as well as for another node type, so both are refused;
    // classes derived from Sprite pass.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->texture() != texture_.get()) {
        log("SpriteBatch: a child must be a sprite of the batch's texture");
        return false;
    }
    return true;
}

void SpriteBatch::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

}  // namespace eng
