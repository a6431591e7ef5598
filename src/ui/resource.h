// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_MARROWFEN 1
#define IDB_LOGO 101
#define IDB_BANNER 102
#define IDB_COMPUTER 103
#define IDB_USER 104
#define IDB_IE 105
#define IDB_SETTINGS 106
#define IDB_MISC 107
#define IDB_ACCESS 108
#define IDB_CPL 109
#define IDB_DONATE 110

// Restore a backup...: the runs of the run log in a list, and its buttons.
#define IDD_RUNS 200
#define IDC_RUN_LIST 201
#define IDC_OTHER_FILE 202
