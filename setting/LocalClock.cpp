/*
 * Caches the zone's offset with the span of UTC milliseconds it holds for; now() calls lookUp()
 * when the time falls outside.
 */
#include "setting/LocalClock.h"

#include <QTimeZone>

#include <algorithm>

namespace {

constexpr std::int64_t kLookUpEveryMs = 60'000;

} // namespace

QDateTime LocalClock::now()
{
    const std::int64_t utc = QDateTime::currentMSecsSinceEpoch();
    // Both bounds start at 0, so the first call looks up, as does a clock set back.
    if (utc < m_validFrom || utc >= m_validUntil)
        lookUp(utc);
    return QDateTime::fromMSecsSinceEpoch(utc, Qt::OffsetFromUTC, m_offsetSeconds);
}

void LocalClock::lookUp(std::int64_t utcMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs);
    m_offsetSeconds = local.offsetFromUtc();
    m_validFrom = utcMs;
    m_validUntil = utcMs + kLookUpEveryMs;
    const QTimeZone::OffsetData change = QTimeZone::systemTimeZone().nextTransition(local);
    // The lower limit utcMs + 1 keeps the span from being empty.
    if (change.atUtc.isValid())
        m_validUntil = std::clamp<std::int64_t>(change.atUtc.toMSecsSinceEpoch(), utcMs + 1, m_validUntil);
}

QDateTime LocalClock::shared()
{
    static LocalClock clock;
    return clock.now();
}
