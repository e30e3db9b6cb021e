#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

struct Image;

// A GL texture (RGBA, 8 bits a channel). Row 0 of the uploaded data is texture coordinate t = 0;
// pictures are uploaded top row first, so sprites show them upright, while a render target's
// texture holds its bottom row at t = 0 and shows upside down when used directly.
class Texture : public Ref {
  public:
    struct Params {
        uint32_t minFilter, magFilter, wrapS, wrapT;
    };
    // Linear filtering, clamped to the edge (the default of every texture).
    static const Params CLAMP_LINEAR;
    // Linear filtering, repeating in both directions.
    static const Params REPEAT_LINEAR;

    // RGBA bytes, rows in upload order. Answers autoreleased, or null.
    static Texture* createWithData(const uint8_t* rgba, int pixelsWide, int pixelsHigh,
                                   bool premultipliedAlpha);
    static Texture* createWithImage(const Image& image);
    // The widest or highest texture the renderer takes: GL's answer, or 4096 where GL cannot be
    // asked (no current context).
    static int maxSize();
    // An empty texture of the given size (render targets).
    static Texture* createEmpty(int pixelsWide, int pixelsHigh);
    ~Texture() override;

    uint32_t glName() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Size in points: pixels / the director's content scale factor.
    Size contentSize() const;
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Every pixel has alpha 255: decided from the data at upload (false for empty textures);
    // an owner that fills a texture wholly opaque (a render target cleared opaque and drawn over)
    // may say so. Sprites draw such pictures without blending.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    void setPremultipliedAlpha(bool p) { premultiplied_ = p; }
    void setTexParameters(const Params& params);
    const Params& texParameters() const { return params_; }
    // The path the cache keyed it by (empty for textures not from a file).
    const std::string& path() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

  private:
    Texture() = default;
    bool init(const uint8_t* rgba, int w, int h, bool premultiplied);

    uint32_t name_ = 0;
    // The context generation the name belongs to (GLState::contextGeneration).
    uint32_t context_ = 0;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    bool opaque_ = false;
    Params params_{};
    std::string path_;
};

}  // namespace eng
