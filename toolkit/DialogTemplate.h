#pragma once

#include <initializer_list>
#include <vector>

namespace tk {

// What a control is. The Qt layer picks a widget by kind.
enum class Kind {
    Label,     // static text
    GroupBox,  // frame with a title
    Edit,      // single-line edit box
    Button,    // push button
    DefButton, // default push button
    CheckBox,
    DropList, // combo box, drop-down list (no typing)
    Spin,     // up-down arrows without a buddy
    Tab,      // tab strip; pages are separate dialogs laid over it
    Bitmap,   // static picture showing a bitmap resource
    Icon,     // static picture showing an icon resource
    BeamCell, // one cell of the beam grid (painted by one grid widget)
};

// Style bits of a control.
enum Style : unsigned {
    None = 0,
    ReadOnly = 1u << 0,
    AlignRight = 1u << 1,
    AlignCenter = 1u << 2,
    AutoHScroll = 1u << 3,
    Disabled = 1u << 4,
    Hidden = 1u << 5,
    Number = 1u << 6, // edit accepts digits only
    Border = 1u << 7, // static with a sunken frame
};

constexpr int kNoId = -1; // a static control the program never addresses

struct ControlTemplate {
    int id = kNoId;
    Kind kind = Kind::Label;
    const char *text = "";            // UTF-8
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    unsigned style = None;
    int resource = 0;                     // bitmap or icon id for Bitmap, Icon, BeamCell
    std::vector<const char *> items = {}; // design-time list items of a DropList
};

struct DialogTemplate {
    int id = 0;
    const char *caption = "";
    int cx = 0, cy = 0; // dialog units
    const char *fontFace = "MS Shell Dlg";
    int fontPoints = 8;
    bool child = false; // a page without frame, placed in a parent
    std::vector<ControlTemplate> controls;
};

// The template of a dialog resource, or nullptr when there is none.
const DialogTemplate *findDialogTemplate(int id);

} // namespace tk
