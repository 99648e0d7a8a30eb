#include "linux/window/KelvaneWindow.h"

#include <utility>

#include <gdkmm/frameclock.h>
#include <giomm/menu.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/scrollbar.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>

#include "KelvaneAppId.h"
#include "core/texts/VersionText.h"
#include "linux/window/AccessibleName.h"
#include "linux/window/LetGo.h"
#include "linux/window/MenuItemText.h"
#include "core/shared/ProgramVersion.h"
#include "linux/window/WindowTexts.h"
#include "linux/system/GlibUtf8.h"

namespace kelvane::gtk {

namespace {
constexpr int kMargin = 14;
constexpr int kContentWidth = 760;
constexpr int kListHeight = 150;
constexpr int kSecondsIndent = 16;
constexpr int kBoxWidth = 80;
constexpr int kButtonWidth = 120;

// The countdown box: a framed, read-only field with digits large enough to read from the camera.
// Its colours and the link's are the style's own pairs, so that they stay readable in the dark and
// high-contrast styles too.
constexpr char kStyle[] = R"css(
label.kelvane-countdown {
    border: 1px solid alpha(currentColor, 0.5);
    background-color: @view_bg_color;
    color: @view_fg_color;
    font-size: 200%;
    padding: 2px 6px;
}
label.kelvane-link { color: @accent_color; }
)css";

Glib::ustring Utf8(const std::wstring& text) { return glib::ToUtf8(text); }
}  // namespace

KelvaneWindow::KelvaneWindow(const WorkflowServices& services, sigc::signal<void()>& mountsChanged,
                             gsound::EventSounds& sounds)
    : m_presenter(*this, services),
      m_sounds(sounds),
      m_content(Gtk::Orientation::VERTICAL),
      m_step1(Translate(kStep1)),
      m_step2(Translate(kStep2)),
      m_step3(Translate(kStep3)),
      m_step4(Translate(kStep4)),
      m_step5(Translate(kStep5)),
      m_buttons(Gtk::Orientation::HORIZONTAL) {
    BuildLayout();
    m_presenter.Open();

    // The drives are read once the window has drawn its first frame, the next frame shows its
    // list: the first reading waits on GIO's volume monitor, which the window's face need not
    // wait for. The window's icon follows too: it is not drawn inside the window, and made at
    // the window's realization it costs the first frame a few milliseconds.
    m_firstPaint = signal_realize().connect([this] {
        m_firstPaint.disconnect();
        m_firstPaint = get_frame_clock()->signal_paint().connect(
            [this] {
                m_firstPaint.disconnect();
                m_opening = Glib::signal_idle().connect([this] {
                    SetIcons();
                    m_presenter.Shown();
                    m_sounds.Open();
                    return false;
                });
            },
            true);
    });
    m_mountsChanged = mountsChanged.connect(sigc::mem_fun(m_presenter, &CKelvanePresenter::DrivesChanged));

    // The first focus goes to Exit: on the list it would select a drive the user never chose.
    set_focus(m_exit);
    m_focusMoved = property_focus_widget().signal_changed().connect([this] { m_announcer.FocusMoved(get_focus()); });
}

// GTK has put the program's own icons, built in as a resource, into the icon theme, so the icon
// shows whether the program is installed or not. The default is for the windows still to come
// (About, the messages); a window already made takes only its own.
void KelvaneWindow::SetIcons() {
    Gtk::Window::set_default_icon_name(kApplicationId);
    set_icon_name(kApplicationId);
}

// Nothing reaches the presenter once the widgets start to go.
KelvaneWindow::~KelvaneWindow() {
    m_focusMoved.disconnect();
    m_firstPaint.disconnect();
    m_opening.disconnect();
    m_mountsChanged.disconnect();
    m_selectionChanged.disconnect();
    m_timer.disconnect();
}

