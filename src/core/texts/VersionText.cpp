#include "core/texts/VersionText.h"

#include "core/shared/DecimalText.h"
#include "core/shared/Placeholder.h"
#include "core/texts/Catalogue.h"

namespace kelvane {

std::wstring FormatVersionText(const VersionParts& parts) {
    const std::wstring number = DecimalText(parts[0]) + L'.' + DecimalText(parts[1]) + L'.' +
                                DecimalText(parts[2]) + L'.' + DecimalText(parts[3]);
    return TextOf(TextId::Version, {{L"version", number}});
}

// An executable without a readable version resource still gets a line that says so.
std::wstring FormatVersionText(const std::optional<VersionParts>& parts) {
    return parts ? FormatVersionText(*parts) : TextOf(TextId::VersionUnknown);
}

std::wstring InsertVersionText(std::wstring controlText, const std::wstring& versionText) {
    return FillPlaceholder(std::move(controlText), versionText);
}

}  // namespace kelvane
