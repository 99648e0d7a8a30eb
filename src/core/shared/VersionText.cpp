#include "core/shared/VersionText.h"

#include "core/shared/DecimalText.h"
#include "core/shared/Placeholder.h"

namespace kelvane {

std::wstring FormatVersionText(const VersionParts& parts) {
    return L"Version: " + DecimalText(parts[0]) + L'.' + DecimalText(parts[1]) + L'.' +
           DecimalText(parts[2]) + L'.' + DecimalText(parts[3]);
}

// An executable without a readable version resource still gets a line that says so.
std::wstring FormatVersionText(const std::optional<VersionParts>& parts) {
    return parts ? FormatVersionText(*parts) : std::wstring(L"Version: unknown");
}

std::wstring InsertVersionText(std::wstring controlText, const std::wstring& versionText) {
    return FillPlaceholder(std::move(controlText), versionText);
}

}  // namespace kelvane
