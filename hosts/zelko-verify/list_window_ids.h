// Identifiers shared by the list window's template (list_window.rc) and
// its code.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_WINDOW_IDS_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_WINDOW_IDS_H

#define IDD_LIST 200

#define IDC_LIST_LABEL 2001
#define IDC_LIST_PATH 2002
#define IDC_LIST_BROWSE 2003
#define IDC_LIST_FILES_LABEL 2004
#define IDC_LIST_FILES 2005
#define IDC_LIST_PROGRESS 2006
#define IDC_LIST_PROGRESS_TEXT 2007
#define IDC_LIST_COUNTS 2008
#define IDC_LIST_IMPROPER 2009
#define IDC_LIST_VERDICT 2010
#define IDM_LIST_COPY 2011
#define IDC_LIST_SHOW_ABSENT 2012
// IDOK (Verify again) and IDCANCEL (Cancel during a run, Close otherwise),
// as in the single-file dialog.

#endif
