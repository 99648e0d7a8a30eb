#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/framework/DialogEx.h"
#include "windows/framework/TextFit.h"

namespace kelvane::win32 {

// What a template was fitted to its texts with before its dialog was made: the base units and
// the font its texts were measured in, and each control's text as made and the weight it was
// measured in. No base units where it was not fitted.
struct TemplateFit {
    BaseUnits base;
    LOGFONTW font{};
    std::vector<std::wstring> texts;
    std::vector<LONG> weights;
};

// Every control of a template (of the extended form, with a font of its own) given the room its
// text needs, measured in the font the system will make the dialog in and in the weight the
// dialog gives it, so that the dialog is
// made with its controls in their places: under Wine each control moved afterwards costs round
// trips to the window system.
TemplateFit FitTemplateToTexts(std::vector<std::uint8_t>& copy, const CDialogEx& dialog);

// Every control's text whole: controls grow where their text needs it. Of a dialog made from a
// template fitted so, in the base units and font it was fitted in, only the controls whose text
// or font has changed since are measured. Returns the window size the dialog needs with them,
// which it leaves to the dialog's placement to give it with its place in one move (each move of
// a top-level window costs a round trip to the window system). `children` are the dialog's
// controls, in their order.
SIZE FitControlsToTexts(HWND dialog, const std::vector<HWND>& children, const TemplateFit& fit = {});

}  // namespace kelvane::win32
