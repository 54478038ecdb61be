#include "toolkit/qt/FontResolver.h"

#include "toolkit/Translation.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace tk {

namespace {

const QStringList &sansFallbacks()
{
    static const QStringList list = {
        QStringLiteral("Microsoft YaHei"),    QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("WenQuanYi Zen Hei"),  QStringLiteral("Droid Sans Fallback"),
        QStringLiteral("DejaVu Sans"),
    };
    return list;
}

QStringList fallbacksFor(const QString &face)
{
    QStringList list;
    if (face == QStringLiteral("宋体") || face.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0)
        list = {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                QStringLiteral("AR PL UMing CN")};
    else if (face == QStringLiteral("黑体") || face.compare(QStringLiteral("SimHei"), Qt::CaseInsensitive) == 0)
        list = {QStringLiteral("SimHei")};
    else if (face == QStringLiteral("华文楷体"))
        list = {QStringLiteral("STKaiti"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                QStringLiteral("AR PL KaitiM GB"), QStringLiteral("Noto Serif CJK SC")};
    else if (face == QStringLiteral("楷体"))
        list = {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL UKai CN"),
                QStringLiteral("AR PL KaitiM GB"), QStringLiteral("Noto Serif CJK SC")};
    else if (face == QStringLiteral("Arial"))
        list = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    else if (face == QStringLiteral("Times New Roman"))
        list = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    else if (face != QStringLiteral("MS Shell Dlg"))
        list = {face};
    return list + sansFallbacks();
}

// Windows lists a face under its own name on that system ("微软雅黑" on a
// Chinese Windows) and knows the English one as an alias. Elsewhere only the
// list counts: fontconfig would "have" any face by putting another in its
// place.
bool isInstalled(const QStringList &installed, const QString &family)
{
#ifdef Q_OS_WIN
    return installed.contains(family, Qt::CaseInsensitive) || QFontDatabase::hasFamily(family);
#else
    return installed.contains(family, Qt::CaseInsensitive);
#endif
}

// The regular-script (Kai) faces draw Latin letters like a typewriter's:
// fine beside Chinese, odd for a whole English sentence. The English window
// shows those texts in a plain Latin face, size and colour kept; its line is
// no taller than the Kai face's, so the text fits the same label.
// The Song and Times faces of counts, values and names are serif beside the
// sans labels: in the English window they take the same plain face, so that
// labels and values read as one.
bool isKaiFace(const QString &face) { return face == QStringLiteral("华文楷体") || face == QStringLiteral("楷体"); }
bool isSerifFace(const QString &face)
{
    return face == QStringLiteral("宋体") || face == QStringLiteral("Times New Roman");
}

} // namespace

QString shownFace(const QString &face)
{
    if (language() == Language::English && (isKaiFace(face) || isSerifFace(face)))
        return QStringLiteral("Arial");
    return face;
}

QString resolveFamily(const QString &face)
{
    static QHash<QString, QString> cache;
    auto it = cache.constFind(face);
    if (it != cache.constEnd())
        return *it;
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    for (const QString &candidate : fallbacksFor(face)) {
        if (isInstalled(installed, candidate)) {
            chosen = candidate;
            break;
        }
    }
    cache.insert(face, chosen);
    return chosen;
}

QFont resolveFont(const QString &face, int points)
{
    QFont font;
    QStringList families;
    const QString primary = resolveFamily(shownFace(face));
    if (!primary.isEmpty())
        families << primary;
    // Glyphs the primary face lacks come from a Simplified-Chinese face:
    // Linux's, or Windows' own (which Linux does not have, so its pick stays).
    families << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("DejaVu Sans") << QStringLiteral("Microsoft YaHei")
             << QStringLiteral("SimSun");
    font.setFamilies(families);
    font.setPointSize(points > 0 ? points : 9);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace tk
