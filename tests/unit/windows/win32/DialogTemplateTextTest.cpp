#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "windows/win32/DialogTemplateText.h"

namespace kelvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSetFont = 0x40;
constexpr std::uint16_t kNumber = 0xFFFF;

// A text or, where number is set, a resource number in a text's place.
struct NameOrNumber {
    std::wstring text;
    std::uint16_t number = 0;
};

struct Item {
    NameOrNumber windowClass;
    NameOrNumber title;
    Bytes creationData;
};

void Put16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

void PutText(Bytes& bytes, const std::wstring& text) {
    for (const wchar_t unit : text) Put16(bytes, static_cast<std::uint32_t>(unit));
    Put16(bytes, 0);
}

void PutNameOrNumber(Bytes& bytes, const NameOrNumber& name) {
    if (name.number) {
        Put16(bytes, kNumber);
        Put16(bytes, name.number);
    } else {
        PutText(bytes, name.text);
    }
}

// An extended template as the resource compiler lays it out, each control on a 4-byte boundary.
Bytes Template(std::uint32_t style, const std::wstring& caption, const std::vector<Item>& items,
               const std::wstring& face = L"Microsoft Sans Serif", std::uint8_t characterSet = 238) {
    Bytes bytes;
    Put16(bytes, 1);
    Put16(bytes, kNumber);
    Put32(bytes, 7);          // help id
    Put32(bytes, 0x40000);    // extended style
    Put32(bytes, style);
    Put16(bytes, static_cast<std::uint32_t>(items.size()));
    for (const std::uint32_t at : {0u, 0u, 358u, 214u}) Put16(bytes, at);
    Put16(bytes, 0);  // no menu
    PutNameOrNumber(bytes, {L"KelvaneClass"});
    PutText(bytes, caption);
    if (style & kSetFont) {
        Put16(bytes, 11);
        Put16(bytes, 400);
        bytes.push_back(1);    // italic
        bytes.push_back(characterSet);
        PutText(bytes, face);
    }
    std::uint32_t id = 1000;
    for (const Item& item : items) {
        while (bytes.size() % 4) bytes.push_back(0);
        Put32(bytes, 0);
        Put32(bytes, 0);
        Put32(bytes, 0x50000000 + id);
        for (const std::uint32_t at : {7u, 9u, 344u, 16u}) Put16(bytes, at);
        Put32(bytes, id++);
        PutNameOrNumber(bytes, item.windowClass);
        PutNameOrNumber(bytes, item.title);
        Put16(bytes, static_cast<std::uint32_t>(item.creationData.size()));
        bytes.insert(bytes.end(), item.creationData.begin(), item.creationData.end());
    }
    return bytes;
}

const std::map<std::wstring, std::wstring> kGerman = {
    {L"Kelvane", L"Kelvane (Deutsch)"},
    {L"Exit", L"Beenden"},
    {L"Write data to camera", L"Daten auf die Kamera schreiben"},
    {L"1. Select the disk drive.", L"1. W\u00e4hlen Sie das Laufwerk."},
};
std::vector<std::wstring> g_asked;

std::wstring German(std::wstring_view english) {
    g_asked.emplace_back(english);
    const auto found = kGerman.find(std::wstring(english));
    return found == kGerman.end() ? std::wstring(english) : found->second;
}

// The main dialog's kinds of control: buttons and statics by class name and by number, an icon
// by resource number, a control with creation data of odd length, controls without text.
std::vector<Item> Controls(bool german) {
    const auto text = [german](const std::wstring& english) {
        return NameOrNumber{german && kGerman.count(english) ? kGerman.at(english) : english};
    };
    return {
        {{L"Button"}, text(L"Write data to camera"), {}},
        {{L"", 0x0080}, text(L"Exit"), {}},
        {{L"SysListView32"}, {L""}, {}},
        {{L"", 0x0082}, {L"", 3}, {}},
        {{L"Static"}, text(L"1. Select the disk drive."), {0x11, 0x22, 0x33}},
        {{L"Static"}, text(L"Not in the catalogue"), {}},
        {{L"Edit"}, {L""}, {0x44, 0x55}},
    };
}

TEST(DialogTemplateText, GivesEachTextItsTranslationAndKeepsTheRest) {
    for (const std::uint32_t style : {0x90C800C0u, 0x90C80080u}) {
        g_asked.clear();
        const Bytes translated = TranslateDialogTemplate(Template(style, L"Kelvane", Controls(false)), &German);
        EXPECT_EQ(translated, Template(style, L"Kelvane (Deutsch)", Controls(true))) << std::hex << style;
        // Neither empty texts nor resource numbers, class names or the font's face are asked for.
        const std::vector<std::wstring> asked = {L"Kelvane", L"Write data to camera", L"Exit",
                                                 L"1. Select the disk drive.", L"Not in the catalogue"};
        EXPECT_EQ(g_asked, asked) << std::hex << style;
    }
}

