#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;
using tk::kNoId;

// The communication page: the curtain's own address, baud rate and parity.
const tk::DialogTemplate &dialog138CommConfig()
{
    // The captions are placed by hand but keep the ten-unit gap of labelAbove: 87 over 97, 121
    // over 131, 156 over 166. The arrows start five units right of the address edit (30 + 95 + 5).
    static const tk::DialogTemplate dialog{
        .id = 138,
        .caption = "",
        .cx = 700,
        .cy = 260,
        .fontFace = "MS Shell Dlg",
        .fontPoints = 8,
        .child = true,
        .controls = {
            {1570, Button, "读参数", 28, 17, 47, 17},
            {1571, Button, "写参数", 93, 17, 47, 17},
            {1042, Label, "通讯配置", 57, 55, 139, 14},
            {kNoId, Label, "本机地址（1-247）", 30, 87, 68, 8},
            {1565, Edit, "", 30, 97, 95, 12, tk::Number | tk::AutoHScroll},
            {1566, Spin, "", 130, 95, 12, 17},
            {kNoId, Label, "波特率", 30, 121, 53, 8},
            {1568, DropList, "", 30, 131, 111, 61},
            {kNoId, Label, "校验", 30, 156, 53, 8},
            {1569, DropList, "", 30, 166, 111, 48},
        },
    };
    return dialog;
}

// clang-format on

} // namespace res
