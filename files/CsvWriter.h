#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

// CSV rows as spreadsheets read them (RFC 4180), made as UTF-8 straight into
// one buffer that the caller writes out a slice of rows at a time: fields
// separated by commas, lines ending in CR LF, a field in double quotes when
// it holds a comma, a quote, a line break or blanks at either end, its
// quotes doubled.
namespace csv {

// Whether `text` must stand in quotes.
bool needsQuotes(QStringView text);

class Writer {
public:
    Writer();

    void field(QStringView text);
    void field(const QString &text) { field(QStringView(text)); }
    void number(std::int64_t value);
    // The moment as local time, "yyyy-MM-dd HH:mm:ss.zzz".
    void dateTime(std::int64_t wallMs);
    // The buffer, after the separator, for a field whose bytes the caller
    // writes itself and which needs no quotes (digits, hex, ASCII words).
    QByteArray &rawField();
    void endRow();

    const QByteArray &bytes() const { return m_bytes; }
    // Empties the buffer and keeps its room for the next slice.
    void clear() { m_bytes.resize(0); }

private:
    void separate();
    void appendUtf8(QStringView text);

    QByteArray m_bytes;
    bool m_rowStarted = false;
    // Rows a few milliseconds apart share their second: its text is made
    // once.
    std::int64_t m_second = 0;
    QByteArray m_secondText;
};

} // namespace csv