// A face of another length moves every control after it, each still on its 4-byte boundary.
TEST(DialogTemplateText, GivesTheFontTheFaceAskedForInAnyCharacterSet) {
    for (const std::wstring face : {L"Tahoma", L"Yu Gothic UI", L"Microsoft JhengHei UI"}) {
        const Bytes translated =
            TranslateDialogTemplate(Template(0x90C800C0, L"Kelvane", Controls(false)), &German, face);
        EXPECT_EQ(translated, Template(0x90C800C0, L"Kelvane (Deutsch)", Controls(true), face, 1)) << face.size();
    }
    // Without a font of its own, the template has no face to give.
    const Bytes fontless = Template(0x90C80080, L"Kelvane", Controls(false));
    EXPECT_EQ(TranslateDialogTemplate(fontless, &German, L"Tahoma"),
              Template(0x90C80080, L"Kelvane (Deutsch)", Controls(true)));
}

TEST(DialogTemplateText, ReadsTheLayoutAndGivesItOtherGeometryInPlace) {
    Bytes bytes = Template(0x90C800C0, L"Kelvane", Controls(false));
    const std::optional<TemplateLayout> layout = ReadDialogLayout(bytes);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->style, 0x90C800C0u);
    EXPECT_EQ(std::make_pair(layout->units.width, layout->units.height), std::make_pair(358, 214));
    ASSERT_TRUE(layout->font);
    EXPECT_EQ(layout->font->pointSize, 11);
    EXPECT_EQ(layout->font->weight, 400);
    EXPECT_EQ(layout->font->italic, 1);
    EXPECT_EQ(layout->font->characterSet, 238);
    EXPECT_EQ(layout->font->face, L"Microsoft Sans Serif");
    // Classes by name and by number, texts and a resource number in a text's place.
    const std::vector<std::pair<std::wstring, std::wstring>> controls = {
        {L"Button", L"Write data to camera"}, {L"Button", L"Exit"}, {L"SysListView32", L""}, {L"Static", L""},
        {L"Static", L"1. Select the disk drive."}, {L"Static", L"Not in the catalogue"}, {L"Edit", L""}};
    ASSERT_EQ(layout->controls.size(), controls.size());
    std::vector<Rect> moved;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TemplateControl& control = layout->controls[i];
        EXPECT_EQ(std::make_pair(control.windowClass, control.text), controls[i]) << i;
        EXPECT_EQ(control.style, 0x50000000u + 1000u + i) << i;
        EXPECT_EQ(control.id, 1000u + i) << i;
        EXPECT_EQ(control.units, (Rect{7, 9, 351, 25})) << i;
        const int step = static_cast<int>(i);
        moved.push_back({7 + step, 9 + 20 * step, 360 + step, 30 + 20 * step});
    }

    SetDialogGeometry(bytes, *layout, moved, {380, 250});
    const std::optional<TemplateLayout> again = ReadDialogLayout(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::make_pair(again->units.width, again->units.height), std::make_pair(380, 250));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(again->controls[i].units, moved[i]) << i;
        EXPECT_EQ(std::make_pair(again->controls[i].windowClass, again->controls[i].text), controls[i]) << i;
        EXPECT_EQ(again->controls[i].style, layout->controls[i].style) << i;
    }
    EXPECT_EQ(bytes.size(), Template(0x90C800C0, L"Kelvane", Controls(false)).size());
}

TEST(DialogTemplateText, AnEmptyCaptionStaysEmpty) {
    g_asked.clear();
    const Bytes bare = Template(0x90C800C0, L"", {{{L"Static"}, {L""}, {}}});
    EXPECT_EQ(TranslateDialogTemplate(bare, &German), bare);
    EXPECT_TRUE(g_asked.empty());
}

TEST(DialogTemplateText, RefusesTheOldFormAndATemplateCutShort) {
    Bytes old = Template(0x90C800C0, L"Kelvane", Controls(false));
    old[2] = 0;  // no extended signature
    EXPECT_TRUE(TranslateDialogTemplate(old, &German).empty());

    EXPECT_FALSE(ReadDialogLayout(old));

    const Bytes whole = Template(0x90C800C0, L"Kelvane", Controls(false));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_TRUE(TranslateDialogTemplate(cut, &German).empty()) << length;
        EXPECT_FALSE(ReadDialogLayout(cut)) << length;
    }
}

// A right-to-left language's dialog: its extended style gains the mirrored layout, and nothing
// else of the template changes; the old form is left as it is.
// Each mark is one bit of the header: WS_EX_LAYOUTRTL, 0x00400000, in the little-endian
// extended style at byte 8; DS_CENTER, 0x0800, in the style at byte 12.
TEST(DialogTemplateText, AMirroredOrCentredTemplateDiffersInItsOwnBitAlone) {
    struct Mark {
        bool (*apply)(Bytes&);
        std::size_t byte;
        std::uint8_t bit;
    };
    for (const Mark mark : {Mark{&MirrorDialogTemplate, 10, 0x40}, Mark{&CentreDialogTemplate, 13, 0x08}}) {
        const Bytes whole = Template(0x90C800C0, L"Kelvane", Controls(false));
        Bytes marked = whole;
        ASSERT_TRUE(mark.apply(marked));
        Bytes expected = whole;
        expected[mark.byte] |= mark.bit;
        EXPECT_EQ(marked, expected) << mark.byte;

        Bytes old = whole;
        old[2] = 0;
        const Bytes before = old;
        EXPECT_FALSE(mark.apply(old));
        EXPECT_EQ(old, before);
    }
}

}  // namespace
}  // namespace kelvane
