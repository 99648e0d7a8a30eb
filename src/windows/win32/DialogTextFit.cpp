#include "windows/win32/DialogTextFit.h"

#include <optional>
#include <string>
#include <vector>

#include "windows/framework/TextFit.h"
#include "windows/win32/DialogPlacement.h"
#include "windows/win32/DialogTemplateText.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/SystemFonts.h"
#include "windows/win32/UniqueHandle.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

namespace {
// How a control's text is laid out, for the room it needs: a static's wrapped lines at its
// width, a push button's or link's single line with the button's edges. Nothing for other
// controls.
struct TextLayout {
    UINT format = 0;
    int edges = 0;
};

std::optional<TextLayout> LayoutOf(const wchar_t* kind, DWORD style) {
    if (::lstrcmpiW(kind, L"Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        UINT format = 0;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            format = DT_WORDBREAK | DT_EXPANDTABS;
        } else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
            format = DT_SINGLELINE | DT_EXPANDTABS;
        } else {
            return std::nullopt;
        }
        return TextLayout{style & SS_NOPREFIX ? format | DT_NOPREFIX : format, 0};
    }
    if (::lstrcmpiW(kind, L"Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return std::nullopt;
        // The 3-D edge and the focus rectangle inside it, on either side.
        return TextLayout{DT_SINGLELINE, 2 * (2 * ::GetSystemMetrics(SM_CXEDGE) + 2)};
    }
    if (::lstrcmpiW(kind, L"MfcLink") == 0) return TextLayout{DT_SINGLELINE | DT_NOPREFIX, 0};
    return std::nullopt;
}

// The room `text` needs in `font` laid out so, at a client width of `width`, with the border
// the control has outside its client area. A button asks for no height.
Size Room(HDC dc, HFONT font, const std::wstring& text, const TextLayout& layout, int width, SIZE border) {
    RECT room{0, 0, layout.format & DT_SINGLELINE ? 0 : width, 0};
    {
        const UniqueSelection selection = SelectInto(dc, font);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, layout.format | DT_CALCRECT | DT_NOCLIP);
    }
    const bool button = layout.edges != 0;
    return {room.right + layout.edges + border.cx, button ? 0 : room.bottom + border.cy};
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)); }

// The room a made control's text needs in its own font, measured on dc; nothing for a control
// without a text to fit.
Size NeededRoom(HWND control, HDC dc) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
    const std::optional<TextLayout> layout = LayoutOf(ClassName(control).c_str(), style);
    if (!layout) return {};
    const std::wstring text = WindowText(control);
    RECT client{};
    ::GetClientRect(control, &client);
    // A control of no size shows nothing by design (the line of announcements).
    if (text.empty() || (client.right == 0 && client.bottom == 0)) return {};
    // The control's border, if any, is outside its client area.
    RECT window{};
    ::GetWindowRect(control, &window);
    const SIZE border{(window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom};
    return Room(dc, FontOf(control), text, *layout, client.right, border);
}

// The pixels of four and eight dialog units in a font, as the system takes them from it: the
// average width of the Latin letters, rounded, and the font's height.
BaseUnits BaseUnitsIn(HDC dc, HFONT font) {
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const UniqueSelection selection = SelectInto(dc, font);
    TEXTMETRICW metrics{};
    SIZE letters{};
    if (!::GetTextMetricsW(dc, &metrics) || !::GetTextExtentPoint32W(dc, kLetters, 52, &letters)) return {};
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

// The border a control of these styles has outside its client area.
SIZE BorderOf(const TemplateControl& control) {
    DWORD extended = control.extendedStyle;
    // A sunken static takes the static edge when it is made.
    if (::lstrcmpiW(control.windowClass.c_str(), L"Static") == 0 && (control.style & SS_SUNKEN)) {
        extended |= WS_EX_STATICEDGE;
    }
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, control.style, FALSE, extended);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           ::lstrcmpiW(a.lfFaceName, b.lfFaceName) == 0;
}

// Whether a control's font is the one its text was measured in: the dialog's, or the fitted
// font in the weight the dialog told.
bool MeasuredIn(HFONT font, HFONT dialogFont, const LOGFONTW& fitted, LONG weight) {
    if (font == dialogFont) return weight == fitted.lfWeight;
    LOGFONTW described{};
    if (!font || ::GetObjectW(font, sizeof described, &described) != sizeof described) return false;
    LOGFONTW expected = fitted;
    expected.lfWeight = weight;
    return SameFont(described, expected);
}

