#include "linux/system/PosixUtf8.h"

#include <iconv.h>

#include <cstdint>
#include <vector>

namespace kelvane::posix {

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    // glibc's iconv writes code points past Unicode as longer sequences, which no file name holds.
    for (const wchar_t c : text) {
        if (static_cast<std::uint32_t>(c) > 0x10FFFF) return {};
    }
    const iconv_t converter = ::iconv_open("UTF-8", "WCHAR_T");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    // A code point takes at most four bytes.
    std::vector<char> bytes(text.size() * 4);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(wchar_t);
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    return std::string(bytes.data(), bytes.size() - outLeft);
}

}  // namespace kelvane::posix
