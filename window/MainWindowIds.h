#pragma once

// Control ids of the main window (dialog 102).
enum MainWindowId : int {
    IDD_KESTRA_DIALOG = 102,
    IDC_TITLE = 1001,
    IDC_TABS = 1000,
    IDC_CONNECT_NOTICE = 1061,
    IDC_PORT_COMBO = 1003,
    IDC_BAUD_COMBO = 1004,
    IDC_PARITY_COMBO = 1010,
    IDC_ADDRESS_COMBO = 1005,
    IDC_LINK_BITMAP = 1581,
    IDC_IRDA_CHECK = 1612,
    IDC_AUTO_ADDRESS = 1060,
    IDC_CONNECT = 1049,
    IDC_EXCEPTION_TEXT = 1058,
    IDC_EXCEPTION_COUNT = 1059,
};

// Menu commands of menu 142 and the system menu.
enum MenuCommand : int {
    IDR_MENU = 142,
    ID_READ_ALL = 32771,
    ID_SAVE_PARAMETERS = 32773,
    ID_IMPORT_PARAMETERS = 32774,
    ID_EXIT = 32775,
    ID_HELP_FILE = 32776,
    ID_CONTACT = 32777,
    ID_UPDATE_HISTORY = 32778,
    ID_FAST_REFRESH = 32779,
    ID_BUS_MONITOR = 32780, // 视图 → 通讯监视
    ID_TRENDS = 32781,      // 视图 → 测量趋势
    ID_REPORT = 32782,
    ID_COMPARE_PARAMETERS = 32783,
    ID_LINE_CHECK = 32784,   // 视图 → 线路诊断
    ID_OPEN_OFFLINE = 32797, // 文件 → 打开参数文件（离线）
    ID_REGISTERS = 32798,    // 视图 → 寄存器
    ID_BEAM_HISTORY = 32787, // 视图 → 光束历史
    ID_LANGUAGE_CHINESE = 32790,
    ID_LANGUAGE_ENGLISH = 32791,
    IDM_ABOUTBOX = 16,
    IDS_ABOUTBOX = 101,
};

// Resource ids of pictures.
enum PictureId : int {
    IDI_KESTRA = 128,
    IDB_BEAM_EMPTY = 147,
    IDB_BEAM_CLEAR = 148,
    IDB_BEAM_MASKED = 149,
    IDB_BEAM_BLOCKED = 150,
    IDB_PORT_CLOSED = 157,
    IDB_PORT_OPEN = 148,
};
