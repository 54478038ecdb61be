/*
 * Passes samples to the object finder and writes each object it completes as a numbered CSV line.
 * m_on is set only once the output is ready; without it, samples are ignored.
 */
#include "cli/ObjectLines.h"

#include "cli/CliOptions.h"
#include "monitor/Csv.h"
#include "monitor/ObjectCsv.h"

#include <QTextStream>

ObjectLines::ObjectLines(const CliOptions &o)
    : m_finder(monitor::ObjectRule{o.objectMinBeams, o.objectGapSamples, o.objectGapMs})
{
    if (o.objectsPath.isEmpty())
        return;
    if (o.objectsPath != QLatin1String("-")) {
        m_file.setFileName(o.objectsPath);
        // When the file can't be opened, m_on stays false and the samples go by without objects.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream(stderr) << "kestra-cli: cannot write " << o.objectsPath << Qt::endl;
            return;
        }
        m_file.write(csv::kUtf8Bom);
    }
    m_on = true;
    write(monitor::ObjectCsv::header());
}

ObjectLines::~ObjectLines() { ended(); }

void ObjectLines::take(const SharedState &st, const QDateTime &at)
{
    if (m_on)
        tell(m_finder.take(monitor::BeamSample::of(st, at.toMSecsSinceEpoch())));
}

// Clearing m_on lets this run twice, by hand and from the destructor, without telling the last
// object again.
void ObjectLines::ended()
{
    if (m_on)
        tell(m_finder.finish());
    m_on = false;
}

void ObjectLines::tell(const std::optional<monitor::FoundObject> &object)
{
    // The number rises only with an object told, so lines count from 1 without gaps.
    if (object)
        write(monitor::ObjectCsv::line(++m_told, *object));
}

// A line at a time, so that whoever reads the file sees each object as it ends.
void ObjectLines::write(const QString &line)
{
    if (m_file.isOpen()) {
        m_file.write(line.toUtf8());
        m_file.flush();
    } else {
        QTextStream(stdout) << line << Qt::flush;
    }
}
