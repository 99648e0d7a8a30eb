#pragma once

#include "windows/framework/Geometry.h"

namespace kelvane {

// The box moved vertically so that its middle lines up with the label's middle. An odd label
// height puts the middle one pixel higher. Both rectangles in screen coordinates.
inline Rect BoxBesideLabel(const Rect& label, const Rect& box) {
    const int labelHeight = label.Height();
    const int labelMiddle = label.top + labelHeight / 2 - (labelHeight % 2 != 0 ? 1 : 0);
    const int boxHeight = box.Height();
    const int top = labelMiddle - boxHeight / 2;
    return Rect{box.left, top, box.right, top + boxHeight};
}

}  // namespace kelvane
