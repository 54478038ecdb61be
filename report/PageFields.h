#pragma once

#include <QList>
#include <QString>

namespace tk {
class Dialog;
}

// The values the pages show, each taken from the control that shows it on
// its page, under the label the page puts beside it: what `kestra-cli read`
// prints, what the configuration report lists and what a comparison names.
// The key is the stable name for --json.
struct PageField {
    QString key;
    QString label;
    int control;
    // The register of Block3000 and its bits that the field shows; 0 for a
    // field that shows none (measurements, versions, Block3100, Block4000).
    int reg = 0;
    int bits = 0;
};

struct PageSection {
    QString name;  // the command-line and JSON name: "system", ...
    QString title; // the page's tab text
    int page;      // 0 .. 6
    QList<PageField> fields;
};

class PageFields {
public:
    static const QList<PageSection> &sections();
    // The section of that command-line name; the measurement section when
    // there is none.
    static const PageSection &section(const QString &name);
    // What the field's control on its page shows: a list's selected item or
    // a box's text.
    static QString value(const tk::Dialog &page, const PageField &field);
};
