#include "dialog/KelvaneDlg.h"
#include "drives/DriveScan.h"

namespace kelvane {

void CKelvaneDlg::RefreshDriveList() {
    m_listDrives->DeleteAllItems();
    m_btnWrite->Enable(false);
    m_bCameraListed = 0;

    for (const std::wstring& row : ScanDriveRows(m_services.drives)) {
        m_listDrives->InsertItem(m_listDrives->GetItemCount(), row);
        m_bCameraListed = 1;
    }

    EvaluateState();
    ApplyStatePresentation();
}

// Any device's arrival or removal rescans: the event data is not looked at.
int CKelvaneDlg::OnDeviceChange(std::uint32_t eventType, std::uintptr_t /*eventData*/) {
    if (eventType == kDeviceArrival || eventType == kDeviceRemoveComplete) RefreshDriveList();
    return 0;
}

}  // namespace kelvane
