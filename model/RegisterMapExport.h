#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The register map as integrators take it into a PLC or a gateway's
// configuration: one row a register (address, block, Modbus functions,
// access, name, type and scaling, unit, meaning, allowed values), as CSV or
// as JSON. kestra-cli and the register view write the same bytes.
namespace regmap {

// How a system text is given in one language: the translation's English
// form, or the text as it is shown.
struct Languages {
    std::function<QString(const QString &)> english;
    std::function<QString(const QString &)> shown;
};

// CSV lines (CR LF), the header first; the names and meanings in English
// and in Chinese, the allowed values in English.
QString csvText(const Languages &languages);

// One object {"registers": [...]}: every register with its address as a
// number and as "0x3000", its functions as numbers (writeFunction null for
// one only read), its name and meaning as {"zh", "en"}, and its fields with
// their bits, their choices as {"code": N, "text": "..."} (in the language
// shown) or their range.
QByteArray json(const Languages &languages);

} // namespace regmap
