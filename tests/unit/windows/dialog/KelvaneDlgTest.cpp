#include <algorithm>
#include <optional>
#include <set>

#include "windows/dialog/AboutDlg.h"
#include "windows/dialog/MinimisedIcon.h"
#include "tests/fakes/MainDialogFixture.h"
#include "tests/fakes/UserTexts.h"

namespace kelvane::testing {
namespace {

using MainDialog = MainDialogFixture;

TEST_F(MainDialog, ConstructedWithNothingAttachedOrShown) {
    EXPECT_EQ(dialog.TemplateId(), IDD_KELVANE_DIALOG);
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(seconds->text.empty());
    EXPECT_TRUE(list->rows.empty());
    EXPECT_EQ(system.drives.maskQueries, 0);
    EXPECT_EQ(dialog.m_fontBold.Get(), FontHandle::None);
    EXPECT_EQ(dialog.m_hIcon, IconHandle::None);
    EXPECT_FALSE(dialog.m_listDrives.IsAttached());
    EXPECT_FALSE(dialog.m_staticHeader.IsAttached());
}

TEST_F(MainDialog, OpeningSetsUpMenuIconsFontsHeaderColumnAndLabel) {
    ASSERT_TRUE(dialog.InitDialog(window, window));
    // The list's font and column in one layout, and the list redraws again.
    EXPECT_TRUE(list->redrawing);
    EXPECT_EQ(list->layouts, 1);
    ASSERT_EQ(window.systemMenu.size(), 2U);
    EXPECT_EQ(window.systemMenu[0].text, L"-");
    EXPECT_EQ(window.systemMenu[1].command, 0x0010U);
    EXPECT_EQ(window.systemMenu[1].text, L"&About Kelvane...");
    // The drives and the icons follow once the window has shown its first frame.
    EXPECT_EQ(window.bigIcon, IconHandle::None);
    EXPECT_EQ(window.smallIcon, IconHandle::None);
    EXPECT_EQ(system.drives.maskQueries, 0);
    std::optional<int> scansAtPaint;
    window.onPaint = [&] { scansAtPaint = system.drives.maskQueries; };
    dialog.WindowShown();
    EXPECT_EQ(window.paints, 1);
    EXPECT_EQ(scansAtPaint, 0);
    EXPECT_GT(system.drives.maskQueries, 0);
    EXPECT_EQ(window.bigIcon, system.resources.IconResource(IDR_MAINFRAME));
    EXPECT_EQ(window.smallIcon, system.resources.IconResource(IDR_MAINFRAME));

    EXPECT_EQ(dialog.m_pDialogFont, templateFont);
    const LogicalFont small = *system.fonts.Describe(dialog.m_fontSmall.Get());
    const LogicalFont bold = *system.fonts.Describe(dialog.m_fontBold.Get());
    const LogicalFont large = *system.fonts.Describe(dialog.m_fontLarge.Get());
    EXPECT_EQ(std::make_pair(small.height, small.weight), std::make_pair(-11, 400));
    EXPECT_EQ(std::make_pair(bold.height, bold.weight), std::make_pair(-15, 700));
    EXPECT_EQ(std::make_pair(large.height, large.weight), std::make_pair(-35, 700));
    EXPECT_EQ(large.faceName, L"Microsoft Sans Serif");
    EXPECT_EQ(large.charSet, 238);
    EXPECT_EQ(write->font, dialog.m_fontBold.Get());
    // The weight told before the window is made, for its template to be fitted to the texts.
    EXPECT_EQ(dialog.TextWeight(IDOK), bold.weight);
    EXPECT_EQ(dialog.TextWeight(IDC_STATIC_STEP1), 0);
    EXPECT_EQ(list->font, dialog.m_fontBold.Get());
    EXPECT_EQ(countdown->font, dialog.m_fontLarge.Get());
    EXPECT_EQ(header->font, dialog.m_fontSmall.Get());

    EXPECT_EQ(header->text, L" Version: 1.0.0.1");
    ASSERT_EQ(list->columns.size(), 1U);
    EXPECT_EQ(list->columns[0].heading, L"Available drives");
    EXPECT_EQ(list->columns[0].width, 514 - 17);  // the client width less a scroll bar's
    // The template leaves the line empty: its text and forms are the catalogue's.
    EXPECT_EQ(seconds->text, L"You have 60 seconds to do this.");
    EXPECT_EQ(list->rows, std::vector<std::wstring>{L"Please connect your camera to the USB port and turn it on"});
    EXPECT_FALSE(countdown->visible);
}

TEST_F(MainDialog, NoAboutEntryWithoutItsTextOrWithoutASystemMenu) {
    // Without a text for the entry the separator is left out too, so the menu gains nothing at
    // all.
    system.resources.strings[IDS_ABOUTBOX] = L"";
    Open();
    EXPECT_TRUE(window.systemMenu.empty());

    FakeDialogWindow bare{Rect{}};
    bare.hasSystemMenu = false;
    system.resources.strings[IDS_ABOUTBOX] = L"&About Kelvane...";
    for (auto& [id, control] : window.controls) {
        // The controls move over to the second window so that the second dialog finds them there;
        // the first window is left with empty entries.
        bare.controls[id] = std::exchange(control, nullptr);
    }
    CKelvaneDlg second(services);
    EXPECT_TRUE(second.InitDialog(bare, bare));
    EXPECT_TRUE(bare.systemMenu.empty());
}

TEST_F(MainDialog, FontsThatCannotBeCreatedLeaveControlsWithTheSystemFont) {
    system.fonts.refuseCreation = true;
    Open();
    EXPECT_EQ(write->font, FontHandle::None);
    EXPECT_EQ(header->font, FontHandle::None);
    EXPECT_EQ(list->rows, std::vector<std::wstring>{L"Please connect your camera to the USB port and turn it on"});
    EXPECT_FALSE(write->enabled);
}

TEST_F(MainDialog, OwnsItsThreeFontsAndReleasesThemButNeverTheTemplateFont) {
    std::set<FontHandle> created;
    {
        CKelvaneDlg scoped(services);
        ASSERT_TRUE(scoped.InitDialog(window, window));
        // This copy is taken while the dialog lives, because its destructor releases the fonts at
        // the end of the block.
        created = system.fonts.live;
        EXPECT_EQ(created.size(), 3U);
    }
    EXPECT_EQ(std::set<FontHandle>(system.fonts.released.begin(), system.fonts.released.end()), created);
    // The sets above would hide a font released twice, so the number of releases is checked as
    // well.
    EXPECT_EQ(system.fonts.released.size(), 3U);
    EXPECT_EQ(std::count(system.fonts.released.begin(), system.fonts.released.end(), templateFont), 0);
}

TEST_F(MainDialog, SystemCommandsInTheAboutRangeOpenTheAboutBoxOthersGoToDefault) {
    Open();
    for (const std::uint32_t command : {0x0010U, 0x0015U, 0x001FU}) {
        EXPECT_TRUE(dialog.OnSysCommand(command)) << command;
    }
    EXPECT_EQ(window.modalRuns.size(), 3U);
    // The system moves and closes the window.
    for (const std::uint32_t command : {0xF060U /* close */, 0xF010U /* move */, 0xF012U /* move by mouse */}) {
        EXPECT_FALSE(dialog.OnSysCommand(command)) << command;
    }
    EXPECT_EQ(window.modalRuns.size(), 3U);
}

TEST_F(MainDialog, AboutBoxShowsTheVersionFromTheTemplateTextEachTime) {
    Open();
    FakeDialogWindow aboutWindow{Rect{}};
    FakeControl& nameLine = aboutWindow.Add(IDC_STATIC_VERSION, {}, L"Kelvane, $");
    // The fake window runs this function in place of a modal loop, so the About box is set up and
    // checked within OnSysCommand.
    window.runModal = [&](CDialogEx& about) {
        EXPECT_EQ(about.TemplateId(), IDD_ABOUTBOX);
        // Setting up the box replaces the $ with the version. Without this reset the second
        // opening would find no $ left, and the test could not tell a new replacement from the old
        // text.
        nameLine.text = L"Kelvane, $";  // every opening creates the window from the template
        EXPECT_TRUE(about.InitDialog(aboutWindow, aboutWindow));
    };
    const int reads = system.resources.versionReads;
    dialog.OnSysCommand(0x0010);
    EXPECT_EQ(nameLine.text, L"Kelvane, Version: 1.0.0.1");
    dialog.OnSysCommand(0x0010);
    EXPECT_EQ(nameLine.text, L"Kelvane, Version: 1.0.0.1");
    EXPECT_EQ(system.resources.versionReads, reads + 2);
}

TEST_F(MainDialog, MinimisedItPaintsItsOwnIconCentredOtherwiseTheSystemPaints) {
    Open();
    EXPECT_FALSE(dialog.OnPaint());
    EXPECT_TRUE(window.paintedIcons.empty());

    window.minimised = true;
    window.client = {0, 0, 37, 40};
    EXPECT_TRUE(dialog.OnPaint());
    ASSERT_EQ(window.paintedIcons.size(), 1U);
    EXPECT_EQ(window.paintedIcons[0].icon, system.resources.IconResource(IDR_MAINFRAME));
    EXPECT_EQ(window.paintedIcons[0].at, (Point{3, 4}));
    EXPECT_EQ(dialog.OnQueryDragIcon(), system.resources.IconResource(IDR_MAINFRAME));
}

TEST_F(MainDialog, OnlyArrivalAndRemovalRescanWhateverTheirData) {
    AddCard(L'E');
    Open();
    // Opening has already queried the drives, so only queries beyond this number come from the
    // device messages.
    const int scans = system.drives.maskQueries;
    for (const std::uint32_t other : {0x0007U, 0x8001U, 0x8002U, 0x8003U, 0x8006U, 0x0018U}) {
        EXPECT_EQ(dialog.OnDeviceChange(other, 0x1234), 0) << other;
    }
    EXPECT_EQ(system.drives.maskQueries, scans);
    // The data here is no usable pointer, and the removal below brings none, so the handler must
    // decide by the event alone.
    EXPECT_EQ(dialog.OnDeviceChange(kDeviceArrival, 0xDEAD), 0);
    EXPECT_EQ(dialog.OnDeviceChange(kDeviceRemoveComplete, 0), 0);
    EXPECT_EQ(system.drives.maskQueries, scans + 2);
}

// The look of each step through the controls: bold lines in the dialog's bold font, the others
// back in the template's, the buttons, and the box centred on the step's line.
TEST_F(MainDialog, TheStepsShowInTheControls) {
    AddCard(L'G');
    AddCard(L'E');
    Open();
    EXPECT_EQ(list->rows.size(), 2U);
    EXPECT_TRUE(IsBold(*step1));
    EXPECT_TRUE(IsBold(*list));
    EXPECT_FALSE(write->enabled);

    ClickRow(1);
    EXPECT_TRUE(IsBold(*step2));
    EXPECT_EQ(step1->font, templateFont);
    EXPECT_EQ(list->font, templateFont);
    EXPECT_TRUE(write->enabled);
    EXPECT_TRUE(restart->enabled);

    dialog.OnBnClickedOk();
    EXPECT_EQ(system.files.contents[L"G:\\TIMESET.TXT"], "2024-05-01 12:31:00");
    EXPECT_EQ(countdown->screenRect, (Rect{572, 288, 626, 322}));
    EXPECT_TRUE(countdown->visible);
    EXPECT_EQ(countdown->text, L"14");
    EXPECT_EQ(seconds->text, L"You have 14 seconds to do this.");
    EXPECT_TRUE(IsBold(*step3));
    EXPECT_TRUE(IsBold(*seconds));
    EXPECT_FALSE(write->enabled);

    RemoveDrive(L'G');
    Removed();
    EXPECT_EQ(countdown->screenRect, (Rect{572, 324, 626, 358}));
    EXPECT_TRUE(IsBold(*step4));
    EXPECT_EQ(step3->font, templateFont);
}

// A timer the system refuses, at the start or at a tick, leaves no countdown running: the box
// keeps its number, and Restart still works.
TEST_F(MainDialog, ARefusedTimerStopsTheCountdownWhereItStands) {
    window.refuseTimers = true;
    StartCountdownOnCard();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(countdown->text, L"14");

    window.refuseTimers = false;
    dialog.OnBnClickedRestart();
    ClickRow(0);
    dialog.OnBnClickedOk();
    window.refuseTimers = true;
    Tick();
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(countdown->visible);
}

// Timer 101 ticks on the deadline's whole seconds, and the ticks are the presenter's alone:
// none goes on to the window's default handling. The closing message goes through the
// dialog's message box.
TEST_F(MainDialog, TheCountdownTicksOnTimer101AndEndsInTheMessageBox) {
    StartCountdownOnCard();
    EXPECT_EQ(window.TimerPeriod(kCountdownTimerId), 1001U);
    Tick();
    EXPECT_EQ(countdown->text, L"13");
    EXPECT_EQ(seconds->text, L"You have 13 seconds to do this.");
    EXPECT_EQ(window.TimerPeriod(kCountdownTimerId), 1000U);
    for (int i = 0; i < 14; ++i) Tick();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(countdown->text, L"");
    EXPECT_EQ(seconds->text, L"You have 60 seconds to do this.");
    EXPECT_EQ(ticksLeftToDefault, 0);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kTimeoutMessage});
}

