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

// A dialog's base units: the pixels of four dialog units across and of eight down.
struct BaseUnits {
    int x = 0;
    int y = 0;
    friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// The pixels of dialog units, rounded as the system maps a template's coordinates and sizes.
int PixelsAcross(int units, BaseUnits base);
int PixelsDown(int units, BaseUnits base);

// A template's control in dialog units, with the pixels its text needs.
struct TemplateRoom {
    Rect units;  // left, top, left + width, top + height
    Size needed;
};

// FitTexts on a template before its dialog is made, so that every control is made in its place.
// Each control is fitted in the pixels the system will give it, and each move or growth is
// taken back to dialog units rounded up: what moves by the same pixels moves by the same units,
// and a control that grows has at least the pixels it needs.
FittedDialog FitTemplateTexts(std::span<const TemplateRoom> controls, Size client, BaseUnits base);

}  // namespace kelvane
