#pragma once

#include "report/PageFields.h"

#include <QStringList>

#include <memory>

class CKESTRADlg;
struct SharedState;

// What the pages would show for a set of register images, shown by the
// pages themselves: those of a window of its own that nobody sees, given
// the images and then initialised and refreshed as a page switch does it.
// The user's window, its pages and their unsaved edits are left alone.
class PageRenderer {
public:
    PageRenderer();
    ~PageRenderer();

    // The register images (and the beam count) the pages show from now on.
    void setImages(const SharedState &images);
    // The value of each field of the section, in the section's order.
    QStringList values(const PageSection &section);

private:
    class SilentUi;
    std::unique_ptr<SilentUi> m_ui;
    std::unique_ptr<CKESTRADlg> m_dlg;
};
