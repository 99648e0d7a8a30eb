#include "windows/dialog/AboutDlg.h"

#include "core/texts/VersionText.h"
#include "windows/dialog/VersionInfo.h"
#include "res/resource.h"

namespace kelvane {

CAboutDlg::CAboutDlg(ProgramResources& resources) : CDialogEx(IDD_ABOUTBOX), m_resources(resources) {}

void CAboutDlg::DoDataExchange(DataExchange& dx) { DDX_Control(dx, IDC_STATIC_VERSION, m_staticVersion); }

// Every opening starts from the template text, so the version is never inserted twice.
bool CAboutDlg::OnInitDialog() {
    const std::wstring version = ReadVersionInfo(m_resources);
    m_staticVersion->SetText(InsertVersionText(m_staticVersion->Text(), version));
    return true;
}

}  // namespace kelvane
