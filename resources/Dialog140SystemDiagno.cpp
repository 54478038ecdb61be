#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;

namespace {

tk::DialogTemplate build()
{
    tk::DialogTemplate d{.id = 140, .caption = "", .cx = 700, .cy = 260, .fontFace = "MS Shell Dlg",
                         .fontPoints = 8, .child = true, .controls = {
        {1557, Button, "读参数", 28, 17, 47, 17},
        {1046, Label, "通道状态", 52, 55, 83, 22},
        {1047, Label, "工作状态", 272, 55, 79, 23},
        {1048, Label, "输出状态", 486, 55, 94, 23},
    }};

    // Numbers align right; the texts (power level, error, output states) are
    // centred.
    constexpr unsigned kNumber = tk::ReadOnly | tk::AutoHScroll | tk::AlignRight;
    constexpr unsigned kText = tk::ReadOnly | tk::AutoHScroll | tk::AlignCenter;
    // Ids are told apart only within a dialog: 1021 is the error code here and a list on the
    // discrete outputs page, so a control has to be looked up together with its page.
    struct Box { int id; const char *caption; int x, y; unsigned style; };
    const Box boxes[] = {
        {1020, "接收器通道数", 30, 97, kNumber},
        {1558, "发射器通道数", 30, 130, kNumber},
        {1565, "接收器第一个坏通道的位置", 30, 163, kNumber},
        {1559, "发射器第一个坏通道的位置", 30, 198, kNumber},
        {1560, "发射器发光功率等级", 30, 234, kText},
        {1021, "错误代码", 253, 97, kText},
        {1022, "工作时长（小时）", 253, 130, kNumber},
        {1561, "离散量1输出状态", 464, 97, kText},
        {1562, "离散量2输出状态", 464, 130, kText},
        {1563, "模拟量1输出DA值", 464, 163, kNumber},
        {1564, "模拟量2输出DA值", 464, 199, kNumber},
    };
    for (const Box &b : boxes) {
        const tk::ControlTemplate box{b.id, Edit, "", b.x, b.y, 111, 12, b.style};
        // The gap is 11 here, not the default 10: a box at y = 97 has its caption at 86, which
        // ends at 94 and leaves three units free.
        d.controls.push_back(labelAbove(box, b.caption, 11));
        d.controls.push_back(box);
    }
    return d;
}

} // namespace

// The diagnostics page: channel counts, bad channels, power, error code,
// working hours and the outputs' present state.
const tk::DialogTemplate &dialog140SystemDiagno()
{
    static const tk::DialogTemplate dialog = build();
    return dialog;
}

// clang-format on

} // namespace res
