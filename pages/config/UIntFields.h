#pragma once

#include "model/RegisterBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk {
class Dialog;
}

// The unsigned number fields a page keeps for its edits, each bound to one
// register of Block3000. Handlers read every edit into its field first and
// show the fields again at the end, so an edit always shows its field.
class UIntFields {
public:
    struct Binding {
        int edit;
        int reg;
    };

    UIntFields(tk::Dialog &dialog, std::vector<Binding> bindings);

    // Reads every edit into its field. An edit that does not hold an
    // unsigned number gets the toolkit's prompt and shows its field again.
    // False when `edit` was such an edit.
    bool read(int edit = 0);
    // Every edit shows its field.
    void show();

    // Fields from the registers of an image of Block3000.
    void load(const std::array<std::int32_t, Block3000Type::count> &image);

    bool binds(int edit) const;
    int reg(int edit) const { return m_fields[indexOf(edit)].binding.reg; }
    unsigned value(int edit) const { return m_fields[indexOf(edit)].value; }
    void set(int edit, unsigned value) { m_fields[indexOf(edit)].value = value; }

private:
    struct Field {
        Binding binding;
        unsigned value = 0;
    };

    // The position of the edit's field; an edit without one is a
    // programming error.
    std::size_t indexOf(int edit) const;

    tk::Dialog &m_dialog;
    std::vector<Field> m_fields;
};
