#pragma once

#include "toolkit/DialogTemplate.h"

// The dialog resources of the program, one function a dialog. Each builds
// its template once; the toolkit keeps pointers into it for the program's
// lifetime.
namespace res {

const tk::DialogTemplate &dialog100About();
const tk::DialogTemplate &dialog102MainWindow();
const tk::DialogTemplate &dialog130Measurement();
const tk::DialogTemplate &dialog135SystemConfig();
const tk::DialogTemplate &dialog136AnalogConfig();
const tk::DialogTemplate &dialog137DiscreteConfig();
const tk::DialogTemplate &dialog138CommConfig();
const tk::DialogTemplate &dialog139VersionInfo();
const tk::DialogTemplate &dialog140SystemDiagno();
const tk::DialogTemplate &dialog158LoadParameter();

// The caption of a list or box on the configuration pages: a line of text
// standing `gap` units above the control, as wide as the control.
inline tk::ControlTemplate labelAbove(const tk::ControlTemplate &box, const char *text, int gap = 10)
{
    return {tk::kNoId, tk::Kind::Label, text, box.x, box.y - gap, box.cx, 8};
}

} // namespace res
