#pragma once

#include <QList>
#include <QString>

class CKESTRADlg;

// What `read` prints: the values the pages show, each taken from the
// control that shows it on its page, under the label the page puts beside
// it. The key is the stable name for --json.
struct PageField {
    QString key;
    QString label;
    int control;
};

struct PageSection {
    QString name;   // the command-line and JSON name: "system", ...
    QString title;  // the page's tab text
    int page;       // 0 .. 6
    QList<PageField> fields;
};

class PageFields {
public:
    static const QList<PageSection> &sections();
    // What the control shows: a list's selected item or a box's text.
    static QString value(CKESTRADlg &dlg, const PageSection &section, const PageField &field);
};
