#include "windows/dialog/KelvaneDlg.h"

#include "windows/dialog/AboutDlg.h"
#include "windows/dialog/MinimisedIcon.h"
#include "res/resource.h"
#include "core/texts/Catalogue.h"
#include "core/texts/Translation.h"
#include "core/texts/VersionText.h"
#include "windows/dialog/VersionInfo.h"

namespace kelvane {

namespace {
constexpr std::int32_t kHeaderFontHeight = -11;
constexpr std::int32_t kBoldWeight = 700;
constexpr std::int32_t kLargeFontGrowth = 20;
}  // namespace

CKelvaneDlg::CKelvaneDlg(const DialogServices& services)
    : CDialogEx(IDD_KELVANE_DIALOG),
      m_services(services),
      m_presenter(*this, WorkflowServices{services.clock, services.calendar, services.drives, services.files}) {}

void CKelvaneDlg::DoDataExchange(DataExchange& dx) {
    DDX_Control(dx, IDC_LIST_DRIVES, m_listDrives);
    DDX_Control(dx, IDOK, m_btnWrite);
    DDX_Control(dx, IDC_STATIC_STEP1, m_staticStep1);
    DDX_Control(dx, IDC_STATIC_STEP3, m_staticStep3);
    DDX_Control(dx, IDC_STATIC_SECONDS, m_staticSeconds);
    DDX_Control(dx, IDC_STATIC_STEP4, m_staticStep4);
    DDX_Control(dx, IDC_STATIC_STEP2, m_staticStep2);
    DDX_Control(dx, IDC_EDIT_COUNTDOWN, m_editCountdown);
    DDX_Control(dx, IDC_BUTTON_RESTART, m_btnRestart);
    DDX_Control(dx, IDC_STATIC_HEADER, m_staticHeader);
    DDX_Control(dx, kAnnouncementLineId, m_staticAnnouncement);
}

// The Write button's bold font, given once the window is made.
int CKelvaneDlg::TextWeight(int controlId) const { return controlId == IDOK ? kBoldWeight : 0; }

bool CKelvaneDlg::OnInitDialog() {
    if (SystemMenuPort* menu = Window().GetSystemMenu()) {
        const std::wstring about = Translate(m_services.resources.StringResource(IDS_ABOUTBOX));
        if (!about.empty()) {
            menu->AppendSeparator();
            menu->AppendItem(IDM_ABOUTBOX, about);
        }
    }
    // Every font derives from the template's, read before any control's font changes.
    m_pDialogFont = m_btnWrite->Font();
    LogicalFont font = m_services.fonts.Describe(m_pDialogFont).value_or(LogicalFont{});
    const std::int32_t dialogHeight = font.height;
    font.height = kHeaderFontHeight;
    m_fontSmall = MakeFont(m_services.fonts, font);
    font.height = dialogHeight;
    font.weight = kBoldWeight;
    m_fontBold = MakeFont(m_services.fonts, font);
    font.height -= kLargeFontGrowth;
    m_fontLarge = MakeFont(m_services.fonts, font);

    // The list takes its font and its column with one layout: each change to a list that redraws
    // lays it out and sizes its scroll bar anew. Its rows come once the window has been painted.
    m_listDrives->SetRedraw(false);
    m_btnWrite->SetFont(m_fontBold.Get());
    m_listDrives->SetFont(m_fontBold.Get());
    m_editCountdown->SetFont(m_fontLarge.Get());
    m_staticHeader->SetFont(m_fontSmall.Get());

    m_staticHeader->SetText(
        InsertVersionText(m_staticHeader->Text(), ReadVersionInfo(m_services.resources)));

    // Room for a scroll bar is kept whether or not one shows.
    const int columnWidth = m_listDrives->ClientRect().Width() - Window().VerticalScrollBarWidth();
    m_listDrives->InsertColumn(0, TextOf(TextId::DriveListTitle), columnWidth);
    // The box's text is only a number, and the list has no label of its own.
    m_listDrives->SetAccessibleName(TextOf(TextId::DriveListTitle));
    m_editCountdown->SetAccessibleName(TextOf(TextId::CountdownName));

    // Before the controls are fitted to their texts: the seconds line is one of them.
    m_presenter.Open();
    m_listDrives->SetRedraw(true);
    return true;
}

// The first frame needs neither the drives nor the window's icons, which are not painted inside
// it: the scan, the rows and look it leads to, and the icon, loaded and given to the window (under
// Wine each is made into an X property), follow once the window has been painted, a few
// milliseconds later. Nothing else asks for the icon before: only a minimised window paints it.
void CKelvaneDlg::OnWindowShown() {
    Window().PaintNow();
    m_presenter.Shown();
    m_hIcon = m_services.resources.IconResource(IDR_MAINFRAME);
    Window().SetIcon(m_hIcon, true);
    Window().SetIcon(m_hIcon, false);
}

// Any device's arrival or removal rescans: the event data is not looked at.
int CKelvaneDlg::OnDeviceChange(std::uint32_t eventType, std::uintptr_t /*eventData*/) {
    if (eventType == kDeviceArrival || eventType == kDeviceRemoveComplete) m_presenter.DrivesChanged();
    return 0;
}

std::intptr_t CKelvaneDlg::OnDriveListNotify() {
    m_presenter.ListClicked();
    return 0;
}

// Enter reaches the dialog as this command too.
void CKelvaneDlg::OnBnClickedOk() { m_presenter.Write(); }

// Every tick counts, whatever timer it names, and is the presenter's alone: the window's
// default handling has nothing to do with one.
bool CKelvaneDlg::OnTimer(std::uintptr_t /*timerId*/) {
    m_presenter.Tick();
    return true;
}

void CKelvaneDlg::OnBnClickedRestart() { m_presenter.Restart(); }

// The low four bits of a system command are the system's own.
bool CKelvaneDlg::OnSysCommand(std::uint32_t command) {
    if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
    CAboutDlg about(m_services.resources);
    Window().DoModal(about);
    return true;
}

bool CKelvaneDlg::OnPaint() {
    if (!Window().IsIconic()) return false;
    const Rect client = Window().ClientRect();
    Window().PaintIcon(m_hIcon, MinimisedIconOrigin({client.Width(), client.Height()}, Window().IconSize()));
    return true;
}

IconHandle CKelvaneDlg::OnQueryDragIcon() const { return m_hIcon; }

}  // namespace kelvane
