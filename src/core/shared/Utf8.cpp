/*
 * Converts between wide text and UTF-8 one code point at a time. Encode joins surrogate pairs and
 * serves both ToUtf8 and ExactUtf8, which differ only in whether a bad unit is replaced or ends
 * the conversion. FromUtf8 goes the other way and never fails, since AppendWide receives U+FFFD
 * for whatever cannot be read.
 */
#include "core/shared/Utf8.h"

namespace kelvane {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c < 0xE000; }

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendWide(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

// The UTF-8 of `text`; what is no character becomes U+FFFD, or gives nullopt when `exact`.
std::optional<std::string> Encode(std::wstring_view text, bool exact) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A negative value of a signed 32-bit wchar_t becomes a number past kLastCodePoint here,
        // so it is caught below.
        char32_t c = static_cast<char32_t>(text[i]);
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
            static_cast<char32_t>(text[i + 1]) >= 0xDC00 && static_cast<char32_t>(text[i + 1]) < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i keeps the second half from being read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (IsSurrogate(c) || c > kLastCodePoint) {
            if (exact) return std::nullopt;
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}
}  // namespace

// Without `exact`, Encode has no path to nullopt, so the dereference always finds a value.
std::string ToUtf8(std::wstring_view text) { return *Encode(text, false); }

std::optional<std::string> ExactUtf8(std::wstring_view text) { return Encode(text, true); }

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            AppendWide(out, kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0F, leaving 2, and the two
        // following bytes make it 0x82 and then 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 2;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            AppendWide(out, kReplacement);
            // Skips the lead only, so a character right after it survives: C3 41 becomes U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        // A surrogate or a number past Unicode is no character, however it was written.
        AppendWide(out, IsSurrogate(c) || c > kLastCodePoint ? kReplacement : c);
        i += length;
    }
    return out;
}

}  // namespace kelvane
