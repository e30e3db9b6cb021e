/*
 * Decides frame by frame whether an emitter sprays, from its own count and two limits.
 */
#include "play/characters/KillablePartBlood.h"

KillablePartBlood* KillablePartBlood::create() {
    return eng::createAutoreleased<KillablePartBlood>();
}

bool KillablePartBlood::init() {
    framesEmitted = 0;
    burstFrames = 99;
    totalFrames = 150;
    return true;
}

bool KillablePartBlood::shouldThrowBlood() {
    ++framesEmitted;
    // The count rises before the test: with 16 and 25, frames 1 to 15 spray as burst, 16 as a
    // multiple of 4, and 17 is the first without.
    return framesEmitted < burstFrames || (framesEmitted < totalFrames && framesEmitted % 4 == 0);
}
