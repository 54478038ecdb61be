#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;

namespace {

constexpr unsigned kNumberEdit = tk::Number | tk::AutoHScroll;

// One analog output: seven lists and the two span edits with their arrows.
// The output-2 controls stand 314 units to the right of those of output 1.
struct Output {
    int lists[7];           // state, slope, binding, zero, filter, peak, peak reset
    int spanEdits[2];       // low, high
    int spanSpins[2];
    const char *captions[9]; // the seven lists, then the two span edits
    int dx;
    int spinX;
    int spinCx;
};

void addOutput(tk::DialogTemplate &d, const Output &o)
{
    // Two columns: five lists on the left, two lists and the span edits on the
    // right. The filter-speed caption is one unit higher than the others.
    const int listX[7] = {30, 30, 30, 30, 30, 178, 178};
    const int listY[7] = {97, 130, 163, 196, 230, 97, 130};
    for (int k = 0; k < 7; ++k) {
        const tk::ControlTemplate list{o.lists[k], DropList, "", listX[k] + o.dx, listY[k], 111, 77};
        d.controls.push_back(labelAbove(list, o.captions[k], k == 4 ? 11 : 10));
        d.controls.push_back(list);
    }
    const int spanY[2] = {163, 196};
    for (int k = 0; k < 2; ++k) {
        const tk::ControlTemplate edit{o.spanEdits[k], Edit, "", 178 + o.dx, spanY[k], 95, 12, kNumberEdit};
        d.controls.push_back(labelAbove(edit, o.captions[7 + k]));
        d.controls.push_back(edit);
        d.controls.push_back({o.spanSpins[k], Spin, "", o.spinX, spanY[k] - 2, o.spinCx, 17});
    }
}

tk::DialogTemplate build()
{
    tk::DialogTemplate d{.id = 136, .caption = "", .cx = 700, .cy = 260, .fontFace = "MS Shell Dlg",
                         .fontPoints = 8, .child = true, .controls = {
        {1582, Button, "读参数", 28, 17, 47, 17},
        {1583, Button, "写参数", 93, 17, 47, 17},
        {1028, Label, "模拟量1输出配置", 113, 55, 139, 14},
        {1034, Label, "模拟量2输出配置", 423, 55, 150, 21},
    }};
    addOutput(d, {{1584, 1585, 1586, 1587, 1014, 1015, 1016}, {1588, 1589}, {1597, 1598},
                  {"模拟量1状态", "模拟量1斜率", "模拟量1绑定", "模拟量1零值", "模拟量1滤波速度", "模拟量1峰值捕获",
                   "模拟量1峰值捕获复位", "模拟量1输出跨度低值", "模拟量1输出跨度高值"},
                  0, 277, 12});
    addOutput(d, {{1590, 1591, 1592, 1593, 1594, 1024, 1025}, {1595, 1596}, {1599, 1600},
                  {"模拟量2状态", "模拟量2斜率", "模拟量2绑定", "模拟量2零值", "模拟量2滤波速度", "模拟量2峰值捕获",
                   "模拟量2峰值捕获复位", "模拟量2输出跨度低值", "模拟量2输出跨度高值"},
                  314, 592, 11});
    return d;
}

} // namespace

// The analog outputs page: two outputs, each with seven lists and a span.
const tk::DialogTemplate &dialog136AnalogConfig()
{
    static const tk::DialogTemplate dialog = build();
    return dialog;
}

// clang-format on

} // namespace res
