// The removal queue, emptied at the end of every frame.
#include "play/view/GameView.h"

void GameView::cleanPolygonsToRemove() {
    while (!shapesToRemove.empty()) {
        ForwardRefPtr<Shapes::Shape> shape = shapesToRemove.at(0);
        if (world) {
            // The body goes now, with its joints, even while something still holds the shape: a
            // removed body never lingers in Box2D, invisible and colliding.
            world->removeShape(shape.get());
            world->detachShape(shape.get());
        }
        shapesToRemove.erase(0);
    }
}
