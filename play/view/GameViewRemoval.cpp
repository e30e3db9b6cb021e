// The removal queue, emptied at the end of every frame and after every cut, with the breaks and
// explosions of what it removes and the outcome steps that follow.
#include "play/view/GameView.h"

#include "core/sound/SoundManager.h"

#include <algorithm>

void GameView::cleanPolygonsToRemove() {
    while (!shapesToRemove.empty()) {
        ForwardRefPtr<Shapes::Shape> shape = shapesToRemove.at(0);
        if (auto* body = dynamic_cast<CuttableComposedShape*>(shape.get())) {
            for (Switch* button : switches) {
                auto& bodies = button->controlledBodies;
                auto it = std::find(bodies.begin(), bodies.end(), body);
                if (it != bodies.end()) bodies.erase(it);
            }
        }
        // A character dies when any of its parts leaves; dead, it is awake, so its pins (which go
        // with the part) are never read again.
        if (auto* part = dynamic_cast<KillablePart*>(shape.get()); part && part->ownerVictim) {
            part->ownerVictim->setKilled(true);
            updateAllVictimsAreKilled();
            checkIfLevelIsComplete();
        }
        if (auto* element = dynamic_cast<CuttableCompatible*>(shape.get()); element && element->isTriggered) {
            // A body both breakable and a bomb breaks, then explodes.
            if (element->isBreakable) {
                soundManager->playBreakable();
                addParticleForShape(shape.get());
            }
            if (element->isBomb) explodeBomb(shape.get());
        }
        if (world) {
            // The body goes now, with its joints, even while something still holds the shape: a
            // removed body never lingers in Box2D, invisible and colliding.
            world->removeShape(shape.get());
            world->detachShape(shape.get());
        }
        shapesToRemove.erase(0);
        checkIfLevelIsComplete();
    }
    showResetBarIfNecessary();
}
