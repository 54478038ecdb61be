#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;

namespace {

tk::DialogTemplate build()
{
    tk::DialogTemplate d{.id = 135, .caption = "", .cx = 700, .cy = 260, .fontFace = "MS Shell Dlg",
                         .fontPoints = 8, .child = true, .controls = {
        {1572, Button, "读参数", 28, 17, 47, 17},
        {1573, Button, "写参数", 93, 17, 47, 17},
        {1035, Label, "工作方式配置", 46, 55, 131, 19},
        {1036, Label, "增益配置", 279, 55, 110, 23},
        {1037, Label, "显示面板配置", 477, 55, 108, 21},
    }};

    // Every list carries its caption ten units above it; the pages fill the
    // lists when they are shown.
    struct List { int id; const char *caption; int x, y; };
    const List lists[] = {
        {1574, "扫描方法", 30, 97},
        {1575, "远程设置线（白色）", 30, 130},
        {1576, "公示测量1选择", 30, 163},
        {1577, "公示测量2选择", 30, 196},
        {1578, "增益选择", 253, 97},
        {1579, "低增益选择（细分）", 253, 130},
        {1017, "数码管显示方向", 464, 97},
        {1580, "Ir通信接口", 464, 130},
    };
    for (const List &l : lists) {
        const tk::ControlTemplate list{l.id, DropList, "", l.x, l.y, 111, 77};
        d.controls.push_back(labelAbove(list, l.caption));
        d.controls.push_back(list);
    }
    return d;
}

} // namespace

// The system configuration page: scan method, remote line, gain, display.
const tk::DialogTemplate &dialog135SystemConfig()
{
    static const tk::DialogTemplate dialog = build();
    return dialog;
}

// clang-format on

} // namespace res
