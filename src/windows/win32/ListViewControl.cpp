#include "windows/win32/ListViewControl.h"

#include <commctrl.h>

namespace kelvane::win32 {

void ListViewControl::DeleteAllItems() { ::SendMessageW(Hwnd(), LVM_DELETEALLITEMS, 0, 0); }

int ListViewControl::GetItemCount() const {
    return static_cast<int>(::SendMessageW(Hwnd(), LVM_GETITEMCOUNT, 0, 0));
}

int ListViewControl::GetSelectedCount() const {
    return static_cast<int>(::SendMessageW(Hwnd(), LVM_GETSELECTEDCOUNT, 0, 0));
}

// The search begins after start, and -1 begins at the top. With rows 2 and 5 selected, -1 gives 2,
// 2 gives 5, and 5 gives -1, which ends a loop.
int ListViewControl::GetNextSelectedItem(int start) const {
    return static_cast<int>(::SendMessageW(Hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(start), LVNI_SELECTED));
}

int ListViewControl::InsertItem(int item, const std::wstring& text) {
    LVITEMW lvItem{};
    lvItem.mask = LVIF_TEXT;
    lvItem.iItem = item;
    // The field is not const because the structure also serves for reading; on insertion the
    // control copies the text.
    lvItem.pszText = const_cast<wchar_t*>(text.c_str());
    // Returns the new row's actual index, or -1 on failure; an item number past the end appends,
    // so the two can differ.
    return static_cast<int>(::SendMessageW(Hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvItem)));
}

int ListViewControl::InsertColumn(int column, const std::wstring& heading, int width) {
    LVCOLUMNW lvColumn{};
    lvColumn.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    lvColumn.fmt = LVCFMT_LEFT;
    lvColumn.cx = width;
    lvColumn.pszText = const_cast<wchar_t*>(heading.c_str());
    return static_cast<int>(::SendMessageW(Hwnd(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                                           reinterpret_cast<LPARAM>(&lvColumn)));
}

void ListViewControl::SetRedraw(bool redraw) { ::SendMessageW(Hwnd(), WM_SETREDRAW, redraw ? TRUE : FALSE, 0); }

}  // namespace kelvane::win32
