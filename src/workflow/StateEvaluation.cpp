#include "dialog/KelvaneDlg.h"

namespace kelvane {

namespace {
const wchar_t kHintRow[] = L"Please connect your camera to the USB port and turn it on";

std::wstring FirstCharacter(const std::wstring& text) { return text.substr(0, 1); }
}  // namespace

// The rules are tried in order; the first that applies decides.
void CKelvaneDlg::EvaluateState() {
    const int rows = m_listDrives->GetItemCount();

    // The remembered drive left the list during the countdown: the user switched the camera
    // off. The timer keeps running and no hint row is added.
    if (m_nState == WorkflowState::Countdown && (rows == 0 || !IsSelectedDriveListed())) {
        m_nState = WorkflowState::Disconnected;
        m_strDriveLetter.clear();
        return;
    }
    if (rows == 0) {
        m_bCameraListed = 0;
        m_listDrives->InsertItem(0, kHintRow);
        m_nState = WorkflowState::NoCamera;
        m_strDriveLetter.clear();
        return;
    }
    if (rows == 1 && !m_bCameraListed) {  // the hint row alone
        m_nState = WorkflowState::NoCamera;
        m_strDriveLetter.clear();
        return;
    }
    // Any other event during a countdown ends it.
    if (m_nState > WorkflowState::DriveSelected) {
        if (m_nTimerId != 0) {
            Window().KillTimer(kCountdownTimerId);
            m_nTimerId = 0;
        }
        if (IsSelectedDriveListed()) m_nState = WorkflowState::SelectDrive;
        return;
    }
    if (m_listDrives->GetSelectedCount() != 1) {
        if (m_nState == WorkflowState::Reset || m_nState == WorkflowState::DriveSelected ||
            (m_nState == WorkflowState::NoCamera && m_bCameraListed)) {
            m_nState = WorkflowState::SelectDrive;
        }
        return;
    }
    const int selected = m_listDrives->GetNextSelectedItem(-1);
    if (selected == -1) {
        m_nState = WorkflowState::SelectDrive;
        return;
    }
    const std::wstring text = m_listDrives->GetItemText(selected, 0);
    if (text.empty()) {
        m_nState = WorkflowState::SelectDrive;
        return;
    }
    m_nState = WorkflowState::DriveSelected;
    m_strDriveLetter = FirstCharacter(text);
}

bool CKelvaneDlg::IsSelectedDriveListed() const {
    for (int row = 0; row < m_listDrives->GetItemCount(); ++row) {
        if (FirstCharacter(m_listDrives->GetItemText(row, 0)) == m_strDriveLetter) return true;
    }
    return false;
}

}  // namespace kelvane
