/*
 * Hooks the operation popup into the shell's screen registry; without an operation in the request,
 * the popup picks one during layout.
 */
#include "minigames/operations/OperationScreens.h"

#include "app/registry/ScreenRegistry.h"
#include "minigames/operations/OperationView.h"

void OperationScreens::registerFactories() {
    ScreenRegistry::setFactory(ShellScreen::Operation, [](const ScreenRequest& request) -> PopupView* {
        OperationView* view = OperationView::create();
        if (view && request.operation) view->operation = request.operation;
        return view;
    });
}
