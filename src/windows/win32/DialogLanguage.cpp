#include "windows/win32/DialogLanguage.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/texts/Translation.h"
#include "core/texts/WritingDirection.h"
#include "windows/win32/DialogTemplateText.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/UserLanguage.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

std::vector<std::uint8_t> DialogTemplate(HINSTANCE instance, int templateId, bool owned) {
    const HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (!found) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(instance, found)));
    if (!bytes) return {};
    // In the language's face from the start, the dialog and its controls need no second font.
    std::vector<std::uint8_t> translated =
        TranslateDialogTemplate({bytes, ::SizeofResource(instance, found)}, &Translate, LanguageFace());
    // The process's default layout leaves an owned window unmirrored under Wine: the template says it.
    if (!translated.empty() && TextsRunRightToLeft()) MirrorDialogTemplate(translated);
    if (!translated.empty() && !owned) CentreDialogTemplate(translated);
    return translated;
}

UniqueFont ApplyLanguage(HWND dialog, bool textsTranslated) {
    // Made from its translated template, the dialog has its texts and its face already.
    if (UserLanguageCode().empty() || textsTranslated) return {};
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
