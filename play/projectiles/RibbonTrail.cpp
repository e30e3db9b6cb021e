/*
 * Turns a stream of positions into a tapering textured strip. Each sampled position shifts the
 * stored ones back by one, sets the cross direction of the newest two and rebuilds the vertices
 * and texture coordinates; drawing only hands those arrays to GL. The arrays are sized once in
 * `initType`, and `pointCount` says how much of them is in use. Until two points are stored there
 * is no direction, and nothing is drawn.
 */
#include "play/projectiles/RibbonTrail.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/GLState.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

RibbonTrail* RibbonTrail::createType(int maxPoints) {
    auto* ribbon = new RibbonTrail();
    if (ribbon->initType(maxPoints)) {
        ribbon->autorelease();
        return ribbon;
    }
    delete ribbon;
    return nullptr;
}

bool RibbonTrail::init() {
    if (!eng::VectorNode::init()) return false;
    pointCount = 0;
    points.clear();
    angles.clear();
    vertices.clear();
    texCoords.clear();
    return true;
}

bool RibbonTrail::initType(int capacity) {
    if (!init()) return false;
    if (capacity < 1) return false;
    sampleInterval = 1;
    maxPoints = capacity;
    const auto n = static_cast<size_t>(capacity);
    // Four floats a point: two vertices of two coordinates each, so 10 points take 40 floats in
    // either array. The updates index up to `maxPoints` without growing anything, so the sizes
    // must stay matched to it.
    vertices.assign(4 * n, 0.0f);
    texCoords.assign(4 * n, 0.0f);
    points.assign(n, eng::Vec2());
    angles.assign(n, 0.0f);
    return true;
}

void RibbonTrail::updateWithPosition(eng::Vec2 position) {
    if (maxPoints < 1) return;
    if (pointCount == 0) {
        pointCount = 1;
        framesSinceSample = 0;
        points[0] = position;
        return;
    }
    // With an interval of 3, two calls return here and the third takes its position.
    if (++framesSinceSample != sampleInterval) return;
    framesSinceSample = 0;
    if (pointCount < maxPoints) ++pointCount;
    // The whole capacity shifts, so the oldest position drops off once the ribbon is full.
    for (int32_t i = maxPoints - 1; i >= 1; --i) {
        angles[i] = angles[i - 1];
        points[i] = points[i - 1];
    }
    points[0] = position;
    calculateAngles();
    updateVertices();
}

void RibbonTrail::calculateAngles() {
    if (pointCount < 2) return;
    // The step from the previous position to the new one; two equal positions give 0.
    const double d = Utils::angleRadianBetweenPoints(points[1], points[0]);
    const auto cross = static_cast<float>(-kPi / 2.0 - d);
    angles[0] = cross;
    // The second point is set again because its shifted angle belongs to the step before, or, at
    // the second sample, to no step at all. Older points keep the angle they had.
    angles[1] = cross;
}

void RibbonTrail::updateVertices() {
    if (pointCount < 2) return;
    const int32_t n = pointCount;
    for (int32_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n - 1);
        // The half width falls in a straight line along the ribbon: with `halfWidth` 10 and three
        // points it is 9.9, 4.95 and 0. The return above for fewer than two points also keeps `n -
        // 1` from being zero.
        const float a = (1.0f - (0.99f * f + 0.01f)) * halfWidth;
        const float theta = angles[i];
        const double opposite = static_cast<double>(theta) + kPi;
        const eng::Vec2 p = points[i];
        float* v = &vertices[4 * static_cast<size_t>(i)];
        // The two vertices lie on opposite sides of the point, half a turn apart. A step with d =
        // 0 has a cross angle of −π/2, which puts the first vertex at p.y + a and the second at
        // p.y − a.
        v[0] = p.x + a * std::cos(theta);
        v[1] = p.y - a * std::sin(theta);
        v[2] = p.x + a * static_cast<float>(std::cos(opposite));
        v[3] = p.y - a * static_cast<float>(std::sin(opposite));
        float* t = &texCoords[4 * static_cast<size_t>(i)];
        t[0] = f;
        t[1] = 0.0f;
        t[2] = f;
        t[3] = 1.0f;
    }
}

void RibbonTrail::draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t) {
    if (!renderer) return;
    // The callback holds `this` and reads the arrays when it runs, so the ribbon must still be
    // alive then.
    renderer->addCustom(globalZOrder(), transform,
                        [this](eng::Renderer* r, const eng::Mat4& modelView) { drawTexture(r, modelView); });
}

void RibbonTrail::drawTexture(eng::Renderer* renderer, const eng::Mat4& modelView) {
    if (pointCount < 2 || !renderer) return;
    eng::Program* program = renderer->program(eng::ProgramCache::POSITION_TEXTURE);
    if (!program) return;
    program->setTransform(renderer->projection() * modelView);
    // The picture is premultiplied.
    eng::GLState::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    eng::GLState::enableVertexAttribs(eng::GLState::VERTEX_ATTRIB_FLAG_POSITION |
                                      eng::GLState::VERTEX_ATTRIB_FLAG_TEX_COORD);
    eng::Texture* texture = textureSprite ? textureSprite->texture() : nullptr;
    eng::GLState::bindTexture2D(texture ? texture->glName() : 0);
    // Both pointers name the vectors' own memory, which GL reads at `glDrawArrays`; the vectors
    // must not be resized in between, and with an array buffer bound GL would take the pointers as
    // offsets.
    glVertexAttribPointer(eng::GLState::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glVertexAttribPointer(eng::GLState::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    // Ten points make 20 vertices, and so a strip of 18 triangles.
    const auto count = static_cast<GLsizei>(2 * pointCount);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    renderer->addDrawStats(1, static_cast<uint32_t>(count));
}
