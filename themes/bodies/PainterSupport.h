#pragma once

#include <string>

class VertexArray;

namespace Utils {
class UCGContext;
}

// What the painters share beyond the base class.
namespace PainterSupport {

// False, with one log line for the whole run, for a polygon body handed without its outline or
// with an empty one.
bool hasOutline(const VertexArray* vertices, const char* painter);
// The explosive crate's "BOOM" label, centred at (x, y) above the context's drawing.
void addBoomLabel(Utils::UCGContext* context, float x, float y, float fontSize, float red, float green,
                  float blue);

}  // namespace PainterSupport
