#include "windows/win32/DialogLanguage.h"

#include <string>

#include "core/texts/Translation.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/UserLanguage.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

UniqueFont ApplyLanguage(HWND dialog) {
    if (UserLanguageCode().empty()) return {};
    UniqueFont font = CreateLanguageFont(FromHfont(reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0))));
    const auto fontParameter = reinterpret_cast<WPARAM>(ToHfont(font.Get()));
    if (font) ::SendMessageW(dialog, WM_SETFONT, fontParameter, FALSE);
    const std::wstring caption = WindowText(dialog);
    if (!caption.empty()) ::SetWindowTextW(dialog, Translate(caption).c_str());
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (font) ::SendMessageW(child, WM_SETFONT, fontParameter, FALSE);
        const std::wstring text = WindowText(child);
        if (text.empty()) continue;
        const std::wstring translated = Translate(text);
        if (translated != text) ::SetWindowTextW(child, translated.c_str());
    }
    return font;
}

}  // namespace kelvane::win32
