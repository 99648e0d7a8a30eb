/*
 * Converts between wide strings and UTF-8 through GLib, copying each buffer GLib allocates into a
 * standard string before freeing it.
 */
#include "linux/system/GlibUtf8.h"

#include <glib.h>

namespace kelvane::glib {

// The casts below read wchar_t buffers as gunichar, which works only while both have one size.
static_assert(sizeof(wchar_t) == sizeof(gunichar), "a wide character holds one code point");

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    gchar* bytes = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text.data()), static_cast<glong>(text.size()),
                                  nullptr, nullptr, nullptr);
    if (!bytes) return {};
    std::string result(bytes);
    g_free(bytes);
    return result;
}

std::optional<std::wstring> FromUtf8(std::string_view bytes) {
    // Empty input counts as valid, so nullopt is left to mean a failed conversion.
    if (bytes.empty()) return std::wstring{};
    glong length = 0;
    gunichar* characters =
        g_utf8_to_ucs4(bytes.data(), static_cast<glong>(bytes.size()), nullptr, &length, nullptr);
    if (!characters) return std::nullopt;
    std::wstring result(reinterpret_cast<const wchar_t*>(characters), static_cast<std::size_t>(length));
    g_free(characters);
    return result;
}

}  // namespace kelvane::glib
