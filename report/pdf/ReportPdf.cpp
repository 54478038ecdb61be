#include "report/pdf/ReportPdf.h"

#include "files/WholeFile.h"
#include "report/ConfigurationReport.h"
#include "report/ReportTexts.h"
#include "report/pdf/MaskPicture.h"
#include "report/pdf/PdfTextLayer.h"
#include "report/pdf/ReportFont.h"
#include "toolkit/Translation.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <vector>

namespace {

const QUrl kMaskUrl(QStringLiteral("report://mask.png"));
// The document's pixels are the PDF's: 96 to the inch, as on a screen, so
// that the table's spacing and the picture's width mean what they say.
constexpr int kDpi = 96;
constexpr int kFooterHeight = 28; // below each page's text: the page number

// The report's texts pass through here on their way into the HTML, so a "<" or "&" in a value is
// shown as text and not read as markup.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// The report in the language the window shows: its content is made in the
// system's Chinese, like everything the core makes, and shown translated.
ConfigurationReport inShownLanguage(ConfigurationReport report)
{
    auto translate = [](QList<ConfigurationReport::Row> &rows) {
        for (ConfigurationReport::Row &row : rows) {
            row.label = tk::tr(row.label);
            row.value = tk::tr(row.value);
        }
    };
    report.title = tk::tr(report.title);
    translate(report.header);
    for (ConfigurationReport::Section &section : report.sections) {
        section.title = tk::tr(section.title);
        translate(section.rows);
    }
    for (QString *text : {&report.maskTitle, &report.maskedSummary, &report.maskedBeamsLabel, &report.maskedRanges,
                          &report.signatureTitle})
        *text = tk::tr(*text);
    for (QString &label : report.signatureLabels)
        label = tk::tr(label);
    return report;
}

QString rowsHtml(const QList<ConfigurationReport::Row> &rows, qsizetype from, qsizetype to)
{
    QString html;
    for (qsizetype k = from; k < to; ++k)
        html += QStringLiteral("<tr><td width=\"45%\">%1</td><td>%2</td></tr>")
                    .arg(escaped(rows[k].label), escaped(rows[k].value));
    return html;
}

const QString kTableStart = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"");

// A section's rows from..to, under the section's title as the table's
// header row: a title never stays behind at the foot of a page without its
// rows. A part after the first starts a page and says it continues.
struct SectionPart {
    qsizetype section = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    bool newPage = false;
    bool continued = false;
};

QString sectionTable(const ConfigurationReport::Section &section, const SectionPart &part)
{
    const QString title =
        part.continued ? tk::tr(ReportTexts::text(ReportTexts::Continued)).arg(section.title) : section.title;
    return kTableStart + (part.newPage ? QStringLiteral(" style=\"page-break-before: always\"") : QString()) +
           QStringLiteral("><thead><tr><th colspan=\"2\" align=\"left\" bgcolor=\"#e8e8e8\">%1</th></tr></thead>")
               .arg(escaped(title)) +
           rowsHtml(section.rows, part.from, part.to) + QStringLiteral("</table><p></p>");
}

QString heading(const QString &title) { return QStringLiteral("<h3>%1</h3>").arg(escaped(title)); }

// Room to sign by hand: a wide empty cell beside each label.
QString signatureTable(const QStringList &labels)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"10\" width=\"100%\">");
    for (const QString &label : labels)
        html += QStringLiteral("<tr><td width=\"25%\">%1<br/>&nbsp;</td><td>&nbsp;</td></tr>").arg(escaped(label));
    return html + QStringLiteral("</table>");
}

