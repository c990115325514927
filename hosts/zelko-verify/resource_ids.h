// Identifiers shared by the dialog template (zelko-verify.rc) and the code.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_RESOURCE_IDS_H
#define ZELKO_HOSTS_ZELKO_VERIFY_RESOURCE_IDS_H

// The first icon of the program: Explorer, the taskbar and Alt+Tab show it.
#define IDI_ZELKO_VERIFY 1

#define IDD_VERIFY 100

#define IDC_FILE 1001
#define IDC_BROWSE 1002
#define IDC_EXPECTED 1003
#define IDC_EXPECTED_SOURCE 1004
#define IDC_PROGRESS 1005
#define IDC_PROGRESS_TEXT 1006
#define IDC_RESULT 1007
#define IDC_RESULT_DETAIL 1008
#define IDC_ACTUAL 1009
// IDOK (Verify) and IDCANCEL (Cancel while a run is on, Close otherwise) are
// the system's own, so that Enter and Esc reach them through the dialog
// manager.

#endif
