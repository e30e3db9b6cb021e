#pragma once

// Hands the economy screens to the folders below, which cannot name them: the skin, character,
// reward and experience-shop factories (with the shop's condition) to the shell's screen registry,
// and the character popup as the model's gift presenter. The program's entry and the tests call it
// before the launch; a second call changes nothing. Main thread only.
void registerEconomyScreens();
// Takes them back (tests).
void unregisterEconomyScreens();
