#include "resources/Dialogs.h"
#include "resources/ResourceIds.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;
using tk::kNoId;

const tk::DialogTemplate &dialog100About()
{
    // Label 1002 starts empty and ends at x = 109, four units short of the button beside it.
    static const tk::DialogTemplate dialog{
        .id = 100,
        .caption = "关于 KESTRA",
        .cx = 170,
        .cy = 62,
        .fontFace = "MS Shell Dlg",
        .fontPoints = 9,
        .child = false,
        .controls = {
            {kNoId, Icon, "", 14, 14, 21, 20, tk::None, kAppIcon},
            {kNoId, Label, "KESTRA，1.0 版", 42, 14, 114, 8},
            {kNoId, Label, "NORVALE 光栅配置与监控工具", 42, 26, 114, 8},
            {1, DefButton, "确定", 113, 41, 50, 14},
            {1002, Label, "", 7, 44, 102, 8}, // the log folder in use
        },
    };
    return dialog;
}

// clang-format on

} // namespace res
