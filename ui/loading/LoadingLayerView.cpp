/*
 * Dims the running scene and hosts one page at a time above it. `show` gives the overlay its
 * screen size, and `pushPage` copies that size to the page before starting it. Call `show` first,
 * because a page lays itself out once, from the size it has at that moment.
 */
#include "ui/loading/LoadingLayerView.h"

#include "core/metrics/DeviceInfo.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "ui/loading/LoadingLayerViewPage.h"

LoadingLayerView* LoadingLayerView::create() {
    return eng::createAutoreleased<LoadingLayerView>();
}

bool LoadingLayerView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    dimLayer = eng::ColorLayer::create({0, 0, 0, 255});
    dimLayer->setOpacity(200);
    addChild(dimLayer);
    return true;
}

void LoadingLayerView::show() {
    eng::Scene* scene = eng::Director::instance()->runningScene();
    // Without a running scene the overlay stays unattached and keeps its old size.
    if (!scene) return;
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    scene->addChild(this, 1000);
    setPosition({0, 0});
    setAnchorPoint({0, 0});
    setContentSize(screen);
    dimLayer->setContentSize(screen);
    dimLayer->setAnchorPoint({0, 0});
    dimLayer->setPosition({0, 0});
}

void LoadingLayerView::hide() {
    removeFromParent();
}

void LoadingLayerView::pushPage(LoadingLayerViewPage* page) {
    if (currentPage) currentPage->removeFromParent();
    currentPage = page;
    // A null page just clears the current one; the dimming stays.
    if (!page) return;
    page->overlay = this;
    addChild(page);
    page->setContentSize(contentSize());
    page->setAnchorPoint({0, 0});
    page->setPosition({0, 0});
    // Comes last: `start` reads the content size set above, and dismissing the page needs
    // `overlay`.
    page->start();
}
