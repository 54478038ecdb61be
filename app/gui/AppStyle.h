#pragma once

class QApplication;

// The widgets' style: Fusion, drawn alike on every system, unless the user
// chose one (-style, QT_STYLE_OVERRIDE). The platform's own draws enabled
// labels as if disabled under some palettes (Wine's); on Windows Fusion
// takes its own palette for that reason, elsewhere the desktop's.
void chooseStyle(QApplication &app, bool styleChosen);
