#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialog/DialogServices.h"
#include "framework/DialogEx.h"
#include "platform/CalendarTime.h"
#include "platform/ControlMember.h"
#include "platform/Font.h"
#include "workflow/StateRules.h"
#include "workflow/WorkflowState.h"

namespace kelvane {

// Event types of the device-change broadcast that cause a rescan.
inline constexpr std::uint32_t kDeviceArrival = 0x8000;
inline constexpr std::uint32_t kDeviceRemoveComplete = 0x8004;

inline constexpr std::uint32_t kCountdownTimerId = 101;

// The main dialog: it holds all working state of the program and runs the workflow. The window
// layer forwards messages to its handlers; each handler asks the plain rules of the workflow,
// drives and clock-file subsystems and applies their answer to the controls.
class CKelvaneDlg : public CDialogEx {
public:
    explicit CKelvaneDlg(const DialogServices& services);

    // Drive list (KelvaneDlgDrives.cpp)
    void RefreshDriveList();
    int OnDeviceChange(std::uint32_t eventType, std::uintptr_t eventData);

    // Workflow states and their look (KelvaneDlgWorkflow.cpp)
    void EvaluateState();
    bool IsSelectedDriveListed() const;
    void ApplyStatePresentation();
    void CentreBesideLabel(WindowPort& label, WindowPort& box);
    void OnDriveListNotify(std::intptr_t* result);

    // Time-set file and countdown (KelvaneDlgCountdown.cpp)
    std::int32_t WriteTimeSetFile();
    void OnBnClickedOk();
    void OnTimer(std::uintptr_t timerId);
    void OnBnClickedRestart();
    void UpdateSecondsLabel(std::int32_t seconds);

    // Window (KelvaneDlg.cpp)
    void OnSysCommand(std::uint32_t command);
    void OnPaint();
    IconHandle OnQueryDragIcon() const;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    DriveListSnapshot ListSnapshot() const;

    DialogServices m_services;

public:
    WorkflowState m_nState = WorkflowState::Reset;
    CFont m_fontSmall;
    CFont m_fontBold;
    CFont m_fontLarge;
    FontHandle m_pDialogFont = FontHandle::None;  // borrowed from the template; never released
    std::wstring m_strDriveLetter;
    std::int32_t m_bCameraListed = 0;
    std::int32_t m_nCountdownSeconds = 0;
    std::int32_t m_nRemaining = 0;
    std::uint32_t m_nTimerId = 0;
    std::optional<FileTicks> m_nDeadline;  // when the box shows 0; none when the clock target failed
    std::wstring m_strSecondsTemplate;
    IconHandle m_hIcon = IconHandle::None;

    CListCtrl m_listDrives;
    CButton m_btnWrite;
    CStatic m_staticStep1;
    CStatic m_staticStep3;
    CStatic m_staticSeconds;
    CStatic m_staticStep4;
    CStatic m_staticStep2;
    CEdit m_editCountdown;
    CButton m_btnRestart;
    CStatic m_staticHeader;
};

}  // namespace kelvane
