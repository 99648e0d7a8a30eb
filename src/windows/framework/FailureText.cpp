#include "windows/framework/FailureText.h"

namespace kelvane {

namespace {
constexpr wchar_t kLead[] = L"Something went wrong, and this window has to close.";
}  // namespace

std::wstring DescribeFailure(const std::exception_ptr& failure) noexcept {
    try {
        std::wstring text = kLead;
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
