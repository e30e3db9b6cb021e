// What a cut does to a character's body part: its victim dies, each part cut from it gets its
// share of the picture and bleeds from its cut face, and the blood already running passes on.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/base/SharedRandom.h"
#include "play/characters/KillablePart.h"
#include "play/characters/KillablePartBlood.h"
#include "play/characters/Victim.h"

#include <cmath>

namespace {

// A blood emitter on a piece's outline.
constexpr float kOutlineTolerance = 0.01f;
// Blood emitters along a cut are this many drop sizes apart, scaled by the victim's size.
constexpr float kBloodSpacing = 1.1f;
// The picture-space cut line reaches this many crossing lengths beyond its entry point.
constexpr float kPictureLineReach = 10.0f;

// The piece's vertices moved by `offset`, as a picture polygon.
ForwardRefPtr<CuttablePolygon> movedOutline(const Shapes::Polygon& piece, eng::Vec2 offset) {
    ForwardRefPtr<CuttablePolygon> outline = CuttablePolygon::create();
    if (!outline) return outline;
    for (const eng::Vec2& v : piece.vertices) outline->addVertex(v + offset);
    return outline;
}

}  // namespace

void GameView::bodyWasCut(CuttableComposedShape* body) {
    auto* part = dynamic_cast<KillablePart*>(body);
    if (part && part->ownerVictim) part->ownerVictim->setKilled(true);
}

void GameView::newPartFromPiece(CuttableComposedShape* made, CuttableComposedShape* old,
                                CuttablePolygon* piece) {
    auto* from = dynamic_cast<KillablePart*>(old);
    auto* part = dynamic_cast<KillablePart*>(made);
    if (!from || !part || !piece) return;
    const eng::Vec2 half(0.5f * from->textureSize.width, 0.5f * from->textureSize.height);
    const Intersection* cut = piece->intersection;
    if (!cut) {
        // An uncut piece that touches no other: its own outline in picture space, as when the cut
        // misses the picture, and no blood of its own.
        part->texturePolygon = movedOutline(*piece, half);
        return;
    }

    // The crossing in picture space, its line reaching far beyond the picture both ways.
    ForwardRefPtr<Intersection> pictureCut = Intersection::create();
    pictureCut->piece = from->texturePolygon.get();
    const eng::Vec2 entry = cut->entryPoint + half, exit = cut->exitPoint + half;
    const eng::Vec2 lineStart = Utils::barycenter(entry, exit, -kPictureLineReach);
    const eng::Vec2 lineEnd = Utils::barycenter(entry, exit, kPictureLineReach);
    if (from->texturePolygon) {
        const Shapes::VertexList& v = from->texturePolygon->vertices;
        for (size_t j = 0; j < v.size(); ++j) {
            const eng::Vec2 a = v[j], b = v[j + 1 == v.size() ? 0 : j + 1];
            if (!Utils::twoSegmentsIntersect(lineStart, lineEnd, a, b)) continue;
            // The helper answers one orientation of the two lines only: the other one is the
            // edge taken backwards. Parallel lines have no crossing either way.
            eng::Vec2 crossing;
            if (!Utils::intersectionWithPoints(crossing, lineStart, lineEnd, a, b) &&
                !Utils::intersectionWithPoints(crossing, lineStart, lineEnd, b, a))
                continue;
            if (Utils::distanceBetweenPoints(crossing, entry) <
                Utils::distanceBetweenPoints(crossing, exit)) {
                pictureCut->setEntryPoint(crossing);
            } else {
                pictureCut->setExitPoint(crossing);
            }
        }
    }
    part->texturePolygon = CuttablePolygon::create();

    // Blood out of the cut face, away from the piece.
    const float angle = Utils::angleRadianBetweenPoints(cut->entryPoint, cut->exitPoint) +
                        (cut->edgeIndex == 0 ? 0.5f : -0.5f) * static_cast<float>(M_PI);
    const float length = Utils::distanceBetweenPoints(cut->entryPoint, cut->exitPoint);
    const float size = 2.0f * bloodParticleSize;
    const float scale = part->ownerVictim ? part->ownerVictim->relativeArea : 0.0f;
    const float spacing = size * kBloodSpacing * scale;
    int count = spacing > 0.0f ? static_cast<int>(std::ceil(length / spacing)) : 1;
    if (count < 1) count = 1;
    if (!bloodDisabled && bloodSound) bloodSound->play();
    for (int k = 1; k <= count; ++k) {
        KillablePartBlood* blood = KillablePartBlood::create();
        if (!blood) continue;
        blood->emitAngle = angle;
        blood->emitOffset = cut->entryPoint + (cut->exitPoint - cut->entryPoint) *
                                                  (static_cast<float>(k) / static_cast<float>(count + 1));
        part->addbloodPart(blood, 40 + eng::SharedRandom::intInRange(0, 39));
    }

    if (pictureCut->entryMissing || pictureCut->exitMissing) {
        part->texturePolygon = movedOutline(*piece, half);
        return;
    }
    pictureCut->splitPolygon(piece->isRightHalf);
    const CuttablePolygon* pictureHalf =
        piece->isRightHalf ? pictureCut->rightHalf.get() : pictureCut->leftHalf.get();
    if (pictureHalf) {
        for (const eng::Vec2& v : pictureHalf->vertices) part->texturePolygon->addVertex(v);
    }
}

void GameView::passBloodOver(CuttableComposedShape* made, CuttableComposedShape* old) {
    auto* from = dynamic_cast<KillablePart*>(old);
    auto* part = dynamic_cast<KillablePart*>(made);
    if (!from || !part) return;
    for (KillablePartBlood* blood : from->bloods) {
        for (Shapes::Shape* child : part->children) {
            auto* piece = dynamic_cast<Shapes::Polygon*>(child);
            if (piece && piece->pointIntersects(blood->emitOffset, kOutlineTolerance, true, true))
                part->bloods.pushBack(blood);
        }
    }
}
