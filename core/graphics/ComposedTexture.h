#pragma once

#include "core/drawing/UCGContext.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

// A texture drawn once over a cleared background:
//
//     auto* context = composed->createContext(64, 64, {1, 1, 1, 1});
//     ... draw into context ...
//     composed->finalise();
//     sprite->setTexture(composed->getTexture2D());
//
// A zero or negative size is refused: null context, one log line, and no texture.
class ComposedTexture : public eng::Ref {
  public:
    // Autoreleased, or null.
    static ComposedTexture* create();
    ComposedTexture() = default;
    ~ComposedTexture() override;

    virtual bool init();

    // A context on a new target of the size (truncated to whole points) that will be cleared
    // to `colour`. The context takes the target's size.
    Utils::UCGContext* createContext(float width, float height, const eng::Color4F& colour);
    // Renders the context over the cleared background.
    void finalise();
    // The target's texture set to linear filtering and clamp-to-edge wrapping (null without one).
    eng::Texture* getTexture2D();
    // The same texture set to linear filtering and repeat wrapping.
    eng::Texture* getRepeatingTexture2D();

    eng::RenderTarget* renderTarget = nullptr;  // retained
    Utils::UCGContext* context = nullptr;       // a child of the target

  private:
    eng::Color4F clearColour_;
    bool pending_ = false;
};
