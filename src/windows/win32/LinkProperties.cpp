/*
 * Picks settings out of tagged text by plain, case-sensitive searches for each name's opening and
 * closing tags. It is no XML parser: attributes and entities are not understood, and the first
 * match wins.
 */
#include "windows/win32/LinkProperties.h"

#include <optional>

namespace kelvane {

namespace {
// Gives a view into data, or nothing if either tag is missing. For "<A>x</A>" and name "A", the
// content begins at 3, the closing tag is found at 4, and the result is "x".
std::optional<std::string_view> Element(std::string_view data, std::string_view name) {
    const std::string open = std::string("<").append(name).append(">");
    const std::string close = std::string("</").append(name).append(">");
    const auto begin = data.find(open);
    if (begin == std::string_view::npos) return std::nullopt;
    const auto contentBegin = begin + open.size();
    const auto end = data.find(close, contentBegin);
    if (end == std::string_view::npos) return std::nullopt;
    return data.substr(contentBegin, end - contentBegin);
}

// The data is ANSI text; addresses and tooltips are plain ASCII in practice.
std::wstring Widen(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    // Going through unsigned char keeps byte 0xE9 as 0x00E9; a signed char would be extended to
    // 0xFFE9.
    for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}
}  // namespace

LinkProperties ParseLinkProperties(std::string_view data) {
    LinkProperties properties;
    if (const auto url = Element(data, "MFCLink_Url")) properties.url = Widen(*url);
    if (const auto prefix = Element(data, "MFCLink_UrlPrefix")) properties.urlPrefix = Widen(*prefix);
    if (const auto tooltip = Element(data, "MFCLink_Tooltip")) properties.tooltip = Widen(*tooltip);
    // Only the exact text "TRUE" turns this on; "true" or "1" turns it off.
    if (const auto full = Element(data, "MFCLink_FullTextTooltip")) properties.fullTextTooltip = *full == "TRUE";
    return properties;
}

}  // namespace kelvane
