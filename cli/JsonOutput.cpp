/*
 * Reads the texts that pages show into JSON values and writes finished documents. The reading of a
 * control goes through number() first and falls back to its text only when that gives null.
 */
#include "cli/JsonOutput.h"

#include "toolkit/Control.h"
#include "toolkit/Translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

void JsonOutput::print(QTextStream &out, const QJsonValue &document)
{
    // Anything but an array is taken as an object, so a bare number or string would come out as an
    // empty object.
    const QJsonDocument doc =
        document.isArray() ? QJsonDocument(document.toArray()) : QJsonDocument(document.toObject());
    out << doc.toJson(QJsonDocument::Indented);
    out.flush();
}

QJsonValue JsonOutput::number(const QString &text)
{
    static const QRegularExpression numeric(QStringLiteral("^(-?[0-9]+)(\\.[0-9]+)?(mm)?$"));
    const QRegularExpressionMatch m = numeric.match(text.trimmed());
    if (!m.hasMatch())
        return QJsonValue(QJsonValue::Null);
    // A whole number stays whole; leading zeros ("007") are a code, not a count.
    const QString whole = m.captured(1);
    // "0" and "0.5" pass, since their whole part is a single digit.
    if (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        return QJsonValue(QJsonValue::Null);
    if (m.captured(2).isEmpty())
        return QJsonValue(whole.toLongLong());
    return QJsonValue((whole + m.captured(2)).toDouble());
}

QJsonValue JsonOutput::shownValue(const tk::Control &control)
{
    const bool list = control.kind() == tk::Kind::DropList;
    const QString text = list ? control.selectedText() : control.text();
    // Tried for lists too: an item whose text is a number gives that bare number, without its
    // code.
    if (const QJsonValue n = number(text); !n.isNull())
        return n;
    if (!list)
        return tk::tr(text);
    return QJsonObject{{QStringLiteral("code"), control.curSel() < 0 ? QJsonValue() : QJsonValue(control.curSel())},
                       {QStringLiteral("text"), tk::tr(text)}};
}