// Whether a dialog was made in the base units and font its template was fitted in.
bool MadeAsFitted(HWND dialog, const TemplateFit& fit) {
    if (fit.base == BaseUnits{}) return false;
    RECT units{0, 0, 4, 8};
    LOGFONTW font{};
    const HFONT made = FontOf(dialog);
    return ::MapDialogRect(dialog, &units) && BaseUnits{units.right, units.bottom} == fit.base && made &&
           ::GetObjectW(made, sizeof font, &font) == sizeof font && SameFont(font, fit.font);
}
}  // namespace

TemplateFit FitTemplateToTexts(std::vector<std::uint8_t>& copy, const CDialogEx& dialog) {
    const std::optional<TemplateLayout> layout = ReadDialogLayout(copy);
    if (!layout || !layout->font) return {};
    const TemplateFont& face = *layout->font;
    TemplateFit fit;
    const UniqueMemoryDc dc = MeasuringDc();
    if (!dc) return {};
    // The font the system makes the dialog in.
    fit.font.lfHeight = -::MulDiv(face.pointSize, ::GetDeviceCaps(dc.Get(), LOGPIXELSY), 72);
    fit.font.lfWeight = face.weight;
    fit.font.lfItalic = face.italic;
    fit.font.lfCharSet = face.characterSet;
    fit.font.lfQuality = PROOF_QUALITY;
    lstrcpynW(fit.font.lfFaceName, face.face.c_str(), LF_FACESIZE);
    const UniqueFont font = ProcessFonts().Make(fit.font);
    if (!font) return {};
    const HFONT dialogFont = ToHfont(font.Get());
    const BaseUnits base = BaseUnitsIn(dc.Get(), dialogFont);
    if (base.x <= 0 || base.y <= 0) return {};

    std::vector<UniqueFont> weighted;  // the other weights asked for
    std::vector<TemplateRoom> rooms;
    for (const TemplateControl& control : layout->controls) {
        fit.texts.push_back(control.text);
        fit.weights.push_back(fit.font.lfWeight);
        rooms.push_back({control.units, {}});
        const std::optional<TextLayout> textLayout = LayoutOf(control.windowClass.c_str(), control.style);
        if (!textLayout || control.text.empty() || control.units.Width() == 0) continue;
        HFONT measuredIn = dialogFont;
        if (const int weight = dialog.TextWeight(static_cast<int>(control.id));
            weight && weight != face.weight) {
            LOGFONTW described = fit.font;
            described.lfWeight = weight;
            weighted.push_back(ProcessFonts().Make(described));
            if (weighted.back()) {
                measuredIn = ToHfont(weighted.back().Get());
                fit.weights.back() = weight;
            }
        }
        const SIZE border = BorderOf(control);
        const int width = PixelsAcross(control.units.Width(), base) - border.cx;
        rooms.back().needed = Room(dc.Get(), measuredIn, control.text, *textLayout, width, border);
    }
    const FittedDialog fitted = FitTemplateTexts(rooms, layout->units, base);
    SetDialogGeometry(copy, *layout, fitted.rects, fitted.client);
    fit.base = base;
    return fit;
}

SIZE FitControlsToTexts(HWND dialog, const std::vector<HWND>& children, const TemplateFit& fit) {
    const bool asFitted = MadeAsFitted(dialog, fit);
    const HFONT dialogFont = FontOf(dialog);
    std::vector<TextRoom> rooms;
    {
        // One device context measures every control: each control's own would cost a round trip
        // to the window system apiece, and text measures the same on any of the screen's kind.
        const UniqueMemoryDc dc = MeasuringDc();
        for (HWND child : children) {
            RECT at{};
            ::GetWindowRect(child, &at);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
            // What the template was fitted with fits: only a text or a font given since is measured.
            const std::size_t i = rooms.size();
            const bool unchanged = asFitted && i < fit.texts.size() &&
                                   MeasuredIn(FontOf(child), dialogFont, fit.font, fit.weights[i]) &&
                                   WindowText(child) == fit.texts[i];
            rooms.push_back({{at.left, at.top, at.right, at.bottom}, unchanged ? Size{} : NeededRoom(child, dc.Get())});
        }
    }
    RECT client{};
    ::GetClientRect(dialog, &client);
    const FittedDialog fitted = FitTexts(rooms, {client.right, client.bottom});
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Rect& r = fitted.rects[i];
        if (r == rooms[i].rect) continue;
        ::SetWindowPos(children[i], nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int wider = fitted.client.width - client.right;
    const int taller = fitted.client.height - client.bottom;
    SIZE size = WindowSize(dialog);
    if (wider > 0) size.cx += wider;
    if (taller > 0) size.cy += taller;
    return size;
}

}  // namespace kelvane::win32
