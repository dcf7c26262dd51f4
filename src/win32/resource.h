// The resources of Quillmere.exe, shared by quillmere.rc and the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_QUILLMERE_DIALOG 102
#define IDS_OPENLOGBOOK 103
#define IDS_FLIGHTREPORT 104
#define IDS_EXPORTWORKBOOK 105
#define IDR_MAINFRAME 128
#define IDR_ACCELERATORS 129

#define IDC_LOGBOOK_LIST 1000
#define IDC_PLANES_LIST 1002
#define IDC_AIRPORTS_LIST 1004
#define IDC_STATS_LIST 1005

// System-menu commands keep their low four bits clear for the system; the
// lists' menus return them too (window/windowcommands.h numbers them alike).
#define IDM_ABOUTBOX 0x0010
#define IDM_FLIGHTREPORT 0x0020
#define IDM_OPENLOGBOOK 0x0030
#define IDM_EXPORTWORKBOOK 0x0050

// Commands of the keyboard alone.
#define IDM_RELOAD 0x0040
