#pragma once

#include <array>

// Control ids of the measurement page (dialog 130).
namespace meas {

enum ControlId : int {
    IDD_MEASUREMENT = 130,

    IDC_WORK_STATE = 1063,
    IDC_SCAN_MODE = 1008,
    IDC_BEAM_SPACING = 1071,
    IDC_BLOCKED_COUNT = 1062,
    IDC_CLEAR_COUNT = 1010,
    IDC_MASKED_COUNT = 1011,
    IDC_TOTAL_COUNT = 1012,
    IDC_CURSOR_POSITION = 1014,

    IDC_NAME1 = 1069,
    IDC_NAME2 = 1070,
    IDC_VALUE1 = 1013,
    IDC_VALUE2 = 1064,
    IDC_MAX1 = 1067,
    IDC_MIN1 = 1068,
    IDC_MAX2 = 1065,
    IDC_MIN2 = 1066,

    IDC_AO1_PEAK = 1043,
    IDC_AO2_PEAK = 1042,

    IDC_SAMPLING = 1007,
    IDC_CALIBRATION = 1019,
    IDC_AUTO_MASK = 1020,
    IDC_CLEAR_MASK = 1021,
    IDC_APPLY_MASK = 1022,
    IDC_TAKE_BACK = 1023,
};

// The boxes of the twenty measurement values, by code - 1 (FBB first).
constexpr std::array<int, 20> kValueBoxIds{1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1050, 1051,
                                           1052, 1053, 1054, 1055, 1056, 1057, 1060, 1061, 1556, 1557};

} // namespace meas
