#include "linux/KelvaneWindow.h"
#include "platform/linux/Utf8.h"

namespace kelvane::gtk {

// The same path as the Windows dialog's rescan on a device change: the list rebuilt with no
// row selected, then the state rules and the look.
void KelvaneWindow::RefreshDriveList() {
    ClearRows();
    m_write.set_sensitive(false);
    m_cameraListed = false;

    for (const MountRow& row : ScanMountRows(m_services.mounts.Mounts(), m_services.mounts)) {
        AppendRow(row);
        m_cameraListed = true;
    }

    EvaluateState();
    ApplyStatePresentation();
}

// GTK hands the focus of a removed row on to the list, and a list taking the focus selects its
// first row: the focus leaves the list first, so that no row of the new list gets selected by
// itself.
void KelvaneWindow::ClearRows() {
    m_rebuildingList = true;
    if (Gtk::Widget* focus = get_focus(); focus && (focus == &m_list || focus->is_ancestor(m_list))) {
        unset_focus();
    }
    m_list.unselect_all();
    m_rowLines.clear();
    m_rows.clear();
    while (Gtk::ListBoxRow* row = m_list.get_row_at_index(0)) m_list.remove(*row);
    m_rebuildingList = false;
}

void KelvaneWindow::AppendRow(const MountRow& row) {
    m_rebuildingList = true;
    auto* line = Gtk::make_managed<TextLine>(row.text);
    line->set_margin(3);
    m_list.append(*line);
    m_rows.push_back(row);
    m_rowLines.push_back(line);
    m_rebuildingList = false;
}

DriveListSnapshot KelvaneWindow::ListSnapshot() const {
    DriveListSnapshot list;
    for (const MountRow& row : m_rows) list.drives.push_back(row.mountPoint);
    const auto selected = m_list.get_selected_rows();
    list.selectedCount = static_cast<int>(selected.size());
    if (!selected.empty()) list.firstSelected = selected.front()->get_index();
    return list;
}

std::optional<std::wstring> KelvaneWindow::SelectedMount() const {
    const Gtk::ListBoxRow* row = m_list.get_selected_row();
    if (!row) return std::nullopt;
    const int index = row->get_index();
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return std::nullopt;
    const std::wstring& mountPoint = m_rows[static_cast<std::size_t>(index)].mountPoint;
    if (mountPoint.empty()) return std::nullopt;
    return mountPoint;
}

}  // namespace kelvane::gtk
