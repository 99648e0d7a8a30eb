#include "windows/win32/DialogTemplateText.h"

#include <cstddef>
#include <optional>

namespace kelvane {

namespace {
constexpr std::uint32_t kSetFontStyle = 0x40;  // DS_SETFONT, also part of DS_SHELLFONT
constexpr std::size_t kHeaderSize = 26;        // version to height, before the menu
constexpr std::size_t kItemHeaderSize = 24;    // help id to control id, before the class
constexpr std::size_t kFontSize = 6;           // point size, weight, italic, character set
constexpr std::uint8_t kAnyCharacterSet = 1;   // DEFAULT_CHARSET

// Whether the bytes begin as an extended template: version 1, then the signature 0xFFFF.
bool IsExtended(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kHeaderSize && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
}

// Reads a template from the front.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_in(bytes) {}

    std::optional<std::uint16_t> Word(std::size_t at) const {
        if (at + 2 > m_in.size()) return std::nullopt;
        return static_cast<std::uint16_t>(m_in[at] | m_in[at + 1] << 8);
    }

    std::optional<std::uint32_t> Dword(std::size_t at) const {
        const auto low = Word(at);
        const auto high = Word(at + 2);
        if (!low || !high) return std::nullopt;
        return static_cast<std::uint32_t>(*low | *high << 16);
    }

    std::size_t At() const { return m_at; }

    bool Skip(std::size_t count) {
        if (m_at + count > m_in.size()) return false;
        m_at += count;
        return true;
    }

    // Items start on a 4-byte boundary of the template.
    bool SkipPadding() { return Skip((4 - m_at % 4) % 4); }

    // A text ended by a zero.
    std::optional<std::wstring> ReadText() {
        std::wstring text;
        for (std::size_t at = m_at;; at += 2) {
            const auto unit = Word(at);
            if (!unit) return std::nullopt;
            if (*unit == 0) {
                m_at = at + 2;
                return text;
            }
            text.push_back(static_cast<wchar_t>(*unit));
        }
    }

    // A resource number (0xFFFF and the number) or a text.
    struct NameOrNumber {
        std::wstring name;
        std::optional<std::uint16_t> number;
    };
    std::optional<NameOrNumber> ReadNameOrNumber() {
        const auto first = Word(m_at);
        if (!first) return std::nullopt;
        if (*first == 0xFFFF) {
            const auto number = Word(m_at + 2);
            if (!number || !Skip(4)) return std::nullopt;
            return NameOrNumber{{}, number};
        }
        auto text = ReadText();
        if (!text) return std::nullopt;
        return NameOrNumber{std::move(*text), std::nullopt};
    }

protected:
    std::span<const std::uint8_t> m_in;
    std::size_t m_at = 0;
};

// Reads the template from the front and writes the copy as it goes.
class Rewriter : public Reader {
public:
    Rewriter(std::span<const std::uint8_t> bytes, TextTranslation translate) : Reader(bytes), m_translate(translate) {}

    bool Copy(std::size_t count) {
        if (m_at + count > m_in.size()) return false;
        m_out.insert(m_out.end(), m_in.begin() + static_cast<std::ptrdiff_t>(m_at),
                     m_in.begin() + static_cast<std::ptrdiff_t>(m_at + count));
        m_at += count;
        return true;
    }

    // The input's padding is skipped, the copy's written anew, as a text of another length moves
    // what follows.
    bool Align() {
        if (!SkipPadding()) return false;
        while (m_out.size() % 4) m_out.push_back(0);
        return true;
    }

    // The last byte copied, given another value.
    void SetLastByte(std::uint8_t value) { m_out.back() = value; }

    // A text ended by a zero, written as another.
    bool ReplaceText(std::wstring_view replacement) {
        if (!ReadText()) return false;
        WriteText(replacement);
        return true;
    }

    // A text ended by a zero; an empty one is never translated.
    bool CopyText(bool translated) {
        const std::optional<std::wstring> text = ReadText();
        if (!text) return false;
        WriteText(translated && !text->empty() ? m_translate(*text) : *text);
        return true;
    }

    // A resource number or a text; a text is translated if asked to.
    bool CopyNameOrNumber(bool translated) {
        const auto first = Word(m_at);
        if (!first) return false;
        if (*first == 0xFFFF) return Copy(4);
        return CopyText(translated);
    }

    std::vector<std::uint8_t> Result() && { return std::move(m_out); }

private:
    void WriteText(std::wstring_view text) {
        for (const wchar_t unit : text) {
            m_out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            m_out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
        }
        m_out.push_back(0);
        m_out.push_back(0);
    }

    TextTranslation m_translate;
    std::vector<std::uint8_t> m_out;
};
}  // namespace

std::vector<std::uint8_t> TranslateDialogTemplate(std::span<const std::uint8_t> bytes, TextTranslation translate,
                                                  std::wstring_view face) {
    Rewriter rewriter(bytes, translate);
    if (!IsExtended(bytes)) return {};
    const auto style = rewriter.Dword(12);
    const auto items = rewriter.Word(16);
    if (!style || !items || !rewriter.Copy(kHeaderSize)) return {};
    // The menu, the window class, then the caption.
    if (!rewriter.CopyNameOrNumber(false) || !rewriter.CopyNameOrNumber(false)) return {};
    if (!rewriter.CopyText(true)) return {};
    // The font: size, weight, italic and character set, then the face. The font mapper weighs
    // the character set above the face: the template's would swap a face given for another.
    if (*style & kSetFontStyle) {
        if (!rewriter.Copy(kFontSize)) return {};
        if (face.empty()) {
            if (!rewriter.CopyText(false)) return {};
        } else {
            rewriter.SetLastByte(kAnyCharacterSet);
            if (!rewriter.ReplaceText(face)) return {};
        }
    }
    for (std::uint16_t item = 0; item < *items; ++item) {
        if (!rewriter.Align() || !rewriter.Copy(kItemHeaderSize)) return {};
        if (!rewriter.CopyNameOrNumber(false) || !rewriter.CopyNameOrNumber(true)) return {};
        // The creation data: its length in bytes, then the bytes.
        const auto extra = rewriter.Word(rewriter.At());
        if (!extra || !rewriter.Copy(2u + *extra)) return {};
    }
    return std::move(rewriter).Result();
}

