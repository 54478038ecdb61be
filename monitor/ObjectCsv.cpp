/*
 * Formats found objects as CSV: eleven fixed columns, then one for each measurement code. header()
 * and line() build their fields separately but in the same order, so a column added to one needs
 * its partner at the same place in the other. text() adds no separators and relies on csv::line()
 * to end each line.
 */
#include "monitor/ObjectCsv.h"

#include "monitor/Csv.h"

#include <QDateTime>
#include <QStringList>

namespace monitor {

namespace {

QString timeText(std::int64_t ms)
{
    // Local time of the machine that writes the file; the text names no zone.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString cutText(const FoundObject &o)
{
    if (o.cutAtStart && o.cutAtEnd)
        return QStringLiteral("start end");
    if (o.cutAtStart)
        return QStringLiteral("start");
    // An object seen whole leaves the field empty.
    return o.cutAtEnd ? QStringLiteral("end") : QString();
}

} // namespace

QString ObjectCsv::header()
{
    QStringList fields{QStringLiteral("object"),      QStringLiteral("start"),      QStringLiteral("end"),
                       QStringLiteral("duration_ms"), QStringLiteral("samples"),    QStringLiteral("first_beam"),
                       QStringLiteral("last_beam"),   QStringLiteral("min_extent"), QStringLiteral("max_extent"),
                       QStringLiteral("mean_extent"), QStringLiteral("cut")};
    // A code without a name still gets an empty heading, so the columns after it stay above their
    // values.
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        fields << MeasurementNames::name(code).value_or(QString());
    return csv::line(fields);
}

QString ObjectCsv::line(int number, const FoundObject &o)
{
    QStringList fields{QString::number(number),
                       timeText(o.startMs),
                       timeText(o.endMs),
                       QString::number(o.durationMs()),
                       QString::number(o.samples),
                       QString::number(o.firstBeam),
                       QString::number(o.lastBeam),
                       QString::number(o.minExtent),
                       QString::number(o.maxExtent),
                       QString::number(o.meanExtent, 'f', 2),
                       cutText(o)};
    // These are the values of one moment, the widest sample, not means over the object.
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        fields << o.widest.valueText(code);
    return csv::line(fields);
}

QString ObjectCsv::text(const std::vector<FoundObject> &objects)
{
    QString out = header();
    // Objects are numbered by their place in the list: index 0 is object 1.
    for (std::size_t i = 0; i < objects.size(); ++i)
        out += line(int(i) + 1, objects[i]);
    return out;
}

} // namespace monitor
