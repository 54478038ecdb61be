#pragma once

#include <QString>

// Every text of the configuration report that is not a page's own label or
// value, in one table.
namespace ReportTexts {

enum Id {
    Title,
    MadeAt,
    Program,
    Connection,
    Port,
    BaudRate,
    Parity,
    Address,
    Modules,
    Mask,
    MaskedCount, // "%1 of %2 beams masked"
    MaskedBeams,
    NoMaskedBeams,
    LegendMasked,
    LegendUnmasked,
    LegendAbsent,
    Signature,
    Commissioner,
    Acceptor,
    SignedOn,
    PageOf,    // "page %1 of %2"
    Continued, // "%1 (continued)": a table's title on the pages after its first
    IdCount
};

QString text(Id id);

} // namespace ReportTexts