namespace {
// The system's classes by the numbers a template may give them as.
std::wstring PredefinedClass(std::uint16_t number) {
    switch (number) {
        case 0x80: return L"Button";
        case 0x81: return L"Edit";
        case 0x82: return L"Static";
        case 0x83: return L"ListBox";
        case 0x84: return L"ScrollBar";
        case 0x85: return L"ComboBox";
        default: return {};
    }
}

Rect Units(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy) { return {x, y, x + cx, y + cy}; }

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// x, y, cx and cy where a rectangle's four words begin.
void PutGeometry(std::vector<std::uint8_t>& bytes, std::size_t at, const Rect& units) {
    PutWord(bytes, at, units.left);
    PutWord(bytes, at + 2, units.top);
    PutWord(bytes, at + 4, units.Width());
    PutWord(bytes, at + 6, units.Height());
}

constexpr std::size_t kDialogGeometry = 18;  // x, y, cx, cy of the dialog
constexpr std::size_t kItemGeometry = 12;    // of an item, after help id, extended style, style
}  // namespace

std::optional<TemplateLayout> ReadDialogLayout(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    if (!IsExtended(bytes)) return std::nullopt;
    TemplateLayout layout;
    const auto style = reader.Dword(12);
    const auto items = reader.Word(16);
    if (!style || !items || !reader.Skip(kHeaderSize)) return std::nullopt;
    layout.style = *style;
    const auto word = [&](std::size_t at) { return static_cast<std::int16_t>(*reader.Word(at)); };
    const Rect dialog = Units(word(kDialogGeometry), word(kDialogGeometry + 2), word(kDialogGeometry + 4),
                              word(kDialogGeometry + 6));
    layout.units = {dialog.Width(), dialog.Height()};
    if (!reader.ReadNameOrNumber() || !reader.ReadNameOrNumber() || !reader.ReadText()) return std::nullopt;
    if (*style & kSetFontStyle) {
        const std::size_t at = reader.At();
        if (!reader.Skip(kFontSize)) return std::nullopt;
        auto face = reader.ReadText();
        if (!face) return std::nullopt;
        layout.font = TemplateFont{*reader.Word(at), *reader.Word(at + 2), bytes[at + 4], bytes[at + 5], std::move(*face)};
    }
    for (std::uint16_t item = 0; item < *items; ++item) {
        if (!reader.SkipPadding()) return std::nullopt;
        const std::size_t at = reader.At();
        if (!reader.Skip(kItemHeaderSize)) return std::nullopt;
        auto windowClass = reader.ReadNameOrNumber();
        auto title = windowClass ? reader.ReadNameOrNumber() : std::nullopt;
        const auto extra = title ? reader.Word(reader.At()) : std::nullopt;
        if (!extra || !reader.Skip(2u + *extra)) return std::nullopt;
        const std::size_t geometry = at + kItemGeometry;
        layout.controls.push_back({geometry, *reader.Dword(at + 8), *reader.Dword(at + 4), *reader.Dword(at + 20),
                                   Units(word(geometry), word(geometry + 2), word(geometry + 4), word(geometry + 6)),
                                   windowClass->number ? PredefinedClass(*windowClass->number) : windowClass->name,
                                   title->number ? std::wstring() : std::move(title->name)});
    }
    return layout;
}

void SetDialogGeometry(std::vector<std::uint8_t>& copy, const TemplateLayout& layout, std::span<const Rect> units,
                       Size client) {
    for (std::size_t i = 0; i < layout.controls.size() && i < units.size(); ++i) {
        PutGeometry(copy, layout.controls[i].geometryAt, units[i]);
    }
    PutWord(copy, kDialogGeometry + 4, client.width);
    PutWord(copy, kDialogGeometry + 6, client.height);
}

namespace {
// Adds flags to the double word at `at` of an extended template's header.
bool AddHeaderFlags(std::vector<std::uint8_t>& copy, std::size_t at, std::uint32_t flags) {
    if (!IsExtended(copy)) return false;
    for (std::size_t byte = 0; byte < 4; ++byte) copy[at + byte] |= static_cast<std::uint8_t>(flags >> (8 * byte));
    return true;
}
}  // namespace

bool MirrorDialogTemplate(std::vector<std::uint8_t>& copy) {
    constexpr std::uint32_t kLayoutRightToLeft = 0x00400000;  // WS_EX_LAYOUTRTL
    constexpr std::size_t kExtendedStyle = 8;                   // after dlgVer, signature, helpID
    return AddHeaderFlags(copy, kExtendedStyle, kLayoutRightToLeft);
}

bool CentreDialogTemplate(std::vector<std::uint8_t>& copy) {
    constexpr std::uint32_t kCentred = 0x0800;  // DS_CENTER
    constexpr std::size_t kStyle = 12;          // after the extended style
    return AddHeaderFlags(copy, kStyle, kCentred);
}

}  // namespace kelvane
