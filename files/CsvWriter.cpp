/*
 * Builds CSV rows by appending to one growing byte buffer. Each field method first calls
 * separate(), which puts the comma before a field rather than after it, and endRow() resets its
 * flag, so a row is a run of field calls closed by endRow(). Text is quoted where needed and
 * encoded as UTF-8; numbers and times are appended directly.
 */
#include "files/CsvWriter.h"

#include <QDateTime>

#include <charconv>
#include <limits>

namespace csv {

namespace {

bool isSpecial(char16_t c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; }

// The second a moment falls in, counted down for moments before 1970.
std::int64_t secondOf(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

} // namespace

bool needsQuotes(QStringView text)
{
    // Must come first: front() and back() need at least one character.
    if (text.isEmpty())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (const QChar c : text)
        if (isSpecial(c.unicode()))
            return true;
    return false;
}

// The starting second matches no real moment, so the first dateTime() call makes its text.
Writer::Writer()
    : m_second(std::numeric_limits<std::int64_t>::min())
{
}

void Writer::separate()
{
    if (m_rowStarted)
        m_bytes += ',';
    m_rowStarted = true;
}

// UTF-8 as QString::toUtf8() makes it, half a surrogate pair as '?'.
void Writer::appendUtf8(QStringView text)
{
    const qsizetype at = m_bytes.size();
    // Three bytes per UTF-16 unit is the most needed, as a surrogate pair takes four for two
    // units; the excess is cut off below.
    m_bytes.resize(at + text.size() * 3);
    auto *out = reinterpret_cast<unsigned char *>(m_bytes.data() + at);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = text[i].unicode();
        if (c < 0x80) {
            *out++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | c >> 6);
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            // The pair is consumed together by ++i: D83D DE00 gives U+1F600, written F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            *out++ = static_cast<unsigned char>(0xF0 | u >> 18);
            *out++ = static_cast<unsigned char>(0x80 | (u >> 12 & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u >> 6 & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *out++ = '?';
        } else {
            *out++ = static_cast<unsigned char>(0xE0 | c >> 12);
            *out++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    m_bytes.truncate(reinterpret_cast<char *>(out) - m_bytes.constData());
}

void Writer::field(QStringView text)
{
    separate();
    if (!needsQuotes(text)) {
        appendUtf8(text);
        return;
    }
    m_bytes += '"';
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'"')
            continue;
        // The slice includes the quote and a second one follows, so a"b becomes "a""b".
        appendUtf8(text.sliced(from, i + 1 - from));
        m_bytes += '"';
        from = i + 1;
    }
    appendUtf8(text.sliced(from));
    m_bytes += '"';
}

void Writer::number(std::int64_t value)
{
    separate();
    // Room for the longest value, 20 characters with its sign; to_chars adds no terminator, hence
    // the explicit length.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    m_bytes.append(text, result.ptr - text);
}

void Writer::dateTime(std::int64_t wallMs)
{
    separate();
    const std::int64_t second = secondOf(wallMs);
    if (second != m_second) {
        m_second = second;
        m_secondText =
            QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    }
    // Stays within 0 to 999 before 1970 too: -1 ms falls in second -1, leaving 999.
    const int ms = int(wallMs - second * 1000);
    m_bytes += m_secondText;
    const char text[4] = {'.', char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
    m_bytes.append(text, 4);
}

// Counts as a field even if the caller appends nothing.
QByteArray &Writer::rawField()
{
    separate();
    return m_bytes;
}

void Writer::endRow()
{
    m_bytes += "\r\n";
    m_rowStarted = false;
}

} // namespace csv
