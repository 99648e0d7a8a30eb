#pragma once

#include <string>

#include "windows/framework/Geometry.h"
#include "windows/framework/Handles.h"

namespace kelvane {

// One child control of a dialog: the window operations the dialogs use on their controls.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    virtual std::wstring Text() const = 0;
    virtual void SetText(const std::wstring& text) = 0;
    virtual void Enable(bool enable) = 0;
    // Hiding keeps the text; showing again brings it back.
    virtual void Show(bool show) = 0;
    virtual FontHandle Font() const = 0;
    // Takes the font and repaints.
    virtual void SetFont(FontHandle font) = 0;
    // In screen coordinates.
    virtual Rect ScreenRect() const = 0;
    virtual Rect ClientRect() const = 0;
    // Places the control in its parent's client coordinates and repaints it.
    virtual void MoveTo(const Rect& rect) = 0;
};

// The report-view list of drives: rows of text with at most one selected.
class ListPort : public virtual WindowPort {
public:
    virtual void DeleteAllItems() = 0;
    virtual int GetItemCount() const = 0;
    virtual int GetSelectedCount() const = 0;
    // First selected row after `start` (-1 searches from the top); -1 when there is none.
    virtual int GetNextSelectedItem(int start) const = 0;
    // Text only: no state, image or item data. Returns the new row's index or -1.
    virtual int InsertItem(int item, const std::wstring& text) = 0;
    virtual int InsertColumn(int column, const std::wstring& heading, int width) = 0;
};

}  // namespace kelvane
