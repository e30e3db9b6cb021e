/*
 * Turns a gift from the model into a `ScreenRequest` and passes it to `ScreenRegistry::open`,
 * ignoring the popup that comes back.
 */
#include "app/registry/ScreenRegistryGiftPresenter.h"

#include "app/registry/ScreenRegistry.h"

ScreenRegistryGiftPresenter* ScreenRegistryGiftPresenter::shared() {
    // Never freed: the model may present a gift at any point of the run.
    static auto* presenter = new ScreenRegistryGiftPresenter();
    return presenter;
}

void ScreenRegistryGiftPresenter::install() {
    // A presenter set earlier stays, so repeated calls change nothing.
    if (!GiftPresenter::shared()) GiftPresenter::setShared(shared());
}

void ScreenRegistryGiftPresenter::presentCharacter(CharacterDescriptor* character, bool markedNew, Theme* theme) {
    ScreenRequest request;
    request.character = character;
    request.markedNew = markedNew;
    request.theme = theme;
    ScreenRegistry::open(ShellScreen::Character, request);
}

void ScreenRegistryGiftPresenter::presentSword(SwordDescriptor* sword, bool markedNew, Theme* theme) {
    ScreenRequest request;
    // Swords share the character screen; `character` stays null, leaving the sword as the
    // request's only item.
    request.sword = sword;
    request.markedNew = markedNew;
    request.theme = theme;
    ScreenRegistry::open(ShellScreen::Character, request);
}
