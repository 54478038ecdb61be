#include "setting/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Qt's "GBK" is ICU's windows-936 table, the one Windows itself uses.

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}
