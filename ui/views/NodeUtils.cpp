/*
 * Walks a subtree depth first, parent before children; a null node is ignored.
 */
#include "ui/views/NodeUtils.h"

#include "engine/core/Node.h"

void NodeUtils::setOpacity(eng::Node* node, unsigned char opacity) {
    if (!node) return;
    node->setOpacity(opacity);
    for (eng::Node* child : node->children()) setOpacity(child, opacity);
}
