#pragma once

#include <string>

namespace kelvane::testing {

// Messages as the user reads them; the program's own functions are not used, so that a slip in
// one shows.
inline const std::wstring kSuccessMessage =
    L"If you pressed the camera button when the program showed 0 seconds,\n"
    L"your camera will now be set to the correct date and time.";
inline const std::wstring kTimeoutMessage =
    L"Unfortunately, you have taken too long to disconnect your camera.\n"
    L"I have reset the program for you to try again";

}  // namespace kelvane::testing