void KelvaneWindow::BuildLayout() {
    set_title(Utf8(Translate(kMainTitle)));
    set_resizable(false);

    auto style = Gtk::CssProvider::create();
    style->load_from_data(kStyle);
    Gtk::StyleContext::add_provider_for_display(get_display(), style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    BuildTitleBar();

    m_header.set_markup("<small>" +
                        Glib::Markup::escape_text(Utf8(InsertVersionText(Translate(kHeaderTemplate),
                                                                          FormatVersionText(kProgramVersion)))) +
                        "</small>");
    m_introduction.set_text(Utf8(Translate(kIntroduction)));
    m_introduction.set_justify(Gtk::Justification::CENTER);
    m_introduction.set_margin_top(4);
    m_introduction.set_margin_bottom(8);

    BuildList();
    BuildSteps();
    BuildButtons();

    m_content.set_size_request(kContentWidth, -1);
    m_content.set_margin_start(kMargin);
    m_content.set_margin_end(kMargin);
    m_content.set_margin_top(4);
    m_content.set_margin_bottom(kMargin);
    m_content.append(m_header);
    m_content.append(m_introduction);
    m_content.append(m_listFrame);
    m_content.append(m_steps);
    m_content.append(m_buttons);
    set_child(m_content);

    BindKeys();
}

// About lives in the window's menu: it is seldom needed and keeps the window's face for the steps.
void KelvaneWindow::BuildTitleBar() {
    auto menu = Gio::Menu::create();
    menu->append(Utf8(MenuItemText(Translate(kAboutMenuEntry))), "win.about");
    add_action("about", sigc::mem_fun(*this, &KelvaneWindow::ShowAbout));
    m_menuButton.set_icon_name("open-menu-symbolic");
    m_menuButton.set_menu_model(menu);
    m_menuButton.set_tooltip_text(Utf8(TextOf(TextId::MenuName)));
    SetAccessibleName(m_menuButton, TextOf(TextId::MenuName));
    m_titleBar.pack_end(m_menuButton);
    set_titlebar(m_titleBar);
}

void KelvaneWindow::BuildList() {
    m_list.set_selection_mode(Gtk::SelectionMode::SINGLE);
    SetAccessibleName(m_list, TextOf(TextId::DriveListTitle));
    m_selectionChanged = m_list.signal_selected_rows_changed().connect(
        sigc::mem_fun(m_presenter, &CKelvanePresenter::ListClicked));
    // A click on the list is an event of its own, even on the row already selected: a click after
    // the camera was switched off must still reach the rules.
    auto click = Gtk::GestureClick::create();
    click->signal_released().connect([this](int, double, double) { m_presenter.ListClicked(); });
    m_list.add_controller(click);
    m_listFrame.set_child(m_list);
    m_listFrame.set_has_frame(true);
    m_listFrame.set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::AUTOMATIC);
    m_listFrame.set_min_content_height(kListHeight);
    // Named for what they scroll; unnamed, GTK would give them the name of their class.
    for (Gtk::Widget* bar : {m_listFrame.get_hscrollbar(), m_listFrame.get_vscrollbar()}) {
        for (Gtk::Widget* part = bar; part; part = part->get_first_child()) {
            SetAccessibleName(*part, TextOf(TextId::DriveListTitle));
        }
    }
}

void KelvaneWindow::BuildSteps() {
    m_seconds.set_margin_start(kSecondsIndent);
    m_steps.set_margin_top(6);
    m_steps.set_row_spacing(4);
    m_steps.set_column_spacing(12);
    m_steps.attach(m_step1, 0, 0);
    m_steps.attach(m_step2, 0, 1);
    m_steps.attach(m_step3, 0, 2);
    m_steps.attach(m_seconds, 0, 3);
    m_steps.attach(m_step4, 0, 4);
    m_steps.attach(m_step5, 0, 5);
    for (TextLine* line : {&m_step1, &m_step2, &m_step3, &m_seconds, &m_step4, &m_step5}) line->set_hexpand(true);

    // The box's column keeps its width while the box is hidden, so the window never changes size.
    m_boxColumn.set_size_request(kBoxWidth, -1);
    m_steps.attach(m_boxColumn, 1, 0);

    m_countdown.add_css_class("kelvane-countdown");
    m_countdown.set_size_request(kBoxWidth, -1);
    m_countdown.set_justify(Gtk::Justification::CENTER);
    m_countdown.set_valign(Gtk::Align::CENTER);
    m_countdown.set_halign(Gtk::Align::END);
    m_countdown.set_visible(false);
    ShowCountdown(L"");
}

