#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/applicationwindow.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/headerbar.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/scrolledwindow.h>

#include "linux/AboutWindow.h"
#include "linux/MountRows.h"
#include "linux/TextLine.h"
#include "platform/CalendarConverter.h"
#include "platform/FileOutput.h"
#include "platform/LocalClock.h"
#include "platform/linux/GioMounts.h"
#include "workflow/StateRules.h"
#include "workflow/StepLook.h"
#include "workflow/WorkflowState.h"

namespace kelvane::gtk {

// The system services the window works with; they outlive it.
struct WindowServices {
    LocalClock& clock;
    CalendarConverter& calendar;
    FileOutput& files;
    gio::GioMounts& mounts;
};

// The main window: the same guided workflow as the Windows dialog. Each handler asks the plain
// rules of the workflow, drives and clock-file subsystems and applies their answer to the
// widgets, in the order the Windows dialog does.
class KelvaneWindow final : public Gtk::ApplicationWindow {
public:
    explicit KelvaneWindow(const WindowServices& services);
    ~KelvaneWindow() override;

private:
    // Layout, keys, message boxes and About (KelvaneWindow.cpp)
    void BuildLayout();
    void BuildTitleBar();
    void BuildList();
    void BuildSteps();
    void BuildButtons();
    void BindKeys();
    bool OnKeyPressed(guint keyval, guint keycode, Gdk::ModifierType state);
    bool OnEnter();
    void ShowMessage(const std::wstring& text, std::function<void()> afterClosing = {});
    void ShowAbout();

    // Drive list (KelvaneWindowDrives.cpp)
    void RefreshDriveList();
    void ClearRows();
    void AppendRow(const MountRow& row);
    DriveListSnapshot ListSnapshot() const;
    std::optional<std::wstring> SelectedMount() const;

    // Workflow states and their look (KelvaneWindowWorkflow.cpp)
    void EvaluateState();
    void ApplyStatePresentation();
    void PlaceCountdownBox(BoxPlace place);
    void OnDriveListNotify();

    // Time-set file and countdown (KelvaneWindowCountdown.cpp)
    void OnWrite();
    void WriteTimeSetFile(std::function<void(std::int32_t countdown)> thenCount);
    void StartCountdown(std::int32_t countdown);
    bool OnTick();
    void ArmTimer(std::uint32_t delayMs);
    void StopTimer();
    bool TimerRunning() const { return m_timer.connected(); }
    void OnRestart();
    void UpdateSecondsLabel(std::int32_t seconds);
    void ShowCountdown(const std::wstring& text);

    WindowServices m_services;

    WorkflowState m_state = WorkflowState::Reset;
    std::wstring m_driveMount;  // the remembered drive: its mount point
    bool m_cameraListed = false;
    std::int32_t m_countdownSeconds = 0;
    std::int32_t m_remaining = 0;
    sigc::connection m_timer;
    std::optional<FileTicks> m_deadline;  // when the box shows 0; none when the clock target failed
    std::wstring m_secondsTemplate;
    std::vector<MountRow> m_rows;        // in list order, the hint row included
    std::vector<TextLine*> m_rowLines;   // owned by the list's rows
    bool m_rebuildingList = false;       // the list's own signals while it is rebuilt are no event
    BoxPlace m_boxPlace = BoxPlace::Hidden;

    Gtk::HeaderBar m_titleBar;
    Gtk::MenuButton m_menuButton;
    Gtk::Box m_content;
    Gtk::Label m_header;
    Gtk::Label m_introduction;
    Gtk::ScrolledWindow m_listFrame;
    Gtk::ListBox m_list;
    Gtk::Grid m_steps;
    TextLine m_step1;
    TextLine m_step2;
    TextLine m_step3;
    TextLine m_seconds;
    TextLine m_step4;
    TextLine m_step5;
    Gtk::Box m_boxColumn;
    Gtk::Label m_countdown;
    Gtk::Box m_buttons;
    Gtk::Button m_restart;
    Gtk::Button m_write;
    Gtk::Button m_exit;

    std::unique_ptr<Gtk::MessageDialog> m_message;
    std::unique_ptr<AboutWindow> m_about;
};

}  // namespace kelvane::gtk
