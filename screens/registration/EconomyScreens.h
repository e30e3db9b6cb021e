#pragma once

// Hands the economy screens to the folders below, which cannot name them: the skin, character,
// reward, experience-shop (with its condition) and shop factories to the shell's screen registry,
// the shop to the title bar's coin action, and the character popup as the model's gift presenter. The program's entry and the tests call it
// before the launch; a second call changes nothing. Main thread only.
void registerEconomyScreens();
// Takes them back (tests).
void unregisterEconomyScreens();
