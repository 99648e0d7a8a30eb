#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

#include "linux/window/AboutWindow.h"
#include "linux/window/FocusAnnouncer.h"
#include "linux/window/MessageQueue.h"
#include "linux/window/TextLine.h"
#include "linux/system/EventSounds.h"
#include "core/presenter/KelvanePresenter.h"
#include "core/presenter/MainView.h"

namespace kelvane::gtk {

// The main window of the Linux program: the window of the workflow, the steps under the drive
// list with the countdown box beside them, as the dialog templates lay them out. It shows what the workflow's presenter tells it, and hands the presenter the user's
// clicks, keys and the mounts' changes.
class KelvaneWindow final : public Gtk::ApplicationWindow, private MainView {
public:
    // `mountsChanged` fires whenever a mount comes, goes or changes; `sounds` outlive the window.
    KelvaneWindow(const WorkflowServices& services, sigc::signal<void()>& mountsChanged,
                  gsound::EventSounds& sounds);
    ~KelvaneWindow() override;

private:
    // Layout, keys, message boxes and About (KelvaneWindow.cpp)
    void BuildLayout();
    void BuildTitleBar();
    void BuildList();
    void BuildSteps();
    void BuildButtons();
    void BindKeys();
    void SetIcons();
    bool OnKeyPressed(guint keyval, guint keycode, Gdk::ModifierType state);
    bool OnEnter();
    void ShowAbout();
    void OpenMessageBox(const std::wstring& text);
    void MessageClosed();
    void KeepFocus();

    // What the presenter shows through the widgets (KelvaneWindowView.cpp)
    void ShowRows(const std::vector<std::wstring>& texts) override;
    void AppendRow(const std::wstring& text) override;
    ListSelection Selection() const override;
    void ShowLook(const StepLook& look) override;
    void PlaceCountdownBox(BoxPlace place);
    void ShowCountdown(const std::wstring& text) override;
    void ShowSeconds(const std::wstring& text) override;
    bool StartTimer(std::uint32_t delayMs) override;
    bool OnTick();
    void StopTimer() override;
    void Announce(const Announcement& announcement) override;
    const std::wstring& LineText(SpokenLine line) const;
    void PlayCue(Cue cue) override;
    // Modal, with one OK button. GTK does not wait for it: `then` runs when it is closed.
    void ShowMessage(const std::wstring& text, std::function<void()> then) override;

    CKelvanePresenter m_presenter;
    gsound::EventSounds& m_sounds;
    sigc::connection m_timer;
    sigc::connection m_selectionChanged;  // the list's own; muted while the presenter fills it
    sigc::connection m_mountsChanged;
    sigc::connection m_firstPaint;  // the window's realizing, then its first frame: the presenter opens after it
    sigc::connection m_opening;
    sigc::connection m_focusMoved;
    std::vector<TextLine*> m_rowLines;    // owned by the list's rows
    bool m_listBold = false;
    BoxPlace m_boxPlace = BoxPlace::Hidden;
    StepLook m_look;
    FocusAnnouncer m_announcer;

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

    std::unique_ptr<Gtk::MessageDialog> m_message;  // the open one
    MessageQueue m_messages{[this](const std::wstring& text) { OpenMessageBox(text); }};
    std::unique_ptr<AboutWindow> m_about;
};

}  // namespace kelvane::gtk
