#pragma once

#include "engine/EngineHost.h"
#include "files/FileWriteResult.h"
#include "model/LinePace.h"
#include "setting/ComSetFile.h"

#include <QString>

#include <optional>
#include <vector>

// The line the user has chosen, as both front ends show and change it: the
// port, the curtain's address, baud rate and parity (as positions of the
// connection panel's lists: address 1 is index 0, baud 0..2 are 9600,
// 19200, 38400, parity 0..2 none, odd, even) and whether an IrDA adapter is
// on the line. Every request goes where it points; ComSet.ini remembers it.
// The auto-address search moves it probe by probe, and locks it while it
// runs. Listeners are told of every change, so that what a front end shows
// is always the line the requests go out on.
class LineChoice {
public:
    // The parts of the choice a change touched.
    enum Part : int {
        Port = 1,
        Address = 2,
        Baud = 4,
        Parity = 8,
        Irda = 16,
        Searching = 32, // a search has begun or ended
    };

    class Listener {
    public:
        // `parts`: the Part bits that changed.
        virtual void lineChoiceChanged(int parts) = 0;

    protected:
        ~Listener() = default;
    };

    // The engine's counts on this line, in ticks.
    using Pace = LinePace;

    static constexpr int kAddressCount = 247;
    static constexpr int kBaudCount = 3;
    static constexpr int kParityCount = 3;

    // Remembered in `comSetPath` (Setting/ComSet.ini). Until load(), the
    // defaults of a first start: address 65, 19200 baud, no parity.
    explicit LineChoice(QString comSetPath);

    void addListener(Listener *listener);
    void removeListener(Listener *listener);

    // Reads ComSet.ini (once, at start-up): the address, baud rate and
    // parity; the IrDA box is clear at every start.
    void load();
    // Writes the address, baud rate and parity to ComSet.ini, every other
    // line of the file kept.
    FileWriteResult save() const;

    const QString &portName() const { return m_portName; }
    // -1: no address chosen (between two baud rates of a search); a request
    // then carries address 0.
    int addressIndex() const { return m_addressIndex; }
    int address() const { return m_addressIndex + 1; }
    int baudIndex() const { return m_baudIndex; }
    // The baud rate of the chosen index; 9600 for none.
    int baudRate() const;
    int parityIndex() const { return m_parityIndex; }
    char parityLetter() const { return parityLetter(m_parityIndex); }
    // The parity as the main window's parity list names it ("无校验",
    // "奇校验", "偶校验"); empty for none chosen.
    QString parityName() const;
    bool irda() const { return m_irda; }
    // A search runs over the line: the front ends leave it alone.
    bool searching() const { return m_searching; }

    // The port, baud rate and parity an operation opens the line with.
    engine::LinkSettings linkSettings() const;
    // An IrDA adapter answers slowly: longer poll and probe intervals.
    Pace pace() const { return paceFor(m_irda); }
    static Pace paceFor(bool irda);
    // The letter the serial kit takes for a parity position: "n", "o", "e";
    // any other position is no parity.
    static char parityLetter(int parityIndex);
    // The position of a parity letter; any other letter is no parity.
    static int parityIndexOf(char letter);
    // The position of a baud rate in the list; -1 for any other rate.
    static int baudIndexOf(int baudRate);

    // An index outside its list chooses none (-1), as a list does.
    void choosePort(const QString &portName);
    void chooseAddressIndex(int index);
    void chooseBaudIndex(int index);
    void chooseParityIndex(int index);
    // An IrDA adapter runs at 9600 baud only: ticking it chooses 9600;
    // unticking leaves the baud rate as it is.
    void chooseIrda(bool irda);
    // The curtain now answers at these settings (a serial settings write);
    // no baud index leaves the baud rate as it is.
    void chooseSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex);
    void setSearching(bool searching);

private:
    static int inList(int index, int count) { return index >= 0 && index < count ? index : -1; }
    void tell(int parts);

    ComSetFile m_comSet;
    std::vector<Listener *> m_listeners;
    QString m_portName;
    int m_addressIndex = ComSetFile::Selection{}.addressIndex;
    int m_baudIndex = ComSetFile::Selection{}.baudIndex;
    int m_parityIndex = ComSetFile::Selection{}.parityIndex;
    bool m_irda = false;
    bool m_searching = false;
};
