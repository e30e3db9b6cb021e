/*
 * Keeps one process-wide presenter pointer, null until registered, which callers must check.
 */
#include "model/gifts/GiftPresenter.h"

namespace {
GiftPresenter* sharedPresenter = nullptr;
}

GiftPresenter* GiftPresenter::shared() {
    return sharedPresenter;
}

void GiftPresenter::setShared(GiftPresenter* presenter) {
    sharedPresenter = presenter;
}
