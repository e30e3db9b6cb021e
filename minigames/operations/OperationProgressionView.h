#pragma once

#include "engine/core/Node.h"

class OperationDescriptor;

// The progress line of an operation's run, or its best result: items in a row, vertically centred,
// optionally on a light rounded background. `layout` builds it anew.
class OperationProgressionView : public eng::Node {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static OperationProgressionView* create();
    // `height` is the line's; a `width` above 0 fixes the view's width, else it is the row's.
    void layout(OperationDescriptor* operation, float height, bool showBest, bool withBackground, float width);

    // Made by `layout`, or null.
    eng::Node* row = nullptr;
};
