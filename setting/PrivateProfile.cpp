#include "setting/PrivateProfile.h"

#include "files/WholeFile.h"
#include "setting/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace {

const QByteArray kCrLf("\r\n");

// Names compare without regard to case or to blanks around them, so
// "12288 " asks for the key written "12288 =".
bool sameName(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// A value written in matching quotes reads without them.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

PrivateProfile::PrivateProfile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = Status::Unreadable;
        return;
    }
    // The size is asked first, and at most one byte more than the limit is
    // ever read (a device may not know its size).
    if (file.size() > kMaxFileBytes) {
        m_status = Status::TooLarge;
        return;
    }
    const QByteArray data = file.read(kMaxFileBytes + 1);
    if (data.size() > kMaxFileBytes) {
        m_status = Status::TooLarge;
        return;
    }
    if (file.error() != QFileDevice::NoError) {
        m_status = Status::Unreadable;
        return;
    }
    m_status = Status::Read;
    m_readBytes = data;
    m_lines = splitLines(data);
}

QString PrivateProfile::statusText() const
{
    switch (m_status) {
    case Status::Read:
    case Status::Missing: return QString();
    case Status::Unreadable: return QStringLiteral("文件无法读取");
    case Status::TooLarge: return QStringLiteral("文件过大（超过 %1 KiB），不是设置文件").arg(kMaxFileBytes / 1024);
    }
    return QString();
}

// Lines split at LF, each keeping the line end it had. GBK never uses the
// byte 0x0A inside a character, so splitting the bytes is safe; '[', ']' and
// '=' can be the second byte of a character, so names are only looked for in
// the decoded text.
QList<PrivateProfile::Line> PrivateProfile::splitLines(const QByteArray &data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype lf = data.indexOf('\n', start);
        if (lf < 0) {
            lines.append(makeLine(data.mid(start), QByteArray()));
            break;
        }
        const bool cr = lf > start && data.at(lf - 1) == '\r';
        const qsizetype textEnd = cr ? lf - 1 : lf;
        lines.append(makeLine(data.mid(start, textEnd - start), cr ? kCrLf : QByteArray("\n")));
        start = lf + 1;
    }
    return lines;
}

PrivateProfile::Line PrivateProfile::makeLine(const QByteArray &bytes, const QByteArray &end)
{
    return {bytes, end, fromGbk(bytes).trimmed()};
}

bool PrivateProfile::sectionName(const Line &line, QString *name)
{
    const QString &text = line.text;
    if (!text.startsWith(u'['))
        return false;
    const qsizetype close = text.lastIndexOf(u']');
    *name = text.mid(1, close > 0 ? close - 1 : -1).trimmed();
    return true;
}

bool PrivateProfile::keyAndValue(const Line &line, QString *key, QString *value)
{
    const QString &text = line.text;
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'['))
        return false;
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = text.left(eq).trimmed();
    *value = unquoted(text.mid(eq + 1).trimmed());
    return !key->isEmpty();
}

int PrivateProfile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (sectionName(m_lines[i], &name) && sameName(name, section))
            return i;
    }
    return -1;
}

int PrivateProfile::sectionEnd(int header) const
{
    QString name;
    int i = header + 1;
    while (i < m_lines.size() && !sectionName(m_lines[i], &name))
        ++i;
    return i;
}

int PrivateProfile::findKey(int header, const QString &key) const
{
    QString name, value;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (keyAndValue(m_lines[i], &name, &value) && sameName(name, key))
            return i;
    }
    return -1;
}

QString PrivateProfile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int header = findSection(section);
    const int line = header < 0 ? -1 : findKey(header, key);
    if (line < 0)
        return defaultValue;
    QString name, value;
    keyAndValue(m_lines[line], &name, &value);
    return value;
}

int PrivateProfile::readInt(const QString &section, const QString &key, int defaultValue) const
{
    const int header = findSection(section);
    if (header < 0 || findKey(header, key) < 0)
        return defaultValue;
    return leadingInt(readString(section, key));
}

int PrivateProfile::leadingInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = qMin(value * 10 + (text[i].unicode() - u'0'), (long long)INT_MAX + 1);
    value = negative ? -value : value;
    return int(qBound((long long)INT_MIN, value, (long long)INT_MAX));
}

// A new line ends as the file's lines end (CR LF in a new file), so that
// a file written by hand with LF keeps one style.
QByteArray PrivateProfile::lineEnd() const
{
    for (const Line &line : m_lines)
        if (!line.end.isEmpty())
            return line.end;
    return kCrLf;
}

void PrivateProfile::insertLine(int position, const QString &text)
{
    const QByteArray end = lineEnd();
    // A last line without a line end gets one; one that ends in a CR keeps
    // that CR as its own (closed with CR LF), so its bytes read as before.
    if (position > 0 && m_lines[position - 1].end.isEmpty())
        m_lines[position - 1].end = m_lines[position - 1].bytes.endsWith('\r') ? kCrLf : end;
    m_lines.insert(position, makeLine(toGbk(text), end));
}

void PrivateProfile::writeString(const QString &section, const QString &key, const QString &value)
{
    const int header = findSection(section);
    if (header < 0) {
        insertLine(int(m_lines.size()), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(int(m_lines.size()), key + QLatin1Char('=') + value);
        return;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        // The key keeps its spelling and its blanks as they stand in the file.
        const QString raw = fromGbk(m_lines[line].bytes);
        const QString keyPart = raw.left(raw.indexOf(u'=') + 1);
        m_lines[line] = makeLine(toGbk(keyPart + value), m_lines[line].end);
        return;
    }
    // After the section's last line that is not blank.
    int position = sectionEnd(header);
    while (position > header + 1 && m_lines[position - 1].text.isEmpty())
        --position;
    insertLine(position, key + QLatin1Char('=') + value);
}

QByteArray PrivateProfile::bytes() const
{
    QByteArray data;
    for (const Line &line : m_lines)
        data += line.bytes + line.end;
    return data;
}

FileWriteResult PrivateProfile::save() const
{
    if (m_status == Status::Unreadable || m_status == Status::TooLarge)
        return FileWriteResult::failure(m_path, FileWriteResult::Cause::NotRewritten, statusText());
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return saveWholeFile(m_path, bytes());
}
