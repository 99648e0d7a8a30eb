#include "windows/framework/TextFit.h"

#include <algorithm>
#include <numeric>

namespace kelvane {

namespace {
bool RowsOverlap(const Rect& a, const Rect& b) { return a.top < b.bottom && b.top < a.bottom; }
}  // namespace

FittedDialog FitTexts(std::span<const TextRoom> controls, Size client) {
    const std::size_t count = controls.size();
    std::vector<Rect> rects(count);
    for (std::size_t i = 0; i < count; ++i) rects[i] = controls[i].rect;

    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});

    // Across: from left to right, so that a control pushed by one grows from its new place.
    std::vector<int> moveRight(count, 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].rect.left < controls[b].rect.left; });
    for (std::size_t i : order) {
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
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].rect.top < controls[b].rect.top; });
    for (std::size_t i : order) {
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
    return fitted;
}

}  // namespace kelvane
