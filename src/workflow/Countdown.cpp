/*
 * Runs the timed step of the workflow: a click writes the file, takes the starting number of
 * seconds from that call and starts a periodic timer. The ticks lower m_nRemaining, and below zero
 * they reset the dialog and show one of two messages. m_nState picks the message, and
 * EvaluateState may change it between ticks. A zero m_nTimerId means that no timer needs killing.
 */
#include <string>

#include "dialog/KelvaneDlg.h"
#include "text/DecimalText.h"

namespace kelvane {

namespace {
const wchar_t kSuccessMessage[] =
    L"If you pressed the camera button when the program showed 0 seconds,\n"
    L"your camera will now be set to the correct date and time.";
const wchar_t kTimeoutMessage[] =
    L"Unfortunately, you have taken too long to disconnect your camera.\n"
    L"I have reset the program for you to try again";
}  // namespace

// The countdown runs whether or not the file could be written: the writer has told the user.
void CKelvaneDlg::OnBnClickedOk() {
    m_nState = WorkflowState::Countdown;
    ApplyStatePresentation();
    if (m_nTimerId != 0) Window().KillTimer(kCountdownTimerId);

    m_nRemaining = WriteTimeSetFile();
    m_editCountdown->SetText(DecimalText(m_nRemaining));
    UpdateSecondsLabel(m_nRemaining);
    m_nTimerId = Window().SetTimer(kCountdownTimerId, kCountdownPeriodMs);
}

void CKelvaneDlg::OnTimer(std::uintptr_t /*timerId*/) {
    --m_nRemaining;
    // Zero stays on show for one period: from 1, the first tick shows 0 and the second ends the
    // countdown.
    if (m_nRemaining < 0) {
        // Restart first, so that the dialog behind the closing message is already fresh.
        const WorkflowState endedIn = m_nState;
        OnBnClickedRestart();
        m_services.messages.Show(endedIn > WorkflowState::Countdown ? kSuccessMessage : kTimeoutMessage);
        return;
    }
    m_editCountdown->SetText(DecimalText(m_nRemaining));
    if (m_nState == WorkflowState::Countdown) UpdateSecondsLabel(m_nRemaining);
    Window().Default();
}

void CKelvaneDlg::OnBnClickedRestart() {
    if (m_nTimerId != 0) {
        Window().KillTimer(kCountdownTimerId);
        m_nTimerId = 0;
    }
    m_editCountdown->SetText(L"");
    UpdateSecondsLabel(m_nCountdownSeconds);
    // Reset must be set before EvaluateState runs, which would otherwise take its countdown
    // branches.
    m_nState = WorkflowState::Reset;
    RefreshDriveList();
    EvaluateState();
    ApplyStatePresentation();
}

void CKelvaneDlg::UpdateSecondsLabel(std::int32_t seconds) {
    std::wstring text = m_strSecondsTemplate;
    const std::wstring number = DecimalText(seconds);
    const auto placeholder = text.find(L'$');
    if (placeholder != std::wstring::npos) {
        // Just the first $ gives way to the number.
        text.replace(placeholder, 1, number);
    } else {
        text += L' ' + number;
    }
    m_staticSeconds->SetText(text);
}

}  // namespace kelvane