void KelvaneWindow::BuildButtons() {
    const Glib::ustring write = Utf8(Translate(kWriteButton));
    m_restart.set_label(Utf8(Translate(kRestartButton)));
    m_write.set_label(write);
    m_exit.set_label(Utf8(Translate(kExitButton)));
    // The write button in bold: it is the step the user is led to.
    if (auto* label = dynamic_cast<Gtk::Label*>(m_write.get_child())) {
        label->set_markup("<b>" + Glib::Markup::escape_text(write) + "</b>");
    }
    for (Gtk::Button* button : {&m_restart, &m_write, &m_exit}) button->set_size_request(kButtonWidth, -1);
    m_restart.set_hexpand(true);
    m_restart.set_halign(Gtk::Align::START);
    m_buttons.set_spacing(18);
    m_buttons.set_margin_top(14);
    m_buttons.append(m_restart);
    m_buttons.append(m_write);
    m_buttons.append(m_exit);
    m_restart.signal_clicked().connect(sigc::mem_fun(m_presenter, &CKelvanePresenter::Restart));
    m_write.signal_clicked().connect(sigc::mem_fun(m_presenter, &CKelvanePresenter::Write));
    m_exit.signal_clicked().connect(sigc::mem_fun(*this, &KelvaneWindow::close));
}

// Enter is taken before the focused widget sees it: on a list row it would only activate the
// row. Escape is left to any popup first, and closes the window after.
void KelvaneWindow::BindKeys() {
    auto enter = Gtk::EventControllerKey::create();
    enter->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    enter->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType) {
            return (keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter) &&
                   OnEnter();
        },
        false);
    m_content.add_controller(enter);
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(sigc::mem_fun(*this, &KelvaneWindow::OnKeyPressed), false);
    add_controller(keys);
}

bool KelvaneWindow::OnKeyPressed(guint keyval, guint, Gdk::ModifierType) {
    if (keyval != GDK_KEY_Escape) return false;
    close();
    return true;
}

// Enter on a focused button presses that button; anywhere else it presses the write button, the
// window's default, which does nothing while it cannot be pressed.
bool KelvaneWindow::OnEnter() {
    if (dynamic_cast<Gtk::Button*>(get_focus())) return false;
    m_presenter.Write();
    return true;
}


// GTK does not wait for the box, so what follows a message runs once the user has closed it; a
// message that comes meanwhile waits its turn.
void KelvaneWindow::ShowMessage(const std::wstring& text, std::function<void()> then) {
    m_messages.Add(text, std::move(then));
}

void KelvaneWindow::OpenMessageBox(const std::wstring& text) {
    m_message = std::make_unique<Gtk::MessageDialog>(*this, Utf8(text), false, Gtk::MessageType::WARNING,
                                                     Gtk::ButtonsType::NONE, true);
    m_message->set_title(Utf8(TextOf(TextId::MessageTitle)));
    // A plain button: the dialog's own would be named twice to a screen reader ("OK OK").
    auto* ok = Gtk::make_managed<Gtk::Button>(Utf8(Translate(kOkButton)));
    m_message->add_action_widget(*ok, Gtk::ResponseType::OK);
    m_message->set_default_response(Gtk::ResponseType::OK);
    m_message->signal_response().connect([this](int) { MessageClosed(); });
    // Presented, not only shown: the keyboard, and so a screen reader, goes to it also where no
    // window manager gives it the focus.
    m_message->present();
}

// Without a window manager to hand it back, the keyboard would stay with the closed message:
// the window takes it again, on the widget that had it if that can still hold it.
void KelvaneWindow::MessageClosed() {
    LetGo(m_message);
    m_messages.Closed();
    if (m_message) return;  // the next message has the keyboard
    present();
    KeepFocus();
}

void KelvaneWindow::ShowAbout() {
    LetGo(m_about);
    m_about = std::make_unique<AboutWindow>(*this);
    m_about->signal_response().connect([this](int) { LetGo(m_about); });
    m_about->show();
}

}  // namespace kelvane::gtk
