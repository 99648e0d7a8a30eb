#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "windows/framework/ControlPorts.h"

namespace kelvane::testing {

// A child control that remembers what was done to it. Its parent's client area starts at
// `clientOrigin` on the screen.
class FakeControl : public virtual WindowPort {
public:
    FakeControl(Rect screenRect = {}, Rect clientOrigin = {}) : screenRect(screenRect), origin(clientOrigin) {}

    std::wstring Text() const override { return text; }
    void SetText(const std::wstring& value) override { text = value; }
    // As the system does, a control that is disabled or hidden loses the focus, to nothing.
    void Enable(bool enable) override {
        enabled = enable;
        if (!enable && HasFocus()) *focusOwner = nullptr;
    }
    void Show(bool show) override {
        visible = show;
        if (!show && HasFocus()) *focusOwner = nullptr;
    }
    FontHandle Font() const override { return font; }
    void SetFont(FontHandle value) override { font = value; }
    Rect ScreenRect() const override { return screenRect; }
    Rect ClientRect() const override { return {0, 0, screenRect.Width() - 2, screenRect.Height() - 2}; }
    void MoveTo(const Rect& rect) override {
        ++moves;
        screenRect = {rect.left + origin.left, rect.top + origin.top, rect.right + origin.left,
                      rect.bottom + origin.top};
    }

    void SetAccessibleName(const std::wstring& name) override { accessibleName = name; }
    void SetAccessibleDescription(const std::wstring& value) override { description = value; }
    void SetLiveText(const std::wstring& value, bool assertive) override {
        text = value;
        liveTexts.push_back({value, assertive});
    }
    bool HasFocus() const override { return focusOwner && *focusOwner == this; }
    bool CanTakeFocus() const override { return enabled && visible; }
    // A disabled control takes the focus too, as the system lets it.
    void Focus() override {
        if (focusOwner) *focusOwner = this;
    }

    struct LiveText {
        std::wstring text;
        bool assertive;
        friend bool operator==(const LiveText&, const LiveText&) = default;
        friend std::ostream& operator<<(std::ostream& out, const LiveText& said) {
            for (const wchar_t c : said.text) out << (c < 128 ? static_cast<char>(c) : '?');
            return out << (said.assertive ? " (assertive)" : "");
        }
    };

    std::wstring text;
    std::optional<std::wstring> accessibleName;
    std::wstring description;
    std::vector<LiveText> liveTexts;
    FakeControl** focusOwner = nullptr;  // the dialog's slot of the focused control
    bool enabled = true;
    bool visible = true;
    FontHandle font = FontHandle::None;
    Rect screenRect;
    Rect origin;
    int moves = 0;
};

// A single-selection report list. It counts the changes it takes while it redraws, each of
// which lays it out anew.
class FakeList : public FakeControl, public ListPort {
public:
    using FakeControl::FakeControl;

    void SetFont(FontHandle value) override {
        FakeControl::SetFont(value);
        Changed();
    }
    void DeleteAllItems() override {
        rows.clear();
        selected.reset();
        Changed();
    }
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    int GetSelectedCount() const override { return selected ? 1 : 0; }
    int GetNextSelectedItem(int start) const override {
        return selected && *selected > start ? *selected : -1;
    }
    int InsertItem(int item, const std::wstring& rowText) override {
        if (item < 0 || item > GetItemCount()) return -1;
        rows.insert(rows.begin() + item, rowText);
        if (selected && *selected >= item) ++*selected;
        Changed();
        return item;
    }
    int InsertColumn(int column, const std::wstring& heading, int width) override {
        columns.push_back({column, heading, width});
        Changed();
        return column;
    }
    void SetRedraw(bool redraw) override {
        if (redraw && !redrawing) ++layouts;
        redrawing = redraw;
    }

    void Select(std::optional<int> row) { selected = row; }
    void Changed() {
        if (redrawing) ++layouts;
    }

    struct Column {
        int index;
        std::wstring heading;
        int width;
    };
    std::vector<std::wstring> rows;
    std::optional<int> selected;
    std::vector<Column> columns;
    bool redrawing = true;
    int layouts = 0;  // changes taken while redrawing, and redrawing turned on again
};

}  // namespace kelvane::testing
