#include "windows/win32/DialogInitResource.h"

#include <cstdint>
#include <vector>

#include "windows/win32/DialogInitData.h"

namespace kelvane::win32 {

namespace {
constexpr WORD kDialogInitResourceType = 240;
}  // namespace

void ApplyInitialisationData(HINSTANCE instance, int templateId, HWND dialog) {
    const HRSRC found =
        ::FindResourceW(instance, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(kDialogInitResourceType));
    if (!found) return;
    const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(instance, found)));
    if (!bytes) return;

    for (const DialogInitRecord& record : ParseDialogInitData({bytes, ::SizeofResource(instance, found)})) {
        std::vector<std::uint8_t> data(record.data.begin(), record.data.end());
        data.push_back(0);  // texts in the data are not terminated
        ::SendDlgItemMessageW(dialog, record.control, record.message, record.data.size(),
                              reinterpret_cast<LPARAM>(data.data()));
    }
}

}  // namespace kelvane::win32
