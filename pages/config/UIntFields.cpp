/*
 * Keeps one unsigned value per bound edit and moves it between the edit, the register image and
 * the page's handlers.
 */
#include "pages/config/UIntFields.h"

#include "toolkit/Dialog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

UIntFields::UIntFields(tk::Dialog &dialog, std::vector<Binding> bindings)
    : m_dialog(dialog)
{
    for (const Binding &b : bindings)
        m_fields.push_back({b, 0});
}

bool UIntFields::read(int edit)
{
    bool editRead = true;
    // ddxUInt() stands first in the condition so that every edit is read; only the one asked about
    // decides the result.
    for (Field &f : m_fields)
        if (!m_dialog.ddxUInt(f.binding.edit, f.value) && f.binding.edit == edit)
            editRead = false;
    return editRead;
}

void UIntFields::show()
{
    for (const Field &f : m_fields)
        m_dialog.showUInt(f.binding.edit, f.value);
}

void UIntFields::load(const std::array<std::int32_t, Block3000Type::count> &image)
{
    for (Field &f : m_fields)
        f.value = unsigned(image[f.binding.reg - Block3000Type::start]);
}

bool UIntFields::binds(int edit) const
{
    return std::ranges::any_of(m_fields, [edit](const Field &f) { return f.binding.edit == edit; });
}

std::size_t UIntFields::indexOf(int edit) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].binding.edit == edit)
            return i;
    // reg(), value() and set() throw through here, so call binds() first when the id may be
    // unbound.
    throw std::logic_error("no field for edit " + std::to_string(edit));
}
