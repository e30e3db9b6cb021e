#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace eng {

class Sprite;

// A node whose children are sprites over one texture. They draw in the usual order, and since they
// share the texture (and, unless a child changes it, the blend), the renderer sends them to the
// GPU as a single draw call. A child that is not a sprite of the batch's texture is refused with
// a log line.
class SpriteBatch : public Node {
  public:
    static constexpr size_t DEFAULT_CAPACITY = 150;

    static SpriteBatch* create(const std::string& file, size_t capacity = DEFAULT_CAPACITY);
    static SpriteBatch* createWithTexture(Texture* texture, size_t capacity = DEFAULT_CAPACITY);

    virtual bool initWithTexture(Texture* texture, size_t capacity);

    Texture* texture() const { return texture_.get(); }

    using Node::addChild;
    // (Every other addChild form ends here.)
    void addChild(Node* child, int localZOrder, int tag) override;

  private:
    bool accepts(Node* child) const;

    RefPtr<Texture> texture_;
};

}  // namespace eng
