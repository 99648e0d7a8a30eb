#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/dialog/DialogServices.h"
#include "windows/framework/DialogEx.h"
#include "windows/framework/ControlMember.h"
#include "windows/framework/Font.h"
#include "core/presenter/KelvanePresenter.h"
#include "core/presenter/MainView.h"

namespace kelvane {

// The one timer of the main dialog: the countdown's.
inline constexpr std::uint32_t kCountdownTimerId = 101;

// The line that holds what assistive technology is told; the window makes it, not the template.
inline constexpr int kAnnouncementLineId = 1013;

// Event types of the device-change broadcast that cause a rescan.
inline constexpr std::uint32_t kDeviceArrival = 0x8000;
inline constexpr std::uint32_t kDeviceRemoveComplete = 0x8004;

// The main dialog of the Windows program: the window of the workflow. It owns the fonts, the
// icon and the control members, and shows what the workflow's presenter (m_presenter, which
// holds the working state) tells it. Its handlers, named as the message map knows them, hand
// the window's events to the presenter's; the window layer forwards messages to them.
class CKelvaneDlg : public CDialogEx, private MainView {
public:
    explicit CKelvaneDlg(const DialogServices& services);

    // Handlers of the message map (KelvaneDlg.cpp). Those that answer false leave the message to
    // the window's default processing; the others return the message's result.
    int OnDeviceChange(std::uint32_t eventType, std::uintptr_t eventData);
    std::intptr_t OnDriveListNotify();
    void OnBnClickedOk();
    bool OnTimer(std::uintptr_t timerId);
    void OnBnClickedRestart();
    int TextWeight(int controlId) const override;
    bool OnSysCommand(std::uint32_t command);
    bool OnPaint();
    IconHandle OnQueryDragIcon() const;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnWindowShown() override;

private:
    // What the presenter shows through the controls (KelvaneDlgView.cpp)
    void ShowRows(const std::vector<std::wstring>& texts) override;
    void AppendRow(const std::wstring& text) override;
    ListSelection Selection() const override;
    void ShowLook(const StepLook& look) override;
    void CentreBesideLabel(WindowPort& label, WindowPort& box);
    void ShowCountdown(const std::wstring& text) override;
    void ShowSeconds(const std::wstring& text) override;
    bool StartTimer(std::uint32_t delayMs) override;
    void StopTimer() override;
    void Announce(const Announcement& announcement) override;
    void PlayCue(Cue cue) override;
    void ShowMessage(const std::wstring& text, std::function<void()> then) override;
    void KeepFocusUsable();

    DialogServices m_services;
    CKelvanePresenter m_presenter;

public:
    UniqueFont m_fontSmall;
    UniqueFont m_fontBold;
    UniqueFont m_fontLarge;
    FontHandle m_pDialogFont = FontHandle::None;  // borrowed from the template; never released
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
    CStatic m_staticAnnouncement;
};

}  // namespace kelvane
