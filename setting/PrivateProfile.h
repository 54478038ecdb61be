#pragma once

#include "files/FileWriteResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An INI file read and written by the private-profile rules that the
// program's settings files (ComSet.ini, Parameter.ini) have always followed,
// so that the files move between installations unchanged:
//
// - A line "[name]" opens a section; "key=value" lines below it belong to it.
//   Lines before the first section, lines without '=' and lines starting with
//   ';' carry no key.
// - Section and key names compare without regard to case; blanks around
//   names and values are ignored; a value in matching quotes loses them.
//   When a name occurs twice, the first one counts.
// - Writing a key replaces that key's line only, and every other line of the
//   file stays as it was, byte for byte. A new key goes after the last key of
//   its section, a new section at the end of the file; new lines end in CR LF.
// - The text is GBK.
//
// The file is read once, when the object is made; writeString() changes the
// copy in memory and save() puts it on disk. A file larger than any settings
// file (kMaxFileBytes) is not read at all, and neither is it replaced.
class PrivateProfile {
public:
    // The largest settings file read: far above any the program writes
    // (Parameter.ini is about 1 KiB), far below what would hold the program
    // up while it reads one.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    enum class Status {
        Read,       // read (possibly empty)
        Missing,    // no such file: its keys read as missing, save() makes it
        Unreadable, // there, but could not be opened or read
        TooLarge,   // larger than kMaxFileBytes; not read
    };

    explicit PrivateProfile(QString path);

    const QString &path() const { return m_path; }
    // False when there was no file to read (or it could not be read).
    bool exists() const { return m_status == Status::Read; }
    Status status() const { return m_status; }
    // Why a file that is there was not read, as the user reads it; empty
    // when it was read or is missing.
    QString statusText() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // The value's leading decimal number, read the way atoi reads it: "65 "
    // gives 65, "12x" 12, "x" 0. The default only when the key is missing.
    int readInt(const QString &section, const QString &key, int defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);

    // Writes the file, making its folder first when it is missing. A file
    // that was there but was not read (too large, unreadable) is never
    // replaced: the result says why. All or nothing: the text goes to a temporary file beside it, which replaces
    // the file only once every byte has reached the disk; on any failure the
    // old file stays as it was, byte for byte, and the result says why.
    FileWriteResult save() const;
    // The file was read and the writes since leave it byte for byte as it
    // is on disk: a save would change nothing.
    bool unchanged() const { return m_status == Status::Read && bytes() == m_readBytes; }

    // Converts text to a number as atoi does: leading blanks, an optional
    // sign, then digits up to the first other character; 0 when none.
    static int leadingInt(const QString &text);

private:
    struct Line {
        QByteArray bytes; // without its line end
        QByteArray end;   // "\r\n", "\n" or nothing (the file's last line)
        QString text;     // the bytes decoded, trimmed
    };

    QByteArray bytes() const;
    static Line makeLine(const QByteArray &bytes, const QByteArray &end);
    static QList<Line> splitLines(const QByteArray &data);
    static bool sectionName(const Line &line, QString *name);
    static bool keyAndValue(const Line &line, QString *key, QString *value);

    int findSection(const QString &section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString &key) const;
    QByteArray lineEnd() const;
    void insertLine(int position, const QString &text);

    QString m_path;
    Status m_status = Status::Missing;
    QList<Line> m_lines;
    QByteArray m_readBytes; // the file as read
};
