#include "engine/TickPacer.h"

#include "link/Tick.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace engine {

TickPacer::TickPacer(std::function<void()> tick, std::function<int()> countingTicksAhead)
    : m_tick(std::move(tick))
    , m_countingTicksAhead(std::move(countingTicksAhead))
    , m_intervalUs(std::int64_t(kTickIntervalMs) * 1000)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { timerFired(); });
}

std::int64_t TickPacer::now() const
{
    if (m_clock)
        return m_clock();
    static const QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return monotonic.nsecsElapsed() / 1000;
}

void TickPacer::start()
{
    if (m_active)
        return;
    m_active = true;
    m_passed = 0;
    m_lastTickUs = now();
    armAt(m_lastTickUs + m_intervalUs);
}

// Ticks let pass while nothing is due need not run: nothing needs ticks now.
void TickPacer::stop()
{

    m_active = false;
    m_passed = 0;
    m_timer.stop();
}

void TickPacer::runOne()
{
    ++m_running;
    ++m_ticksRun;
    m_tick();
    --m_running;
}

void TickPacer::catchUp()
{
    if (m_running || m_passed == 0)
        return;
    const std::int64_t due = std::min<std::int64_t>(m_passed, (now() - m_lastTickUs) / m_intervalUs);
    for (std::int64_t i = 0; i < due; ++i) {
        --m_passed;
        m_lastTickUs += m_intervalUs;
        runOne();
    }
}

// A plan that moves later leaves the timer as it is: waking early only
// catches up and sleeps on (timerFired), cheaper than a timer restarted on
// every chunk of a reply.
void TickPacer::replan()
{
    if (!m_active || m_running)
        return;
    m_passed = m_skipping ? std::clamp(m_countingTicksAhead(), 0, kMostTicksLetPass) : 0;
    const std::int64_t wakeAt = m_lastTickUs + (m_passed + 1) * m_intervalUs;
    if (!m_timer.isActive() || wakeAt < m_wakeAtUs)
        armAt(wakeAt);
}

void TickPacer::timerFired()
{
    if (!m_active)
        return;
    ++m_wakeUps;
    catchUp();
    if (now() < m_lastTickUs + (m_passed + 1) * m_intervalUs) {
        armAt(m_lastTickUs + (m_passed + 1) * m_intervalUs); // woken before the tick that is due
        return;
    }
    while (m_passed > 0 && m_active) {
        --m_passed;
        runOne();
    }
    if (!m_active)
        return;
    m_lastTickUs = now();
    // Should this tick open a box, the ticks under it come every interval.
    armAt(m_lastTickUs + m_intervalUs);
    runOne();
    replan();
}

void TickPacer::armAt(std::int64_t atUs)
{
    m_wakeAtUs = atUs;
    if (m_clock)
        return; // a test's clock: the test fires the timer at its moment
    // Never early: a tick runs at its moment or just after it.
    const std::int64_t waitUs = std::max<std::int64_t>(0, atUs - now());
    m_timer.start(int((waitUs + 999) / 1000));
}

} // namespace engine
