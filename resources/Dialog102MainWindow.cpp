#include "KestraVersion.h"
#include "resources/Dialogs.h"
#include "resources/ResourceIds.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;
using tk::kNoId;

// The main window: program title, the page tabs with the connect notice over
// them, and the connection panel along the bottom edge.
const tk::DialogTemplate &dialog102MainWindow()
{
    static const tk::DialogTemplate dialog{
        .id = 102,
        .caption = "NORVALE",
        .cx = 655,
        .cy = 318,
        .fontFace = "MS Shell Dlg",
        .fontPoints = 9,
        .child = false,
        .controls = {
            {1001, Label, "KESTRA测量光栅控制软件v" KESTRA_VERSION, 234, 0, 224, 17},
            {1000, Tab, "", 7, 17, 641, 243},
            {1061, Label, "请先连接光栅！", 162, 147, 315, 96, tk::AlignCenter},

            {1581, Bitmap, "", 12, 269, 8, 8, tk::None, LinkBitmapClosed},
            {kNoId, Label, "串口号:", 27, 268, 24, 8},
            {1003, DropList, "", 52, 266, 62, 70},
            {kNoId, Label, "波特率:", 125, 268, 25, 8},
            {1004, DropList, "", 151, 266, 62, 67, tk::None, 0, {"9600", "19200", "38400"}},
            {kNoId, Label, "校验:", 220, 268, 23, 8},
            {1010, DropList, "", 244, 266, 46, 46, tk::None, 0, {"无校验", "奇校验", "偶校验"}},
            {kNoId, Label, "地址:", 304, 268, 21, 8},
            {1005, DropList, "", 326, 266, 62, 66},
            {1612, CheckBox, "IrDA通信", 432, 270, 43, 10},
            {1060, Button, "自动寻址", 493, 266, 62, 32},
            {1049, Button, "连接", 581, 267, 62, 32},

            {kNoId, Label, "请求Modbus功能错误类型：", 27, 289, 91, 8},
            {1058, Edit, "", 119, 288, 94, 12, tk::ReadOnly},
            {kNoId, Label, "计数：", 230, 289, 23, 8},
            {1059, Edit, "", 254, 288, 40, 12, tk::ReadOnly},
        },
    };
    return dialog;
}

// clang-format on

} // namespace res
