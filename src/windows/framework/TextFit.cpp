#include "windows/framework/TextFit.h"

#include <algorithm>

namespace kelvane {

namespace {
bool RowsOverlap(const Rect& a, const Rect& b) { return a.top < b.bottom && b.top < a.bottom; }

// The controls in the order of one edge, ties as given. A dialog has a few dozen controls at
// most: sorting them by insertion takes the least code in a program whose size counts.
std::vector<std::size_t> OrderBy(std::span<const TextRoom> controls, int Rect::*edge) {
    std::vector<std::size_t> order;
    order.reserve(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto at = order.end();
        while (at != order.begin() && controls[*(at - 1)].rect.*edge > controls[i].rect.*edge) --at;
        order.insert(at, i);
    }
    return order;
}

// In a dialog that got wider, what ended at its right margin ends there again, so that the
// margin stays straight: a wide control (a list, a text across the dialog, a centred line)
// stretches, a narrow one (a button, a box) moves, and on a narrow one's rows what lies to its
// left follows it: a wide text stretches up to it, a narrow control moves with it unless it
// stands at the left margin.
void KeepRightMargin(std::span<const TextRoom> controls, Size client, FittedDialog& fitted) {
    const int wider = fitted.client.width - client.width;
    if (wider <= 0 || controls.empty()) return;
    int left = client.width;
    int right = 0;
    for (const TextRoom& control : controls) {
        left = std::min(left, control.rect.left);
        right = std::max(right, control.rect.right);
    }
    const int margin = client.width - right;
    const auto wide = [&](const Rect& r) { return 2 * r.Width() >= client.width; };
    const auto atLeftMargin = [&](const Rect& r) { return r.left <= left + margin; };

    std::vector<int> shift(controls.size(), 0);
    const auto follow = [&](std::size_t i, int by) { shift[i] = std::max(shift[i], by); };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect& anchor = controls[i].rect;
        if (anchor.right < right - margin) continue;
        const int by = anchor.right + wider - fitted.rects[i].right;
        if (by <= 0) continue;
        follow(i, by);
        if (wide(anchor)) continue;
        for (std::size_t j = 0; j < controls.size(); ++j) {
            const Rect& other = controls[j].rect;
            if (j != i && other.right <= anchor.left && RowsOverlap(other, anchor) &&
                (wide(other) || !atLeftMargin(other))) {
                follow(j, by);
            }
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!wide(controls[i].rect)) fitted.rects[i].left += shift[i];
        fitted.rects[i].right += shift[i];
    }
}
}  // namespace

FittedDialog FitTexts(std::span<const TextRoom> controls, Size client) {
    const std::size_t count = controls.size();
    std::vector<Rect> rects(count);
    for (std::size_t i = 0; i < count; ++i) rects[i] = controls[i].rect;

    // Across: from left to right, so that a control pushed by one grows from its new place.
    std::vector<int> moveRight(count, 0);
    for (std::size_t i : OrderBy(controls, &Rect::left)) {
        rects[i].left += moveRight[i];
        rects[i].right += moveRight[i];
        const int lacking = controls[i].needed.width - controls[i].rect.Width();
        if (lacking <= 0) continue;
        rects[i].right += lacking;
        for (std::size_t j = 0; j < count; ++j) {
            if (j != i && controls[j].rect.left >= controls[i].rect.right &&
                RowsOverlap(controls[i].rect, controls[j].rect)) {
                moveRight[j] = std::max(moveRight[j], moveRight[i] + lacking);
            }
        }
    }

    // Down: from top to bottom, likewise.
    std::vector<int> moveDown(count, 0);
    for (std::size_t i : OrderBy(controls, &Rect::top)) {
        rects[i].top += moveDown[i];
        rects[i].bottom += moveDown[i];
        const int lacking = controls[i].needed.height - controls[i].rect.Height();
        if (lacking <= 0) continue;
        rects[i].bottom += lacking;
        for (std::size_t j = 0; j < count; ++j) {
            // Below it: under its rows, whether or not in its columns, since the dialog's rows
            // move as a whole; a control beside it stays.
            if (j != i && controls[j].rect.top >= controls[i].rect.bottom) {
                moveDown[j] = std::max(moveDown[j], moveDown[i] + lacking);
            }
        }
    }

    FittedDialog fitted{rects, client};
    for (std::size_t i = 0; i < count; ++i) {
        fitted.client.width = std::max(fitted.client.width, client.width + rects[i].right - controls[i].rect.right);
        fitted.client.height =
            std::max(fitted.client.height, client.height + rects[i].bottom - controls[i].rect.bottom);
    }
    KeepRightMargin(controls, client, fitted);
    return fitted;
}

namespace {
// MulDiv's rounding, half away from zero, for the template's coordinates, which are not negative.
int Scale(int value, int numerator, int denominator) {
    return static_cast<int>((2LL * value * numerator + denominator) / (2LL * denominator));
}

// The fewest units that add at least `pixels` to any coordinate or size: the units' exact
// pixels are at least as many, and rounding keeps the order.
int UnitsFor(int pixels, int base, int per) {
    if (pixels <= 0) return 0;
    return static_cast<int>((static_cast<long long>(pixels) * per + base - 1) / base);
}
}  // namespace

int PixelsAcross(int units, BaseUnits base) { return Scale(units, base.x, 4); }
int PixelsDown(int units, BaseUnits base) { return Scale(units, base.y, 8); }

FittedDialog FitTemplateTexts(std::span<const TemplateRoom> controls, Size client, BaseUnits base) {
    std::vector<TextRoom> rooms;
    rooms.reserve(controls.size());
    for (const TemplateRoom& control : controls) {
        const int left = PixelsAcross(control.units.left, base);
        const int top = PixelsDown(control.units.top, base);
        rooms.push_back({{left, top, left + PixelsAcross(control.units.Width(), base),
                          top + PixelsDown(control.units.Height(), base)},
                         control.needed});
    }
    const Size pixels{PixelsAcross(client.width, base), PixelsDown(client.height, base)};
    const FittedDialog fitted = FitTexts(rooms, pixels);

    FittedDialog units{{}, client};
    units.rects.reserve(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect& was = rooms[i].rect;
        const Rect& now = fitted.rects[i];
        const Rect& at = controls[i].units;
        const int left = at.left + UnitsFor(now.left - was.left, base.x, 4);
        const int top = at.top + UnitsFor(now.top - was.top, base.y, 8);
        const int width = at.Width() + UnitsFor(now.Width() - was.Width(), base.x, 4);
        const int height = at.Height() + UnitsFor(now.Height() - was.Height(), base.y, 8);
        units.rects.push_back({left, top, left + width, top + height});
    }
    units.client.width += UnitsFor(fitted.client.width - pixels.width, base.x, 4);
    units.client.height += UnitsFor(fitted.client.height - pixels.height, base.y, 8);
    return units;
}

}  // namespace kelvane
