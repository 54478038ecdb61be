#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;

namespace {

constexpr unsigned kNumberEdit = tk::Number | tk::AutoHScroll;

struct List { int id; const char *caption; int x, y; };
// The arrows have their own position and width because they follow no fixed offset: they start one
// to three units above their edit.
struct Level { int edit; const char *caption; int x, y; int spin, spinX, spinY, spinCx; };

void addList(tk::DialogTemplate &d, const List &l)
{
    // The caption's place is derived from the list: at y = 97 it stands at 87 and, being 8 high,
    // ends two units above the list.
    const tk::ControlTemplate list{l.id, DropList, "", l.x, l.y, 111, 77};
    d.controls.push_back(labelAbove(list, l.caption));
    d.controls.push_back(list);
}

// A number edit with its caption above and its arrows to the right.
void addLevel(tk::DialogTemplate &d, const Level &l)
{
    const tk::ControlTemplate edit{l.edit, Edit, "", l.x, l.y, 95, 12, kNumberEdit};
    d.controls.push_back(labelAbove(edit, l.caption));
    d.controls.push_back(edit);
    d.controls.push_back({l.spin, Spin, "", l.spinX, l.spinY, l.spinCx, 17});
}

tk::DialogTemplate build()
{
    tk::DialogTemplate d{.id = 137, .caption = "", .cx = 700, .cy = 260, .fontFace = "MS Shell Dlg",
                         .fontPoints = 8, .child = true, .controls = {
        {1601, Button, "读参数", 28, 17, 47, 17},
        {1009, Button, "写参数", 93, 17, 47, 17},
        {1040, Label, "离散量1输出配置", 113, 55, 139, 25},
        {1041, Label, "离散量2输出配置", 423, 55, 143, 28},
    }};

    // Output 2 repeats the columns of output 1 moved 314 units to the right (30 becomes 344, 178
    // becomes 492) and has one list more. The captions are string literals, so their pointers stay
    // valid after this local array is gone.
    const List lists[] = {
        {1010, "离散量1状态", 30, 97},  {1011, "离散量1极性", 30, 130},
        {1012, "离散量1模式", 30, 163}, {1013, "离散量1绑定", 30, 196},
        {1019, "离散量2状态", 344, 97}, {1020, "离散量2极性", 344, 130},
        {1021, "离散量2模式", 344, 163}, {1022, "离散量2绑定", 344, 196},
        {1023, "离散量2类型", 344, 230},
    };
    for (const List &l : lists)
        addList(d, l);

    const Level levels[] = {
        {1602, "离散量1解调次数", 178, 97, 1035, 278, 95, 12},
        {1016, "离散量1低迟滞", 178, 130, 1036, 278, 127, 12},
        {1603, "离散量1低阈值", 178, 163, 1030, 277, 161, 12},
        {1605, "离散量1高阈值", 178, 196, 1031, 277, 194, 12},
        {1014, "离散量1高迟滞", 178, 230, 1034, 278, 227, 12},
        {1027, "离散量2解调次数", 492, 97, 1039, 592, 94, 11},
        {1026, "离散量2低迟滞", 492, 130, 1038, 592, 127, 11},
        {1604, "离散量2低阈值", 492, 163, 1032, 592, 162, 11},
        {1018, "离散量2高阈值", 492, 196, 1033, 592, 194, 11},
        {1025, "离散量2高迟滞", 492, 230, 1037, 592, 227, 11},
    };
    for (const Level &l : levels)
        addLevel(d, l);
    return d;
}

} // namespace

// The discrete outputs page: two outputs, each with its lists and the
// demodulation count and four switching levels.
const tk::DialogTemplate &dialog137DiscreteConfig()
{
    static const tk::DialogTemplate dialog = build();
    return dialog;
}

// clang-format on

} // namespace res
