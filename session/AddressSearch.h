#pragma once

#include <cstdint>

class CurtainSession;
class LineChoice;
class QString;
struct SharedState;

// The auto-address search: a probe to each address from 1 to 247 at the
// baud rate chosen, then at the next rate, until a curtain answers. It
// moves the line choice's address and baud rate as it goes, so that each
// probe goes where the choice points (and every front end shows it) and the
// choice is the curtain's once it has answered.
//
// A noisy line loses or damages frames. An address that answered with
// damaged bytes, or whose answer was not confirmed, is asked again at once:
// something is there. An address that stays silent is asked again only when
// the search comes round to it again; a search that gives up by itself
// (kestra-cli's) first goes round often enough for that (passesToGiveUp).
class AddressSearch {
public:
    AddressSearch(CurtainSession &session, LineChoice &line);

    // The search button: starts the search, or stops the one running; the
    // refusals while connected or without a port.
    void onButton();
    // The button pressed to go on after a curtain found at `address`: the
    // next probe goes to the address after it, at the rate chosen, and the
    // passes done so far still count (kestra-cli find --all).
    void resumeAfter(int address);

    // The engine's three events of a running search: every tick, a probe
    // answered, and (at the fast pace) an answer from `address` that came
    // after its probe's window had closed.
    void autoAddressStep();
    void autoAddressFound();
    void autoAddressHeardLate(int address);

    // The last search ended with a curtain's answer: the line choice is the
    // curtain's address and baud rate.
    bool found() const { return m_found; }
    // The walks through addresses 1..247 finished since the button started
    // the search (each ends with the switch to the next rate).
    int passesDone() const { return m_passesDone; }
    // How many walks a search that gives up makes first: every rate once,
    // at the fast pace three times over, so that an address whose answer a
    // noisy line lost is asked twice more. Behind a network serial server
    // the rate is the server's: its three walks ask every address three
    // times. A gateway answers for every unit id itself, after its own
    // retries on its line: one walk.
    int passesToGiveUp() const;

    static constexpr int kBaudSwitchTicks = 100;   // countdown after a baud switch
    static constexpr int kReopenBelow = 50;        // reopen once the countdown is below
    static constexpr int kFastBaudSwitchTicks = 2; // the same at the fast pace, reopened below it
    // An address that answered damaged, or whose answer is being confirmed,
    // is asked this many times more before the search gives up on it.
    static constexpr int kAsksAgain = 4;

private:
    // The request out, and how the asks at its address went so far.
    struct Ask {
        int address = 0;
        bool confirming = false;       // asks again an address that answered
        int count = 0;                 // asks of this kind at this address
        bool damaged = false;          // bytes came back that were no answer
        bool awaited = false;          // its outcome is not judged yet
        std::int64_t framesBefore = 0; // frames received before it went out
    };

    void start();
    // Ends the search without a word in the log (each caller logs its reason).
    void end();
    void switchBaudRate();
    int reopenBelow() const;
    // Sends the probe, or the confirmation, to `address`.
    void ask(int address, bool confirming);
    // True when the ask just over is sent again.
    bool askAgain();
    bool damagedAnswerSeen() const;
    void log(const QString &text);
    void refuse(const QString &text, const QString &caption);

    CurtainSession &m_session;
    SharedState &m_st;
    LineChoice &m_line;
    Ask m_ask;
    int m_lateAnswer = 0; // an address heard after its probe's window, to ask again
    int m_lastChased = 0; // the last such address asked again in this walk
    int m_passesDone = 0;
    bool m_found = false;
};
