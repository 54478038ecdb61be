#pragma once

#include "report/PageFields.h"

#include <QStringList>

#include <memory>

struct SharedState;

// What the pages would show for a set of register images, shown by the
// pages themselves: pages of its own on a host that has no line and no
// window, given the images and then initialised and refreshed as a page
// switch does it. The user's pages and their unsaved edits are left alone.
class PageRenderer {
public:
    PageRenderer();
    ~PageRenderer();

    // The register images (and the beam count) the pages show from now on.
    void setImages(const SharedState &images);
    // The value of each field of the section, in the section's order.
    QStringList values(const PageSection &section);

private:
    class QuietHost;
    std::unique_ptr<QuietHost> m_host;
};
