#pragma once

#include "model/BlockId.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// Every register of the seven blocks, one row each: where it is, how it is
// read and written, and what its bits hold. The names, the fields and the
// value texts are the system's own (Chinese, the pages' own words where a
// page shows the register); a front end shows them in the chosen language
// through its translation. The register view, the register map of
// `kestra-cli registers` and the checks against the pages' fields all take
// it from here.
namespace regmap {

// One value a list field can take, with the text the page's list shows.
struct ValueText {
    int code;
    QString text;
};

// A run of bits of a register that holds one setting or one reading.
struct Field {
    QString name;
    int shift = 0;
    int width = 16;
    std::vector<ValueText> values; // a list field's choices; empty for a number
    // The largest number a number field takes, and how the top is told when
    // it depends on the curtain ("N − 2": N the beam count); 0 = the width's.
    unsigned maximum = 0;
    QString maximumNote;

    unsigned mask() const { return ((1u << width) - 1u) << shift; }
    unsigned of(std::int32_t value) const { return (unsigned(value) & mask()) >> shift; }
    unsigned top() const { return maximum ? maximum : (1u << width) - 1u; }
    // The value's text in the list, or an empty string.
    QString textOf(unsigned code) const;
};

enum class Access { Read, ReadWrite };

struct Register {
    int address;
    BlockId block;
    QString name;
    QString meaning;
    const char *type; // "uint16", "2 × uint8", "bits" … (the same in both languages)
    const char *unit; // "", "mm", "h", "beam" …
    std::vector<Field> fields;

    std::uint8_t readFunction() const;
    // 0x10 for a register a write sends; 0 for one only ever read.
    std::uint8_t writeFunction() const;
    Access access() const { return writeFunction() ? Access::ReadWrite : Access::Read; }
    // "R" or "R/W".
    QString accessText() const { return access() == Access::ReadWrite ? QStringLiteral("R/W") : QStringLiteral("R"); }
    // What an integrator may write there, in the system's words: every
    // field's list or range ("0 禁止, 1 直扫 …", "0–4095").
    QString allowedValues(const std::function<QString(const QString &)> &translate) const;
};

// Every register, in the order of their addresses.
const std::vector<Register> &all();
// The register at `address`, or nullptr.
const Register *at(int address);
// "3000".."4300": the block's name as the integrator and the bus monitor say it.
QString blockName(BlockId block);

// What a value of the register means, field by field, each name and text
// translated: "扫描方法: 直扫; 远程设置线（白色）: 禁止".
QString describe(const Register &r, std::int32_t value, const std::function<QString(const QString &)> &translate);

} // namespace regmap
