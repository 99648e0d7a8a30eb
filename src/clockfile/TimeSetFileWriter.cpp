#include "clockfile/ClockTarget.h"
#include "dialog/KelvaneDlg.h"

namespace kelvane {

namespace {
const wchar_t kNoDiskSelected[] =
    L"It appears that no disk has been selected.\nPlease select the disk drive";
const wchar_t kCannotCreate[] =
    L"Oops. I can't create the TIMESET.TXT file...\n"
    L"I suggest you format the SD card and try again.";
const wchar_t kCannotWrite[] =
    L"Oops. I can't write the TIMESET.TXT file...\n"
    L"There could be many reasons for this, but is there enough free space on the disk?\n"
    L"I suggest you format the SD card and try again.";
}  // namespace

// The countdown is fixed from the clock reading alone: neither the card nor a message box
// waiting for the user shortens it. The list is read before any message box, since a device
// change handled inside one may rebuild it.
std::int32_t CKelvaneDlg::WriteTimeSetFile() {
    const ClockTarget target = ComputeClockTarget(m_services.clock.GetLocalTime(), m_services.calendar);
    if (target.nStatus != ClockStatus::Computed) {
        m_services.messages.Show(ClockFailureMessage(target.nStatus));
        return target.nCountdown;
    }
    const std::string bytes = m_services.files.ToThreadCodePage(target.strLine);

    const int selected = m_listDrives->GetNextSelectedItem(-1);
    if (selected == -1) {
        m_services.messages.Show(kNoDiskSelected);
        return target.nCountdown;
    }
    const std::wstring path = m_listDrives->GetItemText(selected, 0).substr(0, 2) + L"\\TIMESET.TXT";

    const std::unique_ptr<OutputFile> file = m_services.files.CreateForWriting(path);
    if (!file) {
        m_services.messages.Show(kCannotCreate);
        return target.nCountdown;
    }
    if (!file->Write(bytes)) {
        m_services.messages.Show(kCannotWrite);
        file->Close();
        return target.nCountdown;
    }
    file->Close();
    return target.nCountdown;
}

}  // namespace kelvane
