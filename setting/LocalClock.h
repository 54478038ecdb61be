#pragma once

#include <QDateTime>

#include <cstdint>

// The local time, for a caller that asks many times a second (the daily log
// stamps every frame). QDateTime::currentDateTime() has the system look up
// its time zone at every call (a stat of /etc/localtime on Linux); this
// clock looks up the offset from UTC once a minute and at the zone's next
// change (summer time), and between them adds it to the UTC clock.
class LocalClock {
public:
    QDateTime now();

    // The clock of the program's daily log.
    static QDateTime shared();

private:
    void lookUp(std::int64_t utcMs);

    int m_offsetSeconds = 0;
    std::int64_t m_validFrom = 0;
    std::int64_t m_validUntil = 0; // the offset is looked up again from here on
};
