#include "monitor/TrendRecorder.h"

#include "files/FileOpener.h"
#include "monitor/Csv.h"
#include "monitor/TrendTexts.h"
#include "pages/measurement/MeasurementFields.h"
#include "toolkit/Translation.h"

#include <QDateTime>

#include <cerrno>

namespace monitor {

TrendRecorder::TrendRecorder(int capacity)
    : m_buffer(capacity)
{
}

TrendRecorder::~TrendRecorder() { stopRecording(); }

QString TrendRecorder::csvHeader(const MeasurementFields &fields)
{
    QStringList names{tk::tr(TrendTexts::kTimeColumn)};
    for (int c = 0; c < TrendChannels::kCount; ++c)
        names << QString::fromUtf8(TrendTexts::kColumnWithUnit)
                     .arg(TrendChannels::name(c, fields), TrendChannels::unit(c));
    return csv::line(names);
}

void TrendRecorder::appendCsvLine(csv::Writer &csv, std::int64_t wallMs, const TrendChannels::Texts &texts)
{
    csv.dateTime(wallMs);
    for (const QString &text : texts)
        csv.field(text);
    csv.endRow();
}

QString TrendRecorder::csvLine(std::int64_t wallMs, const TrendChannels::Texts &texts)
{
    csv::Writer csv;
    appendCsvLine(csv, wallMs, texts);
    return QString::fromUtf8(csv.bytes());
}

void TrendRecorder::addSample(std::int64_t wallMs, const MeasurementFields &fields)
{
    const TrendChannels::Texts texts = TrendChannels::textsOf(fields);
    TrendBuffer::Values values;
    for (int c = 0; c < TrendChannels::kCount; ++c)
        values[c] = TrendBuffer::parse(texts[c]);
    m_buffer.append(wallMs, values);
    if (!m_file)
        return;
    appendCsvLine(m_csv, wallMs, texts);
    if (write(m_csv.bytes()))
        ++m_lines;
    m_csv.clear();
}

FileWriteResult TrendRecorder::startRecording(const QString &path, const MeasurementFields &fields)
{
    stopRecording();
    auto file = FileOpener::current().appendFile(path);
    errno = 0;
    // Unbuffered: a line reaches the file in the call that writes it, so a
    // full disk shows at that line and the file can be cut back to the last
    // whole one.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileWriteResult::failure(path, *file, errno);
    m_file = std::move(file);
    m_path = path;
    m_lines = 0;
    m_bytes = 0;
    m_failure = FileWriteResult::success(path);
    if (!write(csv::kUtf8Bom + csvHeader(fields).toUtf8()))
        return stopRecording();
    return flush();
}

// A line goes into the file whole or not at all: after a short write (a
// full disk) the file is cut back to the end of the last whole line and the
// recording stops.
bool TrendRecorder::write(const QByteArray &bytes)
{
    if (!m_failure.ok())
        return false;
    errno = 0;
    if (m_file->write(bytes) != bytes.size()) {
        m_failure = FileWriteResult::failure(m_path, *m_file, errno);
        m_file->resize(m_bytes);
        return false;
    }
    m_bytes += bytes.size();
    return true;
}

FileWriteResult TrendRecorder::flush()
{
    if (!m_file)
        return m_failure;
    errno = 0;
    if (!m_file->flush() && m_failure.ok())
        m_failure = FileWriteResult::failure(m_path, *m_file, errno);
    if (!m_failure.ok()) {
        const FileWriteResult failure = m_failure;
        m_file.reset();
        return failure;
    }
    return m_failure;
}

FileWriteResult TrendRecorder::stopRecording()
{
    if (!m_file)
        return m_failure;
    const FileWriteResult result = flush();
    m_file.reset();
    return result;
}

} // namespace monitor
