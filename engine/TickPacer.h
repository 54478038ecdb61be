#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

namespace engine {

// Drives the tick from one timer without the wake-ups that cannot find
// work. After each tick it asks how many of the coming ticks can do nothing
// but count (a reply awaited, a reply falling quiet, the time-out's count)
// and sleeps past them; when it wakes it runs them back to back, then the
// tick that is due. Whatever reaches the engine in between (a received
// chunk, a user's action, an error of the port) first has the ticks whose
// moment has passed run (catchUp), so it finds every count as a tick every
// tick would have left it; then the plan is made again (replan). Every tick
// runs whole and in order: only the moment it runs at moves, and only for
// ticks that cannot do anything but count.
//
// While a tick runs (a box it opened runs an event loop of its own) the
// timer wakes every tick, as it always did.
class TickPacer {
public:
    using Clock = std::function<std::int64_t()>; // µs, monotonic

    // `tick` runs one tick; `countingTicksAhead` says how many of the coming
    // ticks can only count.
    TickPacer(std::function<void()> tick, std::function<int()> countingTicksAhead);

    TickPacer(const TickPacer &) = delete;
    TickPacer &operator=(const TickPacer &) = delete;

    void setIntervalMs(int ms) { m_intervalUs = std::int64_t(ms) * 1000; }
    int intervalMs() const { return int(m_intervalUs / 1000); }
    // Off, a tick every tick (whoever watches each tick, as the line check
    // does, needs them on time).
    void setSkipping(bool skipping) { m_skipping = skipping; }

    // The first tick follows an interval from now.
    void start();
    void stop();
    bool isActive() const { return m_active; }

    // Runs the ticks let pass whose moment has come.
    void catchUp();
    // The next wake-up, from the state now.
    void replan();

    // What the timer runs: the ticks let pass, then the one that is due.
    void timerFired();

    // For tests: the clock (a monotonic one unless set; with one set, the
    // test calls timerFired() at the moment), the moment the timer is due
    // on it, and the count of ticks run and of wake-ups.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    std::int64_t wakeAtUs() const { return m_wakeAtUs; }
    std::int64_t ticksRun() const { return m_ticksRun; }
    std::int64_t wakeUps() const { return m_wakeUps; }

private:
    // The longest sleep, whatever the engine says.
    static constexpr int kMostTicksLetPass = 1000;

    std::int64_t now() const;
    void runOne();
    void armAt(std::int64_t atUs);

    std::function<void()> m_tick;
    std::function<int()> m_countingTicksAhead;
    Clock m_clock;
    QTimer m_timer;
    std::int64_t m_intervalUs;
    bool m_active = false;
    bool m_skipping = true;
    int m_running = 0;             // ticks running now (a box's event loop nests them)
    int m_passed = 0;              // ticks let pass and not yet run
    std::int64_t m_lastTickUs = 0; // the moment of the last tick run or accounted for
    std::int64_t m_wakeAtUs = 0;
    std::int64_t m_ticksRun = 0;
    std::int64_t m_wakeUps = 0;
};

} // namespace engine
