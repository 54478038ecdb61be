#pragma once

#include <QIcon>
#include <QImage>

#include <functional>

namespace tk {

// Where the Qt rendering takes the program's pictures from: the bitmaps by
// resource id (beam cells, the link picture) and the application icon. The
// program names its own at start; until then bitmaps and the icon are empty.
struct PictureSource {
    std::function<QImage(int id)> bitmap;
    std::function<QIcon()> appIcon;
};

void setPictureSource(PictureSource source);
QImage bitmap(int id);
QIcon appIcon();

} // namespace tk
