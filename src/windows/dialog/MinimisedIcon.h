#pragma once

#include "windows/framework/Geometry.h"

namespace kelvane {

// Where a minimised window draws its icon: centred, each division truncating toward zero.
inline Point MinimisedIconOrigin(Size client, Size icon) {
    return {(client.width - icon.width + 1) / 2, (client.height - icon.height + 1) / 2};
}

}  // namespace kelvane
