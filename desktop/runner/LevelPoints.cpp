/*
 * Converts between level units and view points by scaling with GameView::finalScale around the
 * view's levelOrigin, and takes view points on to world space.
 */
#include "desktop/runner/LevelPoints.h"

#include "play/view/GameView.h"

namespace runner {

eng::Vec2 levelToView(const GameView& view, eng::Vec2 level) {
    return view.levelOrigin + level * GameView::finalScale;
}

eng::Vec2 viewToLevel(const GameView& view, eng::Vec2 point) {
    return (point - view.levelOrigin) * (1.0f / GameView::finalScale);
}

eng::Vec2 viewToTouch(const GameView& view, eng::Vec2 point) {
    return view.convertToWorldSpace(point);
}

}  // namespace runner
