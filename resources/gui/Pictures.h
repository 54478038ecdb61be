#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

// The program's pictures, drawn rather than loaded from files.

// A bitmap resource: the beam cells (147 empty, 148 clear, 149 masked,
// 150 blocked) and the port-closed link picture 157; 148 also shows an open
// port. 14 x 14 pixels, 24-bit. An unknown id gives a null image.
QImage kestraBitmap(int id);

// The application icon (icon 128) at one size in pixels.
QImage kestraAppIconImage(int size);
// Paints it onto a size-by-size square at the painter's origin: on an
// image, or as vectors (the SVG icon).
void paintKestraAppIcon(QPainter &painter, int size);

// The application icon at 16, 32, 48 and 256 pixels. Needs a running
// QGuiApplication.
QIcon kestraAppIcon();
