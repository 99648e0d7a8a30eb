#include "windows/framework/FailureText.h"

#include "core/texts/Catalogue.h"

namespace kelvane {

std::wstring DescribeFailure(const std::exception_ptr& failure) noexcept {
    try {
        std::wstring text(TextOf(TextId::WindowFailed));
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            // The library's own texts are plain ASCII.
            text += L'\n';
            for (const char* c = error.what(); c && *c; ++c) text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        } catch (...) {
        }
        return text;
    } catch (...) {
        return {};  // no memory left even for the text
    }
}

}  // namespace kelvane
