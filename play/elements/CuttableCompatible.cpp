/*
 * The default leaves isStopped and slowUpdateCount as they are.
 */
#include "play/elements/CuttableCompatible.h"

void CuttableCompatible::updateStopped(float) {}
