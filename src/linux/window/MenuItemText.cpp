/*
 * Copies the entry character by character without its access-key marks, then trims the end.
 */
#include "linux/window/MenuItemText.h"

#include <cwctype>

namespace kelvane::gtk {

std::wstring MenuItemText(std::wstring entry) {
    std::wstring text;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        // The length check keeps the look at the closing bracket inside the string.
        if (entry.compare(i, 2, L"(&") == 0 && i + 3 < entry.size() && entry[i + 3] == L')') {
            i += 3;  // "(&A)"
        } else if (entry[i] == L'&') {
            if (i + 1 < entry.size() && entry[i + 1] == L'&') text += entry[++i];  // "&&" is one '&'
        } else {
            text += entry[i];
        }
    }
    // Dots go before trailing spaces, so "Save (&S)..." becomes "Save ..." and then "Save".
    for (const std::wstring dots : {L"...", L"\u2026"}) {
        if (text.size() >= dots.size() && text.compare(text.size() - dots.size(), dots.size(), dots) == 0) {
            text.erase(text.size() - dots.size());
        }
    }
    while (!text.empty() && std::iswspace(text.back())) text.pop_back();
    return text;
}

}  // namespace kelvane::gtk
