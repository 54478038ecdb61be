#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;

namespace {

tk::DialogTemplate build()
{
    tk::DialogTemplate d{.id = 139, .caption = "", .cx = 700, .cy = 260, .fontFace = "MS Shell Dlg",
                         .fontPoints = 8, .child = true, .controls = {
        {1008, Button, "读参数", 28, 17, 47, 17},
        {1043, Label, "接收器信息", 52, 55, 98, 25},
        {1044, Label, "发射器信息", 272, 55, 91, 27},
        {1045, Label, "通讯信息", 486, 55, 94, 27},
    }};

    // One column per module: part number, then software and hardware version.
    struct Box { int id; const char *caption; int x, y; };
    const Box boxes[] = {
        {1016, "接收器PN码", 30, 97},  {1018, "接收器软件版本", 30, 130},  {1017, "接收器硬件版本", 30, 163},
        {1006, "发射器PN码", 253, 97}, {1009, "发射器软件版本", 253, 130}, {1007, "发射器硬件版本", 253, 163},
        {1015, "通讯PN码", 464, 97},   {1014, "通讯软件版本", 464, 130},
    };
    for (const Box &b : boxes) {
        const tk::ControlTemplate box{b.id, Edit, "", b.x, b.y, 127, 12, tk::ReadOnly | tk::AutoHScroll};
        d.controls.push_back(labelAbove(box, b.caption));
        d.controls.push_back(box);
    }
    return d;
}

} // namespace

// The version page: part numbers and versions of the curtain's three modules.
const tk::DialogTemplate &dialog139VersionInfo()
{
    static const tk::DialogTemplate dialog = build();
    return dialog;
}

// clang-format on

} // namespace res
