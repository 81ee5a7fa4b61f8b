#pragma once
// Ids of the window's resources (ravelist.rc.in) and commands. The command
// ids are those of the menu, the toolbar and the accelerators.

// Icons: the program's, and the five toolbar buttons in their order.
#define IDR_MAINFRAME 128
#define IDI_TOOL_PACK 201
#define IDI_TOOL_UNPACK 202
#define IDI_TOOL_INI 203
#define IDI_TOOL_PASSWORD 204
#define IDI_TOOL_ABOUT 205

// Commands of the frame.
#define ID_TOOL_PACK 32781
#define ID_TOOL_UNPACK 32782
#define ID_TOOL_INI 32783
#define ID_TOOL_PASSWORD 32785
#define ID_SELECT_UPPER 32774
#define ID_SELECT_LOWER 32775
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

// The toolbar's child window id (the standard one of a frame's toolbar).
#define IDW_TOOLBAR 0xE800
