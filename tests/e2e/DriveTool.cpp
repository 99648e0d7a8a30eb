// e2e_drive: defines and removes removable drive letters under Wine and tells a window
// about the change, as Windows would when a card is inserted or pulled out.
//
//   e2e_drive define E /unix/dir        map E: to the directory as a removable drive
//   e2e_drive remove E                  remove E:
//   e2e_drive arrival E [hwnd]          send DBT_DEVICEARRIVAL for E: to hwnd (hex)
//   e2e_drive removal E [hwnd]          send DBT_DEVICEREMOVECOMPLETE for E: to hwnd
//   e2e_drive probe                     exit 0: proves that this build's code runs here
//
// Without hwnd the message goes to the visible top-level dialog captioned "Kelvane".
#include "RemovableDrive.h"

#include <dbt.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string Narrow(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

int Usage()
{
    std::fputs("usage: e2e_drive define L DIR | remove L | arrival L [hwnd] | removal L [hwnd] | probe\n",
               stderr);
    return 2;
}

int Report(const char* what, DWORD error)
{
    if (error == 0)
        return 0;
    std::fprintf(stderr, "e2e_drive: %s failed, error %lu\n", what, static_cast<unsigned long>(error));
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Usage();
    const std::wstring command = argv[1];
    if (command == L"probe")
        return 0;
    if (argc < 3 || std::wcslen(argv[2]) != 1)
        return Usage();
    const wchar_t letter = static_cast<wchar_t>(argv[2][0] & ~0x20);
    if (letter < L'A' || letter > L'Z')
        return Usage();

    if (command == L"define" && argc == 4)
        return Report("define", e2e::DefineRemovableDrive(letter, Narrow(argv[3])));
    if (command == L"remove" && argc == 3)
        return Report("remove", e2e::RemoveDrive(letter));
    if ((command == L"arrival" || command == L"removal") && argc <= 4) {
        HWND window = argc == 4 ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[3], nullptr, 16)))
                                : FindWindowW(L"#32770", L"Kelvane");
        if (!window)
            return Report("finding the dialog", ERROR_NOT_FOUND);
        return Report("sending the device change",
                      e2e::SendVolumeChange(window,
                                            command == L"arrival" ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                                            letter));
    }
    return Usage();
}
