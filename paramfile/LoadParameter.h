#pragma once

#include "toolkit/Dialog.h"

// Dialog 158, asked after an import: keep the values in the program only, or
// also download them to the curtain. The toolkit's defaults are its whole
// behaviour: the first button ends it with 1, the second with 2, and Esc and
// the close box end it with 2 as well (IDCANCEL), so closing it downloads.
class LoadParameter : public tk::Dialog {
public:
    static constexpr int IDD = 158;
    static constexpr int kOnlyImport = 1;        // "只导入到GUI，不下载到光栅"
    static constexpr int kImportAndDownload = 2; // "导入到GUI，并且下载到光栅"

    explicit LoadParameter(tk::UiServices &ui)
        : tk::Dialog(IDD, ui)
    {
    }
};
