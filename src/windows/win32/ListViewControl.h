#pragma once

#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

// The list-view control of the common controls, in report view.
class ListViewControl final : public WindowControl, public ListPort {
public:
    explicit ListViewControl(HWND window) : WindowControl(window) {}

    void DeleteAllItems() override;
    int GetItemCount() const override;
    int GetSelectedCount() const override;
    int GetNextSelectedItem(int start) const override;
    int InsertItem(int item, const std::wstring& text) override;
    int InsertColumn(int column, const std::wstring& heading, int width) override;
    void SetRedraw(bool redraw) override;
};

}  // namespace kelvane::win32
