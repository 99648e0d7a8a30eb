/*
 * Compares the texts compiled into the Linux window with those in the Windows resource script.
 * ReadTemplates parses the script into one Template per dialog, holding the caption, the texts by
 * control id and a list of statics without an id of their own. The parameterised suite parses once
 * and looks up one constant per case, while the caption test parses for itself. Both sides must be
 * changed together, or these tests fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <vector>
#include <algorithm>
#include <string>

#include "linux/WindowTexts.h"
#include "res/resource.h"

namespace kelvane {
namespace {

#ifndef IDC_STATIC
// The Windows headers normally define this; elsewhere it is supplied here so that the shared id of
// plain statics has a value.
#define IDC_STATIC (-1)
#endif

// One dialog template of the resource script: its caption and its controls' texts by id
// (statics without an id share IDC_STATIC and are kept as a list).
struct Template {
    std::wstring caption;
    std::map<int, std::wstring> texts;
    std::vector<std::wstring> statics;
};

// Each byte becomes one wide character, which is right for ASCII alone. A UTF-8 letter of two
// bytes would come out as two wrong characters.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A resource string: "" stands for a quote and \n for a line break.
std::wstring Unquote(std::string text) {
    text = std::regex_replace(text, std::regex("\"\""), "\"");
    // The raw pattern matches a backslash followed by the letter n, the two characters as they
    // stand in the script, and puts a real line break in their place.
    text = std::regex_replace(text, std::regex(R"(\\n)"), "\n");
    return Widen(text);
}

// Read line by line: a template runs from its DIALOGEX line to its END, and each CONTROL line
// gives its text and then its id.
std::map<std::string, Template> ReadTemplates() {
    // Maps the names written in the script to the values of resource.h. A control whose name is
    // missing here is skipped, so a new text case with a new id needs an entry too.
    const std::map<std::string, int> ids{
        {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDC_STATIC", IDC_STATIC},
        {"IDC_STATIC_STEP1", IDC_STATIC_STEP1}, {"IDC_STATIC_STEP2", IDC_STATIC_STEP2},
        {"IDC_STATIC_STEP3", IDC_STATIC_STEP3}, {"IDC_STATIC_SECONDS", IDC_STATIC_SECONDS},
        {"IDC_STATIC_STEP4", IDC_STATIC_STEP4}, {"IDC_STATIC_STEP5", IDC_STATIC_STEP5},
        {"IDC_STATIC_HEADER", IDC_STATIC_HEADER}, {"IDC_BUTTON_RESTART", IDC_BUTTON_RESTART},
        {"IDC_STATIC_VERSION", IDC_STATIC_VERSION}, {"IDC_MFCLINK", IDC_MFCLINK},
    };
    const std::regex dialogStart(R"re(^(\w+) DIALOGEX\b.*)re");
    const std::regex caption(R"re(^CAPTION "(.*)"\s*$)re");
    // Doubled quotes count as part of the text, so it ends at the first single quote that a comma
    // and an id follow.
    const std::regex control(R"re(^\s*CONTROL\s+"((?:[^"]|"")*)",\s*(\w+),.*)re");

    std::map<std::string, Template> templates;
    Template* current = nullptr;
    // If the script cannot be opened the loop never runs and the map stays empty, which the tests
    // then report as a missing dialog.
    std::ifstream script(KELVANE_RESOURCE_SCRIPT);
    std::smatch match;
    for (std::string line; std::getline(script, line);) {
        if (std::regex_match(line, match, dialogStart)) {
            // Elements of a std::map stay where they are when others are added, so the pointer
            // remains valid while the template is filled.
            current = &templates[match[1]];
        } else if (!current) {
            continue;
        } else if (line == "END") {
            current = nullptr;
        } else if (std::regex_match(line, match, caption)) {
            current->caption = Unquote(match[1]);
        } else if (std::regex_match(line, match, control)) {
            const auto id = ids.find(match[2]);
            if (id == ids.end()) continue;
            if (id->second == IDC_STATIC) {
                current->statics.push_back(Unquote(match[1]));
            } else {
                current->texts[id->second] = Unquote(match[1]);
            }
        }
    }
    return templates;
}

struct TextCase {
    const char* dialog;
    int id;
    const wchar_t* text;
};

class WindowTexts : public ::testing::TestWithParam<TextCase> {
protected:
    // Runs once before the suite's first case, so the script is not parsed again for each text.
    static void SetUpTestSuite() { templates = ReadTemplates(); }
    static inline std::map<std::string, Template> templates;
};

// The Linux window shows each text of the Windows dialog letter for letter.
TEST_P(WindowTexts, AreThoseOfTheWindowsDialog) {
    const TextCase& c = GetParam();
    const auto dialog = templates.find(c.dialog);
    // This must be an ASSERT, because the code below dereferences the iterator.
    ASSERT_NE(dialog, templates.end()) << c.dialog << " not found in the resource script";
    if (c.id == IDC_STATIC) {
        // Plain statics share one id and cannot be told apart by it, so it is enough that one of
        // them has the expected text.
        EXPECT_NE(std::find(dialog->second.statics.begin(), dialog->second.statics.end(), c.text),
                  dialog->second.statics.end())
            << "no static text " << ::testing::PrintToString(std::wstring(c.text));
    } else {
        // An id absent from the template yields an empty text here, which then differs from the
        // expected one.
        EXPECT_EQ(dialog->second.texts[c.id], c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainAndAbout, WindowTexts,
    ::testing::Values(TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC, kIntroduction},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_HEADER, kHeaderTemplate},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_STEP1, kStep1},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_STEP2, kStep2},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_STEP3, kStep3},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_SECONDS, kSecondsTemplate},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_STEP4, kStep4},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_STATIC_STEP5, kStep5},
                      TextCase{"IDD_KELVANE_DIALOG", IDC_BUTTON_RESTART, kRestartButton},
                      TextCase{"IDD_KELVANE_DIALOG", IDOK, kWriteButton},
                      TextCase{"IDD_KELVANE_DIALOG", IDCANCEL, kExitButton},
                      TextCase{"IDD_ABOUTBOX", IDC_STATIC_VERSION, kAboutNameTemplate},
                      TextCase{"IDD_ABOUTBOX", IDC_STATIC, kAboutDescription},
                      TextCase{"IDD_ABOUTBOX", IDC_STATIC, kAboutLinkIntroduction},
                      TextCase{"IDD_ABOUTBOX", IDC_MFCLINK, kAboutLink},
                      TextCase{"IDD_ABOUTBOX", IDOK, kOkButton}));

TEST(WindowTitles, AreTheDialogsCaptions) {
    const auto templates = ReadTemplates();
    // at() throws for a missing dialog, which fails the test instead of comparing with an empty
    // caption.
    EXPECT_EQ(templates.at("IDD_KELVANE_DIALOG").caption, kMainTitle);
    EXPECT_EQ(templates.at("IDD_ABOUTBOX").caption, kAboutTitle);
}

}  // namespace
}  // namespace kelvane
