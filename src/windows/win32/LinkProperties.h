#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// How the About box's link is configured by its dialog initialisation data.
struct LinkProperties {
    std::wstring url;
    std::wstring urlPrefix;
    std::wstring tooltip;
    bool fullTextTooltip = false;

    // The address the link opens; empty opens nothing.
    std::wstring Target() const { return url.empty() ? std::wstring{} : urlPrefix + url; }
};

// Reads "<MFCLink_Url>...</MFCLink_Url>"-style elements; missing elements keep their defaults.
LinkProperties ParseLinkProperties(std::string_view data);

}  // namespace kelvane
