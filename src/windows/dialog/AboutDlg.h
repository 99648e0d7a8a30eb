#pragma once

#include "windows/framework/DialogEx.h"
#include "windows/framework/ControlMember.h"
#include "windows/framework/ProgramResources.h"

namespace kelvane {

// The About box: the program's name with its version, opened from the system menu.
class CAboutDlg : public CDialogEx {
public:
    explicit CAboutDlg(ProgramResources& resources);

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    ProgramResources& m_resources;

public:
    CStatic m_staticVersion;
};

}  // namespace kelvane
