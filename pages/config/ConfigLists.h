#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tk {
class Control;
}

// The list contents the configuration pages share.
namespace ConfigLists {

// Measurement codes a displayed measurement can be set to: 0 ("禁止") to
// 14 ("CLBB").
constexpr int kSelectableMeasurements = 15;

// The name of a selectable measurement code; nothing above 14.
std::optional<QString> measurementName(int code);

// Empties the list and adds the items in order.
void fill(tk::Control &list, std::initializer_list<const char *> items);

// The fifteen selectable measurements, codes 0 to 14.
void fillMeasurements(tk::Control &list);

// The binding lists of the outputs: item 0 names displayed measurement 1
// (low byte of register 0x3003), item 1 displayed measurement 2 (high
// byte). A code the list does not offer adds no item; the second item goes
// in at position 1, so it appears only after a first one.
void fillBinding(tk::Control &list, std::int32_t displayedMeasurements);

} // namespace ConfigLists
