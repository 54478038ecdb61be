#include "setting/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Qt's "GBK" is ICU's windows-936 table, the one Windows itself uses. Each
// thread keeps its converters: opening ICU's table costs more than most
// texts take to convert (the daily log converts every entry).

QByteArray toGbk(const QString &text)
{
    thread_local QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toUtf8();
    encoder.resetState();
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    thread_local QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    decoder.resetState();
    return decoder.decode(bytes);
}
