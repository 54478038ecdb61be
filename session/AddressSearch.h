#pragma once

class CurtainSession;
struct SharedState;

// The auto-address search: a probe to each address from 1 to 247 at the
// baud rate chosen, then at the next rate, until a curtain answers. It
// moves the front end's choice of address and baud rate as it goes, so that
// each probe goes where the choice points and the choice is the curtain's
// once it has answered.
class AddressSearch {
public:
    // The address and baud rate the front end has chosen, as positions in
    // its lists (address 1 is index 0; baud 0..2 are 9600, 19200, 38400).
    class Choice {
    public:
        virtual int baudIndex() const = 0;
        virtual void chooseBaudIndex(int index) = 0;
        virtual int addressIndex() const = 0;
        // -1: none, between two baud rates.
        virtual void chooseAddressIndex(int index) = 0;
        // The controls a search leaves alone are locked while it runs.
        virtual void showSearching(bool searching) = 0;
        // The baud rate of the chosen index.
        int baudRate() const;

    protected:
        ~Choice() = default;
    };

    AddressSearch(CurtainSession &session, Choice &choice);

    // The search button: starts the search, or stops the one running; the
    // refusals while connected or without a port.
    void OnButton();

    // Every tick while the search runs, and when a probe is answered.
    void Step();
    void Found();
    // At the fast pace: an answer from `address` came after its probe's
    // window had closed.
    void HeardLate(int address);

    static constexpr int kBaudSwitchTicks = 100; // countdown after a baud switch
    static constexpr int kReopenBelow = 50;      // reopen once the countdown is below

private:
    void start();
    // Ends the search without a word in the log (each caller logs its reason).
    void end();
    void switchBaudRate();
    void sendProbe();
    void confirmAddress(int address);
    void log(const QString &text);
    void refuse(const QString &text, const QString &caption);

    CurtainSession &m_session;
    SharedState &m_st;
    Choice &m_choice;
    bool m_probeConfirming = false; // the probe out asks an answering address again
    int m_lateAnswer = 0;           // an address heard after its probe's window, to ask again
};