QString html(const ConfigurationReport &report, const std::vector<SectionPart> &parts, int textWidth)
{
    QString body = QStringLiteral("<h2 align=\"center\">%1</h2>").arg(escaped(report.title));
    body += kTableStart + QLatin1Char('>') + rowsHtml(report.header, 0, report.header.size()) +
            QStringLiteral("</table><p></p>");
    for (const SectionPart &part : parts)
        body += sectionTable(report.sections[part.section], part);
    body += heading(report.maskTitle);
    body += QStringLiteral("<p>%1</p>").arg(escaped(report.maskedSummary));
    body += QStringLiteral("<p><img src=\"%1\" width=\"%2\"/></p>").arg(kMaskUrl.toString()).arg(textWidth);
    // Chinese takes the full-width colon, English the colon and a space.
    const QString colon = tk::language() == tk::Language::English ? QStringLiteral(": ") : QStringLiteral("：");
    body += QStringLiteral("<p>%1%2%3</p>").arg(escaped(report.maskedBeamsLabel), colon, escaped(report.maskedRanges));
    body += heading(report.signatureTitle) + signatureTable(report.signatureLabels);
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

// The document's tables in the order of the text.
std::vector<QTextTable *> tablesOf(QTextDocument &document)
{
    std::vector<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.push_back(table);
    return tables;
}

int pageOfRow(QTextDocument &document, QTextTable *table, int row, qreal pageHeight)
{
    const QTextBlock block = table->cellAt(row, 0).firstCursorPosition().block();
    return int(document.documentLayout()->blockBoundingRect(block).top() / pageHeight);
}

// Where the first section table that runs over a page's foot breaks, it is
// cut in two: the rows on the next page go on in a table of their own that
// starts that page under "TITLE (continued)". A table whose title alone
// fits starts on the next page whole. False when no table runs over.
bool breakFirstOverrun(QTextDocument &document, std::vector<SectionPart> &parts, qreal pageHeight)
{
    const std::vector<QTextTable *> tables = tablesOf(document);
    for (std::size_t k = 0; k < parts.size() && k + 1 < tables.size(); ++k) {
        QTextTable *table = tables[k + 1]; // after the header's table
        const int firstPage = pageOfRow(document, table, 0, pageHeight);
        for (int row = 1; row < table->rows(); ++row) {
            if (pageOfRow(document, table, row, pageHeight) == firstPage)
                continue;
            SectionPart &part = parts[k];
            if (row == 1) {
                if (part.newPage)
                    return false; // a page of its own is all it can have
                part.newPage = true;
                return true;
            }
            SectionPart rest{part.section, part.from + row - 1, part.to, true, true};
            part.to = rest.from;
            parts.insert(parts.begin() + qsizetype(k) + 1, rest);
            return true;
        }
    }
    return false;
}

// Each section a table, broken at the pages' feet as breakFirstOverrun
// does; a few rounds at most, each moving one break.
void layOut(QTextDocument &document, const ConfigurationReport &report, qreal pageHeight, int textWidth)
{
    std::vector<SectionPart> parts;
    for (qsizetype k = 0; k < report.sections.size(); ++k)
        parts.push_back({k, 0, report.sections[k].rows.size()});
    constexpr int kMostRounds = 40;
    for (int round = 0; round < kMostRounds; ++round) {
        document.setHtml(html(report, parts, textWidth));
        if (!breakFirstOverrun(document, parts, pageHeight))
            return;
    }
}

} // namespace

namespace ReportPdf {

// Laid out in pages of the PDF's own size, each page drawn with its number
// below it.
QByteArray bytes(const ConfigurationReport &content)
{
    const ConfigurationReport report = inShownLanguage(content);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(report.title);
    pdf.setCreator(QStringLiteral("KESTRA"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 12), QPageLayout::Millimeter);
    pdf.setResolution(kDpi);
    const QSizeF page(pdf.width(), pdf.height() - kFooterHeight);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&pdf);
    document.setDefaultFont(reportFont());
    document.setDocumentMargin(0);
    document.setPageSize(page);
    document.addResource(QTextDocument::ImageResource, kMaskUrl, maskPicture(report));
    layOut(document, report, page.height(), int(page.width()));

    QPainter painter(&pdf);
    painter.setFont(reportFont());
    const int pages = document.pageCount();
    for (int k = 0; k < pages; ++k) {
        if (k > 0)
            pdf.newPage();
        painter.save();
        painter.translate(0, -k * page.height());
        document.drawContents(&painter, QRectF(0, k * page.height(), page.width(), page.height()));
        painter.restore();
        painter.drawText(QRectF(0, page.height(), page.width(), kFooterHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         tk::tr(ReportTexts::text(ReportTexts::PageOf).arg(k + 1).arg(pages)));
    }
    painter.end();
    return withIdeographsForRadicals(data, reportFont().families());
}

FileWriteResult write(const ConfigurationReport &report, const QString &path)
{
    return saveWholeFile(path, bytes(report));
}

} // namespace ReportPdf
