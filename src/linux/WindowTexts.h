#pragma once

namespace kelvane {

// The texts of the main window and the About window, as the Windows program's dialog
// templates give them (src/res/kelvane.rc).
inline constexpr wchar_t kMainTitle[] = L"Kelvane";
inline constexpr wchar_t kHeaderTemplate[] = L"";
inline constexpr wchar_t kIntroduction[] =
    L"This program will automatically set the Date and Time for the #11 camera.\n"
    L"Please ensure that the camera is connected and is visible in the Drive window below.";
inline constexpr wchar_t kStep1[] = L"1. Select the disk drive of your camera in the window above.";
inline constexpr wchar_t kStep2[] = L"2. Click the \"Write data to camera\" button.";
inline constexpr wchar_t kStep3[] =
    L"3. Press the camera \"Power\" button for 2-3 seconds until the yellow LED turns off.";
inline constexpr wchar_t kSecondsTemplate[] = L"You have $ seconds to do this.";
inline constexpr wchar_t kStep4[] =
    L"4. Disconnect the camera from the PC and Turn it on when the counter shows 0 seconds.";
inline constexpr wchar_t kStep5[] =
    L"5. Optional. Take a short video to test that the date and time have been correctly set.";
inline constexpr wchar_t kRestartButton[] = L"Restart";
inline constexpr wchar_t kWriteButton[] = L"Write data to camera";
inline constexpr wchar_t kExitButton[] = L"Exit";

// The list's column title, which the Windows program gives in code, and the names a screen
// reader says for the countdown box and the menu button.
inline constexpr wchar_t kDriveListTitle[] = L"Available drives";
inline constexpr wchar_t kCountdownName[] = L"Countdown";
inline constexpr wchar_t kMenuName[] = L"Menu";

inline constexpr wchar_t kAboutTitle[] = L"About Kelvane";
inline constexpr wchar_t kAboutNameTemplate[] = L"Kelvane, $";
inline constexpr wchar_t kAboutDescription[] =
    L"This program will set the Date and Time for the #11 camera by writing the file TIMESET.TXT "
    L"to the root of the SD Memory Card";
inline constexpr wchar_t kAboutLinkIntroduction[] = L"Please see the following link for more details:";
inline constexpr wchar_t kAboutLink[] =
    L"The REAL (#11) HD Key Cam Thread (ANSWERS TO MOST QUESTIONS IN POSTS #1-#3) ";

// The menu item that opens the About window; the title of every message box; the one button of
// the message boxes and the About window.
inline constexpr wchar_t kAboutMenuItem[] = L"About Kelvane";
inline constexpr wchar_t kMessageTitle[] = L"kelvane";
inline constexpr wchar_t kOkButton[] = L"OK";

}  // namespace kelvane
