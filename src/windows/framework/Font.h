#pragma once

#include "windows/framework/FontFactory.h"
#include "windows/framework/UniqueHandle.h"

namespace kelvane {

// A font goes back to the factory that made it.
struct FactoryFontTraits {
    using Handle = FontHandle;
    static constexpr Handle Invalid() { return FontHandle::None; }
    bool Close(Handle font) const {
        factory->Release(font);
        return true;
    }
    FontFactory* factory = nullptr;
};

// The owner of every font the program makes. Empty when the font could not be made; an empty
// font hands out FontHandle::None, which a control takes as the system font.
using UniqueFont = UniqueHandle<FactoryFontTraits>;

inline UniqueFont MakeFont(FontFactory& factory, const LogicalFont& description) {
    return UniqueFont(factory.Create(description), FactoryFontTraits{&factory});
}

}  // namespace kelvane