// The last five seconds tick and 0 sounds its tone through the dialog's sounds, each once the
// box shows its number; the seconds before are silent.
TEST_F(MainDialog, TheLastSecondsSoundAsTheBoxShowsThem) {
    std::vector<std::wstring> shownAtSound;
    system.sounds.whilePlaying = [&] { shownAtSound.push_back(countdown->text); };
    StartCountdownOnCard();
    for (int i = 0; i < 15; ++i) Tick();
    EXPECT_EQ(system.sounds.played,
              (std::vector<Cue>{Cue::Tick, Cue::Tick, Cue::Tick, Cue::Tick, Cue::Tick, Cue::Zero}));
    EXPECT_EQ(shownAtSound, (std::vector<std::wstring>{L"5", L"4", L"3", L"2", L"1", L"0"}));
}

// A countdown ended by Restart sounds no more, not even when a tick already on its way arrives.
TEST_F(MainDialog, RestartSilencesTheCountdown) {
    StartCountdownOnCard();
    for (int i = 0; i < 20 && countdown->text != L"3"; ++i) Tick();
    ASSERT_EQ(countdown->text, L"3");
    dialog.OnBnClickedRestart();
    dialog.OnTimer(kCountdownTimerId);
    EXPECT_EQ(system.sounds.played, (std::vector<Cue>{Cue::Tick, Cue::Tick, Cue::Tick}));
}

TEST(MinimisedIcon, IsCentredWithDivisionsTruncatingTowardZero) {
    EXPECT_EQ(MinimisedIconOrigin({37, 37}, {32, 32}), (Point{3, 3}));
    EXPECT_EQ(MinimisedIconOrigin({36, 40}, {32, 32}), (Point{2, 4}));
    // Here the icon is larger than the area: (30 - 32 + 1) / 2 gives 0 and (28 - 32 + 1) / 2 gives
    // -1. Rounding down instead would give -1 and -2.
    EXPECT_EQ(MinimisedIconOrigin({30, 28}, {32, 32}), (Point{0, -1}));  // (-1) / 2 and (-3) / 2 truncate
}

}  // namespace
}  // namespace kelvane::testing
