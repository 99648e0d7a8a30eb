#pragma once

#include <string>

namespace kelvane {

// A modal box with the text and one OK button. It returns when the user closes it; meanwhile
// the dialog goes on handling its messages, so handlers may run nested inside Show.
class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    virtual void Show(const std::wstring& text) = 0;
};

}  // namespace kelvane
