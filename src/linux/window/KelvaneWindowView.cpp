#include <glibmm/main.h>
#include <glibmm/markup.h>

#include "linux/window/AccessibleName.h"
#include "linux/window/FocusHome.h"
#include "linux/window/KelvaneWindow.h"
#include "linux/window/SignalBlock.h"
#include "core/presenter/SpokenText.h"
#include "linux/window/WindowTexts.h"
#include "linux/system/GlibUtf8.h"

namespace kelvane::gtk {

// GTK hands the focus of a removed row on to the list, and a list taking the focus selects its
// first row: the focus leaves the list first, so that no row of the new list gets selected by
// itself. The list's own signals while it is filled are no event of the user's.
void KelvaneWindow::ShowRows(const std::vector<std::wstring>& texts) {
    const SignalBlock muted(m_selectionChanged);
    if (Gtk::Widget* focus = get_focus(); focus && (focus == &m_list || focus->is_ancestor(m_list))) unset_focus();
    m_list.unselect_all();
    m_rowLines.clear();
    while (Gtk::ListBoxRow* row = m_list.get_row_at_index(0)) m_list.remove(*row);
    for (const std::wstring& text : texts) AppendRow(text);
}

void KelvaneWindow::AppendRow(const std::wstring& text) {
    const SignalBlock muted(m_selectionChanged);
    auto* line = Gtk::make_managed<TextLine>(text);
    line->set_margin(3);
    line->SetBold(m_listBold);
    m_list.append(*line);
    // The row, which takes the focus, is named by its text: a screen reader says it on the way.
    if (Gtk::Widget* row = line->get_parent()) SetAccessibleName(*row, text);
    m_rowLines.push_back(line);
}

ListSelection KelvaneWindow::Selection() const {
    const auto selected = m_list.get_selected_rows();
    if (selected.empty()) return {};
    return {static_cast<int>(selected.size()), selected.front()->get_index()};
}

void KelvaneWindow::ShowLook(const StepLook& look) {
    m_look = look;
    PlaceCountdownBox(look.box);
    m_write.set_sensitive(look.writeEnabled);
    m_restart.set_sensitive(look.restartEnabled);

    m_listBold = look.listBold;
    for (TextLine* line : m_rowLines) line->SetBold(look.listBold);
    m_seconds.SetBold(look.secondsBold);
    // The bold step line is also the current one to a screen reader, which does not tell bold.
    const std::pair<TextLine*, bool> steps[] = {
        {&m_step1, look.step1Bold}, {&m_step2, look.step2Bold}, {&m_step3, look.step3Bold}, {&m_step4, look.step4Bold}};
    for (const auto& [line, current] : steps) {
        line->SetBold(current);
        line->SetDescription(current ? std::wstring(TextOf(TextId::CurrentStep)) : std::wstring{});
    }
    KeepFocus();
}

// The focus is never left on a widget that is disabled, hidden or gone.
void KelvaneWindow::KeepFocus() {
    if (const Gtk::Widget* focus = get_focus(); focus && focus->is_sensitive() && focus->get_mapped()) return;
    Gtk::Widget* home = &m_exit;  // when the list has no row
    switch (FocusHomeOf(m_look)) {
        case FocusHome::Write:
            home = &m_write;
            break;
        case FocusHome::Restart:
            home = &m_restart;
            break;
        case FocusHome::List:
            // A row given the focus by the program is not selected; only a key or a click selects.
            if (Gtk::ListBoxRow* first = m_list.get_row_at_index(0)) home = first;
            break;
    }
    const SignalBlock muted(m_selectionChanged);
    home->grab_focus();
    // Moved by the program, not by a key: shown, so that a keyboard user sees where it went.
    set_focus_visible(true);
}

// The box spans the step's line and its neighbours, so its middle is the line's middle.
void KelvaneWindow::PlaceCountdownBox(BoxPlace place) {
    if (place != BoxPlace::Hidden && place != m_boxPlace) {
        const int stepRow = place == BoxPlace::BesideStep3 ? 2 : 4;
        if (m_countdown.get_parent()) m_steps.remove(m_countdown);
        m_steps.attach(m_countdown, 1, stepRow - 1, 1, 3);
        m_boxPlace = place;
    }
    m_countdown.set_visible(place != BoxPlace::Hidden);
}

// Large bold digits; the box keeps them while it is hidden. A screen reader names the box and
// reads the digits as its text.
void KelvaneWindow::ShowCountdown(const std::wstring& text) {
    m_countdown.set_markup("<b>" + Glib::Markup::escape_text(glib::ToUtf8(text)) + "</b>");
    SetAccessibleName(m_countdown, TextOf(TextId::CountdownName));
}

void KelvaneWindow::ShowSeconds(const std::wstring& text) { m_seconds.SetText(text); }

// GTK 4.14 announces by itself; before it, the focused widget's description carries the text.
void KelvaneWindow::Announce(const Announcement& announcement) {
    const std::wstring text = SpokenText(LineText(announcement.line), announcement.text);
    if (text.empty()) return;
#if GTK_CHECK_VERSION(4, 14, 0)
    gtk_accessible_announce(GTK_ACCESSIBLE(gobj()), glib::ToUtf8(text).c_str(),
                            announcement.assertive ? GTK_ACCESSIBLE_ANNOUNCEMENT_PRIORITY_HIGH
                                                   : GTK_ACCESSIBLE_ANNOUNCEMENT_PRIORITY_MEDIUM);
#else
    // Orca speaks each such message at once, whether it was asked for politely or not.
    if (Gtk::Widget* focus = get_focus()) m_announcer.Say(*focus, text);
#endif
}

const std::wstring& KelvaneWindow::LineText(SpokenLine line) const {
    static const std::wstring none;
    switch (line) {
        case SpokenLine::None:
            break;
        case SpokenLine::Step1:
            return m_step1.Text();
        case SpokenLine::Step2:
            return m_step2.Text();
        case SpokenLine::Step3:
            return m_step3.Text();
        case SpokenLine::Step4:
            return m_step4.Text();
    }
    return none;
}

bool KelvaneWindow::StartTimer(std::uint32_t delayMs) {
    m_timer.disconnect();
    m_timer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &KelvaneWindow::OnTick), delayMs);
    return m_timer.connected();
}

// The presenter re-arms the timer for the next tick itself: this source ends here.
bool KelvaneWindow::OnTick() {
    m_presenter.Tick();
    return false;
}

void KelvaneWindow::StopTimer() { m_timer.disconnect(); }

void KelvaneWindow::PlayCue(Cue cue) { m_sounds.Play(cue); }

}  // namespace kelvane::gtk
