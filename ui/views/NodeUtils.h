#pragma once

namespace eng {
class Node;
}

class NodeUtils {
  public:
    // Sets the opacity of the node and of every node below it (children in child order), so the
    // whole subtree ends with the same value whatever its cascading flags. Buttons dim themselves
    // with it.
    static void setOpacity(eng::Node* node, unsigned char opacity);
};
