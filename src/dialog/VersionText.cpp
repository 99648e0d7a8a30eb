/*
 * Builds the four-part version line and merges it into a control's text.
 */
#include "dialog/VersionText.h"

#include "text/DecimalText.h"

namespace kelvane {

std::wstring FormatVersionText(const VersionParts& parts) {
    return L"Version: " + DecimalText(parts[0]) + L'.' + DecimalText(parts[1]) + L'.' +
           DecimalText(parts[2]) + L'.' + DecimalText(parts[3]);
}

// An executable without a readable version resource still gets a line that says so.
std::wstring ReadVersionInfo(ProgramResources& resources) {
    const auto parts = resources.ReadProductVersion();
    return parts ? FormatVersionText(*parts) : std::wstring(L"Version: unknown");
}

std::wstring InsertVersionText(std::wstring controlText, const std::wstring& versionText) {
    const auto placeholder = controlText.find(L'$');
    if (placeholder != std::wstring::npos) {
        controlText.replace(placeholder, 1, versionText);
    } else {
        controlText += L' ' + versionText;
    }
    return controlText;
}

}  // namespace kelvane
