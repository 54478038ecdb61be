#pragma once

#include "toolkit/Dialog.h"

struct SharedState;

// What one of the seven pages (0 .. 6) shows for a set of register images,
// without the page: its controls built from the page's template, the lists
// offered and the images shown by the page's own functions, as a page
// switch shows the page. Nothing is asked, opened, logged or written to the
// images; the user's pages and their unsaved edits are left alone.
class PageView : public tk::Dialog {
public:
    PageView(int page, const SharedState &images);
};
