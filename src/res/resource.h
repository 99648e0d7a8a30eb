// Resource and control identifiers shared by the resource script and the code.
#pragma once

// The system's own button identifiers, for code that does not include the system headers.
#ifndef IDOK
#define IDOK                    1
#define IDCANCEL                2
#endif

#define IDD_ABOUTBOX            100
#define IDS_ABOUTBOX            101
#define IDD_KELVANE_DIALOG      102
#define IDR_MAINFRAME           128
#define IDR_SOUND_TICK          130
#define IDR_SOUND_ZERO          131

#define IDC_LIST_DRIVES         1000
#define IDC_STATIC_STEP1        1001
#define IDC_STATIC_STEP3        1002
#define IDC_STATIC_SECONDS      1003
#define IDC_STATIC_STEP4        1004
#define IDC_EDIT_COUNTDOWN      1005
#define IDC_BUTTON_RESTART      1006
#define IDC_STATIC_STEP5        1007
#define IDC_STATIC_STEP2        1008
#define IDC_STATIC_HEADER       1009
#define IDC_STATIC_VERSION      1011
#define IDC_MFCLINK             1012

#define IDM_ABOUTBOX            0x0010
