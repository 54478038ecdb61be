/*
 * Holds the chosen line as list positions and turns them into the baud rate, parity letter and
 * link settings on request. Each setter stores its value first and then calls tell() with the bits
 * of the parts concerned, so a listener that reads the choice back sees the new state. The
 * single-value setters stay silent when nothing changes, while load(), chooseSettings() and
 * setSearching() tell every time.
 */
#include "session/LineChoice.h"

#include "resources/Dialogs.h"

#include <algorithm>
#include <utility>

namespace {

// An IrDA adapter runs at 9600 baud only.
constexpr int kIrdaBaudIndex = 0;   // 9600
constexpr int kParityListId = 1010; // the main window's parity list

} // namespace

LineChoice::LineChoice(QString comSetPath)
    : m_comSet(std::move(comSetPath))
{
}

void LineChoice::addListener(Listener *listener) { m_listeners.push_back(listener); }

// Removes every entry of the listener, should it have been added more than once.
void LineChoice::removeListener(Listener *listener) { std::erase(m_listeners, listener); }

void LineChoice::load()
{
    const ComSetFile::Selection remembered = m_comSet.load();
    m_addressIndex = remembered.addressIndex;
    m_baudIndex = remembered.baudIndex;
    m_parityIndex = remembered.parityIndex;
    m_irda = false;
    tell(Address | Baud | Parity | Irda);
}

// With no baud rate chosen this writes 9600, and with no address chosen 0, as baudRate() and
// address() give them.
FileWriteResult LineChoice::save() const { return m_comSet.save(baudRate(), address(), m_parityIndex); }

int LineChoice::baudRate() const
{
    // The range check keeps the -1 of "none chosen" from indexing the table.
    return ComSetFile::kBaudRates[m_baudIndex >= 0 && m_baudIndex < kBaudCount ? m_baudIndex : 0];
}

engine::LinkSettings LineChoice::linkSettings() const { return {m_portName, baudRate(), parityLetter()}; }

LineChoice::Pace LineChoice::paceFor(bool irda) { return irda ? kIrdaLinePace : kSerialLinePace; }

char LineChoice::parityLetter(int parityIndex)
{
    switch (parityIndex) {
    case 1: return 'o';
    case 2: return 'e';
    default: return 'n';
    }
}

QString LineChoice::parityName() const
{
    // The names come from the dialog's own template, so they match the list the user sees.
    for (const tk::ControlTemplate &control : res::dialog102MainWindow().controls)
        if (control.id == kParityListId && m_parityIndex >= 0 && m_parityIndex < int(control.items.size()))
            return QString::fromUtf8(control.items[std::size_t(m_parityIndex)]);
    return {};
}

int LineChoice::parityIndexOf(char letter)
{
    // Starts at 1 because position 0, no parity, is also the answer for an unknown letter.
    for (int index = 1; index < kParityCount; ++index)
        if (parityLetter(index) == letter)
            return index;
    return 0;
}

int LineChoice::baudIndexOf(int baudRate)
{
    const auto *rates = std::begin(ComSetFile::kBaudRates);
    const auto *found = std::find(rates, std::end(ComSetFile::kBaudRates), baudRate);
    return found == std::end(ComSetFile::kBaudRates) ? -1 : int(found - rates);
}

void LineChoice::choosePort(const QString &portName)
{
    if (portName == m_portName)
        return;
    m_portName = portName;
    tell(Port);
}

void LineChoice::chooseAddressIndex(int index)
{
    // Address 247 is index 246; index 247 is outside the list and becomes -1.
    index = inList(index, kAddressCount);
    if (index == m_addressIndex)
        return;
    m_addressIndex = index;
    tell(Address);
}

void LineChoice::chooseBaudIndex(int index)
{
    index = inList(index, kBaudCount);
    if (index == m_baudIndex)
        return;
    m_baudIndex = index;
    tell(Baud);
}

void LineChoice::chooseParityIndex(int index)
{
    index = inList(index, kParityCount);
    if (index == m_parityIndex)
        return;
    m_parityIndex = index;
    tell(Parity);
}

void LineChoice::chooseIrda(bool irda)
{
    // Both changes go out in one call: ticking at 19200 tells Irda | Baud, 20, so no listener sees
    // the adapter ticked with the old rate. Ticking again at 9600 tells nothing.
    int parts = irda != m_irda ? Irda : 0;
    m_irda = irda;
    if (irda && m_baudIndex != kIrdaBaudIndex) {
        m_baudIndex = kIrdaBaudIndex;
        parts |= Baud;
    }
    if (parts != 0)
        tell(parts);
}

void LineChoice::chooseSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex)
{
    m_addressIndex = inList(addressIndex, kAddressCount);
    if (baudIndex)
        m_baudIndex = inList(*baudIndex, kBaudCount);
    m_parityIndex = inList(parityIndex, kParityCount);
    // Baud is told even when no baud index was given and the rate stayed.
    tell(Address | Baud | Parity);
}

void LineChoice::setSearching(bool searching)
{
    m_searching = searching;
    tell(Searching);
}

// A listener may be removed, or another added, while the choice is told.
void LineChoice::tell(int parts)
{
    // The loop runs over a copy, so changes to the list cannot invalidate it. Each listener is
    // looked up again before its call, since an earlier one may have removed it; one added
    // meanwhile first hears of the next change.
    const std::vector<Listener *> listeners = m_listeners;
    for (Listener *listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->lineChoiceChanged(parts);
}
