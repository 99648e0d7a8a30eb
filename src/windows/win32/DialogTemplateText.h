#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windows/framework/Geometry.h"

namespace kelvane {

// A text's translation, for a text that is not empty.
using TextTranslation = std::wstring (*)(std::wstring_view);

// A copy of an extended dialog template (the resource compiler's DIALOGEX, little-endian) whose
// caption and control texts are what translate gives for them. An empty text and a resource
// number in a text's place stay as they are, and so does everything else the template holds.
// Nothing (an empty copy) for a template of the old form or one that runs past its end.
// A face, where given, takes the place of the template font's, in any character set: the
// dialog and every control are then made in it.
std::vector<std::uint8_t> TranslateDialogTemplate(std::span<const std::uint8_t> bytes, TextTranslation translate,
                                                  std::wstring_view face = {});

// Marks such a copy mirrored (WS_EX_LAYOUTRTL in its extended style), as the dialogs of a
// right-to-left language are laid out; false, and the copy as it was, where it is no extended
// template.
bool MirrorDialogTemplate(std::vector<std::uint8_t>& copy);

// Marks such a copy centred (DS_CENTER in its style): the system places the dialog in the middle
// of the work area as it makes it. False, and the copy as it was, where it is no extended
// template.
bool CentreDialogTemplate(std::vector<std::uint8_t>& copy);

// A template's font, where it names one.
struct TemplateFont {
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t characterSet = 0;
    std::wstring face;
};

// A template's control as the template gives it.
struct TemplateControl {
    std::size_t geometryAt = 0;  // where its place and size are in the template
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    std::uint32_t id = 0;
    Rect units;                // left, top, left + width, top + height, in dialog units
    std::wstring windowClass;  // a class the system knows by number by its name ("Button")
    std::wstring text;         // empty for a resource number
};

struct TemplateLayout {
    std::uint32_t style = 0;
    Size units;  // the client area, in dialog units
    std::optional<TemplateFont> font;
    std::vector<TemplateControl> controls;  // in the template's order, the order they are made in
};

// The geometry, font, classes and texts of an extended template; nothing for a template of the
// old form or one that runs past its end.
std::optional<TemplateLayout> ReadDialogLayout(std::span<const std::uint8_t> bytes);

// Gives the controls of a template read so (in the same order) and its client area other places
// and sizes, in dialog units.
void SetDialogGeometry(std::vector<std::uint8_t>& copy, const TemplateLayout& layout, std::span<const Rect> units,
                       Size client);

}  // namespace kelvane
