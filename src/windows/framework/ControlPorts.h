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

    // What assistive technology calls the control, in place of its text.
    virtual void SetAccessibleName(const std::wstring& name) = 0;
    // What assistive technology says of the control besides its name; empty for nothing.
    virtual void SetAccessibleDescription(const std::wstring& description) = 0;
    // Shows `text` and has assistive technology read it out without the focus moving; an
    // assertive text interrupts what is being read.
    virtual void SetLiveText(const std::wstring& text, bool assertive) = 0;

    virtual bool HasFocus() const = 0;
    // Enabled and shown.
    virtual bool CanTakeFocus() const = 0;
    // Takes the keyboard focus as the dialog gives it.
    virtual void Focus() = 0;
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
    // Off, the list takes changes without laying itself out or repainting; on again, it does
    // both once for them all.
    virtual void SetRedraw(bool redraw) = 0;
};

}  // namespace kelvane
