/*
 * Holds the one picture source the whole program draws from.
 */
#include "toolkit/qt/PictureSource.h"

#include <utility>

namespace tk {

namespace {
PictureSource &source()
{
    static PictureSource instance;
    return instance;
}
} // namespace

void setPictureSource(PictureSource pictures) { source() = std::move(pictures); }

// Until a source with this function is set, the caller gets a null image.
QImage bitmap(int id) { return source().bitmap ? source().bitmap(id) : QImage(); }

QIcon appIcon() { return source().appIcon ? source().appIcon() : QIcon(); }

} // namespace tk
