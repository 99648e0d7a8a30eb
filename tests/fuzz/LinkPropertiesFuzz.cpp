// Any bytes as the data of the About box's link. Input: the data itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windows/win32/LinkProperties.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace kelvane;

namespace {

// Each byte as the code unit of the same value.
std::wstring Widened(std::string_view text) {
    std::wstring wide;
    for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

// The text between the element's first opening tag and the first closing tag after it, or
// nothing when either tag is missing.
std::optional<std::string_view> Content(std::string_view data, const std::string& name) {
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const auto begin = data.find(open);
    if (begin == std::string_view::npos) return std::nullopt;
    const std::string_view after = data.substr(begin + open.size());
    const auto end = after.find(close);
    if (end == std::string_view::npos) return std::nullopt;
    return after.substr(0, end);
}

void CheckText(const std::wstring& field, std::string_view data, const std::string& name) {
    const auto content = Content(data, name);
    FUZZ_CHECK(field == (content ? Widened(*content) : std::wstring{}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LinkProperties properties = ParseLinkProperties(text);

    CheckText(properties.url, text, "MFCLink_Url");
    CheckText(properties.urlPrefix, text, "MFCLink_UrlPrefix");
    CheckText(properties.tooltip, text, "MFCLink_Tooltip");
    FUZZ_CHECK(properties.fullTextTooltip == (Content(text, "MFCLink_FullTextTooltip") == "TRUE"));

    // An address opens the prefix and the address; a prefix alone opens nothing.
    const std::wstring target = properties.Target();
    FUZZ_CHECK(target == (properties.url.empty() ? std::wstring{} : properties.urlPrefix + properties.url));
    return 0;
}
