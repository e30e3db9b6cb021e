/*
 * Detaches the drawing context at destruction; a drawable never drawn has none.
 */
#include "play/elements/OpenGLDrawable.h"

OpenGLDrawable::~OpenGLDrawable() {
    if (context) context->removeFromParent();
}
