/*
 * Rewrites radical codes in a finished PDF's character maps to the ideographs drawn with the same
 * glyphs. radicalsOf() picks the first installed family that yields such pairs and caches them by
 * family; ideographsOfRadicals() finds them by comparing glyph indexes.
 * withIdeographsForRadicals() then walks each stretch from begincmap to endcmap and replaces
 * matching codes in place.
 */
#include "report/pdf/PdfTextLayer.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace {

constexpr char32_t kRadicalsFirst = 0x2E80; // CJK Radicals Supplement, then Kangxi Radicals
constexpr char32_t kRadicalsLast = 0x2FDF;
constexpr char32_t kIdeographsFirst = 0x4E00;
constexpr char32_t kIdeographsLast = 0x9FFF;

// For each radical the font draws with an ideograph's glyph: that ideograph.
QHash<char32_t, char32_t> ideographsOfRadicals(const QString &family)
{
    QHash<char32_t, char32_t> result;
    const QRawFont font = QRawFont::fromFont(QFont(family));
    // An empty result makes radicalsOf() go on to the next family.
    if (!font.isValid())
        return result;
    QString ideographs;
    for (char32_t c = kIdeographsFirst; c <= kIdeographsLast; ++c)
        ideographs += QChar(char16_t(c));
    // Each of these characters is a single UTF-16 unit, so entry k of the glyph list belongs to
    // U+4E00 + k.
    const QList<quint32> ideographGlyphs = font.glyphIndexesForString(ideographs);
    QHash<quint32, char32_t> ideographOfGlyph;
    // Runs backwards because insert() overwrites: where several ideographs share a glyph, the
    // lowest code point is entered last and stays. Glyph 0 means the font lacks the character, so
    // it must not pair anything.
    for (qsizetype k = ideographGlyphs.size() - 1; k >= 0; --k)
        if (ideographGlyphs[k] != 0)
            ideographOfGlyph.insert(ideographGlyphs[k], char32_t(kIdeographsFirst + k));
    for (char32_t c = kRadicalsFirst; c <= kRadicalsLast; ++c) {
        const QList<quint32> glyph = font.glyphIndexesForString(QString(QChar(char16_t(c))));
        if (glyph.size() == 1 && glyph[0] != 0 && ideographOfGlyph.contains(glyph[0]))
            result.insert(c, ideographOfGlyph.value(glyph[0]));
    }
    return result;
}

const QHash<char32_t, char32_t> &radicalsOf(const QStringList &families)
{
    // The returned reference points into this cache, and a later call that adds a family may move
    // its entries, so use it before calling again.
    static QHash<QString, QHash<char32_t, char32_t>> cache;
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        // Empty results are kept too, so the scan of 20,992 ideographs runs once per family. A
        // Latin face without radicals is passed over below.
        auto found = cache.find(family);
        if (found == cache.end())
            found = cache.insert(family, ideographsOfRadicals(family));
        if (!found->isEmpty())
            return *found;
    }
    static const QHash<char32_t, char32_t> none;
    return none;
}

// "<2F63>" at `at` as a code, when it is one of four hex digits.
bool hexCodeAt(const QByteArray &pdf, qsizetype at, char32_t &code)
{
    // The closing bracket must stand exactly five bytes on, so codes of two or eight digits are
    // passed over.
    if (at + 5 >= pdf.size() || pdf[at] != '<' || pdf[at + 5] != '>')
        return false;
    bool ok = false;
    code = char32_t(pdf.mid(at + 1, 4).toUInt(&ok, 16));
    return ok;
}

} // namespace

QByteArray withIdeographsForRadicals(QByteArray pdf, const QStringList &families)
{
    const QHash<char32_t, char32_t> &radicals = radicalsOf(families);
    if (radicals.isEmpty())
        return pdf;
    for (qsizetype from = pdf.indexOf("begincmap"); from >= 0; from = pdf.indexOf("begincmap", from)) {
        const qsizetype to = pdf.indexOf("endcmap", from);
        // A map without its end leaves the rest of the file as it is.
        if (to < 0)
            break;
        for (qsizetype at = pdf.indexOf('<', from); at >= 0 && at < to; at = pdf.indexOf('<', at + 1)) {
            char32_t code = 0;
            if (!hexCodeAt(pdf, at, code) || !radicals.contains(code))
                continue;
            // Padded to four digits, so the length stays the same and `to` still marks the map's
            // end: where the font shares the glyph, <2F63> becomes <751F>.
            pdf.replace(at + 1, 4, QByteArray::number(radicals.value(code), 16).toUpper().rightJustified(4, '0'));
        }
        // The next search starts at this map's end, so each map is handled once and the loop moves
        // forward.
        from = to;
    }
    return pdf;
}
