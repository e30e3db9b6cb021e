/*
 * Sets up scenes and layers: once the base `init` has succeeded, each gets a zero anchor and takes
 * the visible size the director reports at that moment.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    setContentSize(Director::instance()->visibleSize());
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    setContentSize(Director::instance()->visibleSize());
    return true;
}

}  // namespace eng
