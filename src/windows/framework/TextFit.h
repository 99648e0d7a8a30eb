#pragma once

#include <span>
#include <vector>

#include "windows/framework/Geometry.h"

namespace kelvane {

// A control of a dialog with the room its text needs, measured in its own font at its
// rectangle's width: the width of its widest line or word, the height of its wrapped lines.
// A control without text needs nothing.
struct TextRoom {
    Rect rect;  // in the dialog's client coordinates
    Size needed;
};

struct FittedDialog {
    std::vector<Rect> rects;  // in the order of the controls given
    Size client;
};

// Grows each control whose text needs more room than it has, and the dialog with them: a
// control grows to the right by the width it lacks, and what lies to its right on the same
// rows moves with it; it grows down by the height it lacks, and what lies below it moves down.
// Nothing shrinks, and a dialog whose texts all fit keeps its geometry.
FittedDialog FitTexts(std::span<const TextRoom> controls, Size client);

}  // namespace kelvane
