// What a cut does to a character's body part.
#include "play/view/GameView.h"

void GameView::bodyWasCut(CuttableComposedShape*) {}

void GameView::newPartFromPiece(CuttableComposedShape*, CuttableComposedShape*, CuttablePolygon*) {}

void GameView::passBloodOver(CuttableComposedShape*, CuttableComposedShape*) {}
