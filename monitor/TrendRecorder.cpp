#include "monitor/TrendRecorder.h"

#include "files/FileOpener.h"
#include "monitor/Csv.h"
#include "monitor/TrendTexts.h"
#include "pages/measurement/MeasurementFields.h"
#include "toolkit/Translation.h"

#include <QDateTime>

#include <cerrno>

namespace monitor {

namespace {

// Lines are written together at each flush, or sooner once they fill this.
constexpr qsizetype kWriteAtBytes = 64 * 1024;

} // namespace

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
    if (!m_file || !m_failure.ok())
        return;
    appendCsvLine(m_csv, wallMs, texts);
    m_lineEnds.push_back(m_csv.bytes().size());
    if (m_csv.bytes().size() >= kWriteAtBytes)
        writeLines();
}

// The lines gathered since the last write, in one write. After a short
// write (a full disk) the file is cut back to the end of the last whole
// line that reached it, and the recording stops.
bool TrendRecorder::writeLines()
{
    if (m_lineEnds.empty() || !m_failure.ok())
        return m_failure.ok();
    const QByteArray &bytes = m_csv.bytes();
    errno = 0;
    const qint64 written = m_file->write(bytes);
    qsizetype kept = bytes.size();
    std::int64_t lines = std::int64_t(m_lineEnds.size());
    if (written != bytes.size()) {
        m_failure = FileWriteResult::failure(m_path, *m_file, errno);
        kept = 0;
        lines = 0;
        for (const qsizetype end : m_lineEnds) {
            if (end > written)
                break;
            kept = end;
            ++lines;
        }
        m_file->resize(m_bytes + kept);
    }
    m_bytes += kept;
    m_lines += lines;
    m_csv.clear();
    m_lineEnds.clear();
    return m_failure.ok();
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
    m_csv.clear();
    m_lineEnds.clear();
    m_failure = FileWriteResult::success(path);
    if (!write(csv::kUtf8Bom + csvHeader(fields).toUtf8()))
        return stopRecording();
    return flush();
}

// The header goes into the file whole or not at all.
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
    writeLines();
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
    // A failed flush has already closed the file, so its failure is still returned here.
    if (!m_file)
        return m_failure;
    const FileWriteResult result = flush();
    m_file.reset();
    return result;
}

} // namespace monitor
