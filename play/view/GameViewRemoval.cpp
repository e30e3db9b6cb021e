// The removal queue, emptied at the end of every frame.
#include "play/view/GameView.h"

void GameView::cleanPolygonsToRemove() {
    while (!shapesToRemove.empty()) {
        ForwardRefPtr<Shapes::Shape> shape = shapesToRemove.at(0);
        // A character dies when any of its parts leaves; dead, it is awake, so its pins (which go
        // with the part) are never read again.
        if (auto* part = dynamic_cast<KillablePart*>(shape.get()); part && part->ownerVictim) {
            part->ownerVictim->setKilled(true);
        }
        if (world) {
            // The body goes now, with its joints, even while something still holds the shape: a
            // removed body never lingers in Box2D, invisible and colliding.
            world->removeShape(shape.get());
            world->detachShape(shape.get());
        }
        shapesToRemove.erase(0);
    }
}
