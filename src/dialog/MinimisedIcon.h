#pragma once

namespace kelvane {

struct IconOrigin {
    int x;
    int y;
};

// Where a minimised window draws its icon: centred, each division truncating toward zero.
inline IconOrigin MinimisedIconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

}  // namespace kelvane
