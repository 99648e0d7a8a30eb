#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace kelvane
