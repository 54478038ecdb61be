#include "resources/Dialogs.h"
#include "resources/ResourceIds.h"

#include <array>

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;
using tk::kNoId;

namespace {

constexpr unsigned kShowText = tk::ReadOnly;
constexpr unsigned kShowNumber = tk::ReadOnly | tk::AlignRight;

// "系统状态": work state and scan mode on the left, beam spacing beside the
// work state, then the four beam counts and the cursor position, each under
// its caption.
void addSystemState(std::vector<tk::ControlTemplate> &c)
{
    c.push_back({kNoId, GroupBox, "系统状态", 7, 11, 294, 79});

    c.push_back({kNoId, Label, "工作状态", 15, 26, 34, 8});
    c.push_back({1063, Edit, "", 52, 24, 108, 13, kShowText});
    c.push_back({kNoId, Label, "光束间距", 176, 26, 34, 8});
    c.push_back({1071, Edit, "", 212, 24, 67, 13, kShowText});
    c.push_back({kNoId, Label, "扫描方式", 15, 44, 34, 8});
    c.push_back({1008, Edit, "", 52, 42, 108, 13, kShowText});

    struct Count { int id; const char *caption; };
    const std::array<Count, 4> counts{{{1062, "遮光"}, {1010, "通光"}, {1011, "屏蔽"}, {1012, "总计"}}};
    c.push_back({kNoId, Label, "通道状态", 15, 72, 34, 8});
    for (int k = 0; k < 4; ++k) {
        const int x = 52 + 40 * k;
        c.push_back({kNoId, Label, counts[k].caption, x, 60, 36, 8, tk::AlignCenter});
        c.push_back({counts[k].id, Edit, "", x, 70, 36, 13, kShowNumber});
    }
    c.push_back({kNoId, Label, "光标位置", 226, 60, 53, 8, tk::AlignCenter});
    c.push_back({1014, Edit, "", 226, 70, 53, 13, kShowNumber});
}

// "公示测量数据": the two measurements the curtain shows on its own display,
// each with its name, its value and its running maximum and minimum.
void addDisplayedMeasurements(std::vector<tk::ControlTemplate> &c)
{
    c.push_back({kNoId, GroupBox, "公示测量数据", 301, 11, 260, 79});

    struct Column { const char *heading; int name, value, max, min; };
    const std::array<Column, 2> columns{{{"公示测量1", 1069, 1013, 1067, 1068}, {"公示测量2", 1070, 1064, 1065, 1066}}};
    for (int k = 0; k < 2; ++k) {
        const Column &col = columns[k];
        const int labelX = 306 + 128 * k;
        const int boxX = labelX + 46;
        c.push_back({kNoId, Label, col.heading, boxX, 23, 74, 8, tk::AlignCenter});
        c.push_back({col.name, Label, "", labelX, 34, 44, 13, tk::AlignRight});
        c.push_back({col.value, Edit, "", boxX, 34, 74, 13, kShowNumber});
        c.push_back({kNoId, Label, "MAX", labelX, 54, 44, 8, tk::AlignRight});
        c.push_back({col.max, Edit, "", boxX, 52, 74, 13, kShowNumber});
        c.push_back({kNoId, Label, "MIN", labelX, 72, 44, 8, tk::AlignRight});
        c.push_back({col.min, Edit, "", boxX, 70, 74, 13, kShowNumber});
    }
}

// "测量数据": the twenty measurement values and the two analog peaks in three
// columns; the labels are right-aligned against their boxes.
void addMeasurementValues(std::vector<tk::ControlTemplate> &c)
{
    c.push_back({kNoId, GroupBox, "测量数据", 564, 11, 182, 160});

    struct Value { const char *name; int id; };
    const std::array<Value, 22> values{{
        {"FBB", 1034}, {"LBB", 1035}, {"TBB", 1036}, {"CFBB", 1054}, {"CLBB", 1055}, {"CBB", 1038},
        {"FBM", 1039}, {"LBM", 1040}, {"TBM", 1041}, {"CBM", 1050}, {"MBB", 1051}, {"OD", 1052},
        {"ID", 1053}, {"O1FBB", 1056}, {"O1LBB", 1057}, {"O2FBB", 1060}, {"O2LBB", 1061},
        {"O3FBB", 1556}, {"O3LBB", 1557}, {"TRN", 1037}, {"AO1Peak", 1043}, {"AO2Peak", 1042},
    }};
    // Label widths grow with the longest name of the column.
    constexpr int kLabelX[3] = {567, 622, 681};
    constexpr int kLabelWidth[3] = {22, 26, 33};
    constexpr int kRows = 8;
    for (int k = 0; k < int(values.size()); ++k) {
        const int col = k / kRows;
        const int y = 24 + 18 * (k % kRows);
        const int boxX = kLabelX[col] + kLabelWidth[col];
        c.push_back({kNoId, Label, values[k].name, kLabelX[col], y + 2, kLabelWidth[col] - 2, 8, tk::AlignRight});
        c.push_back({values[k].id, Edit, "", boxX, y, 30, 13});
    }
}

void addButtons(std::vector<tk::ControlTemplate> &c)
{
    c.push_back({1007, Button, "开始采样", 566, 176, 73, 44});
    c.push_back({1019, Button, "对齐校准", 671, 176, 73, 44});
    c.push_back({1020, Button, "自动屏蔽", 566, 230, 37, 14});
    c.push_back({1021, Button, "清除屏蔽", 604, 230, 37, 14});
    c.push_back({1023, Button, "撤回屏蔽", 642, 230, 37, 14});
    c.push_back({1022, Button, "应用屏蔽", 680, 225, 64, 22});
}

// The beam grid: ten rows of 48 cells, the columns in groups of ten with a
// one-cell gap between groups, each row named by a label ending left of it.
void addBeamGrid(std::vector<tk::ControlTemplate> &c)
{
    static const char *const kRowTexts[kBeamRows] = {"1-48", "49-96", "97-144", "145-192", "193-240",
                                                     "241-288", "289-336", "337-384", "385-432", "433-480"};
    for (int r = 0; r < kBeamRows; ++r)
        c.push_back({kBeamRowLabelIds[r], Label, kRowTexts[r], 7, 95 + 16 * r, 30, 8, tk::AlignRight});

    for (int i = 0; i < kBeamCells; ++i) {
        const int r = i / kBeamsPerRow;
        const int col = i % kBeamsPerRow;
        c.push_back({beamCellId(i), BeamCell, "", 41 + 10 * col + 10 * (col / 10), 95 + 16 * r, 9, 9, tk::None,
                     BeamBitmapClear});
    }
}

tk::DialogTemplate build()
{
    tk::DialogTemplate d{.id = 130, .caption = "", .cx = 757, .cy = 260, .fontFace = "MS Shell Dlg",
                         .fontPoints = 8, .child = true, .controls = {}};
    addSystemState(d.controls);
    addDisplayedMeasurements(d.controls);
    addMeasurementValues(d.controls);
    addButtons(d.controls);
    addBeamGrid(d.controls);
    return d;
}

} // namespace

// The measurement page: the curtain's state, the measured values and the
// beam grid with the buttons of sampling, masking and calibration.
const tk::DialogTemplate &dialog130Measurement()
{
    static const tk::DialogTemplate dialog = build();
    return dialog;
}

// clang-format on

} // namespace res
