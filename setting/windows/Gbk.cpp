#include "setting/Gbk.h"

#include <windows.h>

// Windows' code page 936 is GBK. The conversions are asked to refuse what
// they would otherwise guess at (a "best fit" letter for one GBK lacks, a
// default character for bad bytes), and those rare texts are then converted
// a character at a time, so that the bytes and the text come out as the
// Linux build makes them.
namespace {

constexpr UINT kGbkCodePage = 936;
constexpr QChar kBadBytes = QChar::ReplacementCharacter;

// The one byte the GBK of Linux (ICU's, the Windows 2000 table) reads as a
// character of the private-use area, and code page 936 holds to be no GBK.
constexpr uchar kLoneFF = 0xFF;
constexpr QChar kLoneFFText = QChar(0xF8F5);

const wchar_t *wide(const QChar *text) { return reinterpret_cast<const wchar_t *>(text); }

// The GBK bytes of `count` UTF-16 units; false when one of them has none.
bool encode(const QChar *text, int count, QByteArray *bytes)
{
    BOOL defaultUsed = FALSE;
    const int size =
        WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide(text), count, nullptr, 0, nullptr, &defaultUsed);
    if (size <= 0 || defaultUsed)
        return false;
    bytes->resize(size);
    WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide(text), count, bytes->data(), size, nullptr,
                        &defaultUsed);
    return !defaultUsed;
}

// The text of `count` bytes; false when they are no GBK.
bool decode(const char *bytes, int count, QString *text)
{
    const int size = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, count, nullptr, 0);
    if (size <= 0)
        return false;
    text->resize(size);
    MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, count, reinterpret_cast<wchar_t *>(text->data()),
                        size);
    return true;
}

// One character (a surrogate pair is one) at a time: one '?' for each that
// GBK lacks.
QByteArray encodeEach(const QString &text)
{
    QByteArray out;
    QByteArray bytes;
    for (qsizetype k = 0; k < text.size();) {
        const bool pair = text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate();
        const int units = pair ? 2 : 1;
        if (text[k] == kLoneFFText)
            out += char(kLoneFF);
        else
            out += encode(text.constData() + k, units, &bytes) ? bytes : QByteArray("?");
        k += units;
    }
    return out;
}

bool isLeadByte(uchar b) { return b >= 0x81 && b <= 0xFE; }
bool isTrailByte(uchar b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// A byte or a lead and trail byte at a time, as a GBK decoder reads them.
QString decodeEach(const QByteArray &bytes)
{
    QString out;
    QString one;
    const qsizetype n = bytes.size();
    for (qsizetype k = 0; k < n;) {
        const uchar b = uchar(bytes[k]);
        if (b == kLoneFF) {
            out += kLoneFFText;
            ++k;
        } else if (!isLeadByte(b)) {
            out += decode(bytes.constData() + k, 1, &one) ? one : QString(kBadBytes);
            ++k;
        } else if (k + 1 == n) {
            break; // a character cut off at the end
        } else if (isTrailByte(uchar(bytes[k + 1]))) {
            out += decode(bytes.constData() + k, 2, &one) ? one : QString(kBadBytes);
            k += 2;
        } else {
            out += kBadBytes; // the byte after the lead is read on its own
            ++k;
        }
    }
    return out;
}

} // namespace

QByteArray toGbk(const QString &text)
{
    QByteArray bytes;
    if (text.isEmpty() || encode(text.constData(), int(text.size()), &bytes))
        return bytes;
    return encodeEach(text);
}

QString fromGbk(const QByteArray &bytes)
{
    QString text;
    if (bytes.isEmpty() || decode(bytes.constData(), int(bytes.size()), &text))
        return text;
    return decodeEach(bytes);
}
