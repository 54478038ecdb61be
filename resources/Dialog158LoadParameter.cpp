#include "resources/Dialogs.h"

namespace res {

// The templates list a control a line, in the order of the dialog.
// clang-format off

using enum tk::Kind;

// Asked after an import: keep the values in the program only, or also send
// them to the curtain.
const tk::DialogTemplate &dialog158LoadParameter()
{
    static const tk::DialogTemplate dialog{
        .id = 158,
        .caption = "",
        .cx = 309,
        .cy = 176,
        .fontFace = "MS Shell Dlg",
        .fontPoints = 8,
        .child = false,
        .controls = {
            {1, DefButton, "只导入到GUI，不下载到光栅", 95, 42, 119, 30},
            {2, Button, "导入到GUI，并且下载到光栅", 95, 93, 119, 30},
        },
    };
    return dialog;
}

// clang-format on

} // namespace res
