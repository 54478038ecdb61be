#pragma once

#include "report/PageFields.h"

#include <QStringList>

struct SharedState;

// What the pages would show for a set of register images, shown by the
// pages' own functions on views of them (PageView): each section starts
// from a page just initialised, as a page switch shows it. The user's pages
// and their unsaved edits are left alone.
class PageRenderer {
public:
    // The register images (and the beam count) the pages show from now on;
    // they must outlive their use here.
    void setImages(const SharedState &images) { m_images = &images; }
    // The value of each field of the section, in the section's order.
    QStringList values(const PageSection &section) const;

private:
    const SharedState *m_images = nullptr;
};
