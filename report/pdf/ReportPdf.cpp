#include "report/pdf/ReportPdf.h"

#include "files/WholeFile.h"
#include "report/ConfigurationReport.h"
#include "report/ReportTexts.h"
#include "report/pdf/MaskPicture.h"
#include "report/pdf/ReportFont.h"
#include "toolkit/Translation.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace {

const QUrl kMaskUrl(QStringLiteral("report://mask.png"));
// The document's pixels are the PDF's: 96 to the inch, as on a screen, so
// that the table's spacing and the picture's width mean what they say.
constexpr int kDpi = 96;
constexpr int kFooterHeight = 28; // below each page's text: the page number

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

QString table(const QList<ConfigurationReport::Row> &rows)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
    for (const ConfigurationReport::Row &row : rows)
        html +=
            QStringLiteral("<tr><td width=\"45%\">%1</td><td>%2</td></tr>").arg(escaped(row.label), escaped(row.value));
    return html + QStringLiteral("</table>");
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

QString html(const ConfigurationReport &report, int textWidth)
{
    QString body = QStringLiteral("<h2 align=\"center\">%1</h2>").arg(escaped(report.title));
    body += table(report.header);
    for (const ConfigurationReport::Section &section : report.sections)
        body += heading(section.title) + table(section.rows);
    body += heading(report.maskTitle);
    body += QStringLiteral("<p>%1</p>").arg(escaped(report.maskedSummary));
    body += QStringLiteral("<p><img src=\"%1\" width=\"%2\"/></p>").arg(kMaskUrl.toString()).arg(textWidth);
    // Chinese takes the full-width colon, English the colon and a space.
    const QString colon = tk::language() == tk::Language::English ? QStringLiteral(": ") : QStringLiteral("：");
    body += QStringLiteral("<p>%1%2%3</p>").arg(escaped(report.maskedBeamsLabel), colon, escaped(report.maskedRanges));
    body += heading(report.signatureTitle) + signatureTable(report.signatureLabels);
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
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
    document.setHtml(html(report, int(page.width())));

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
    return data;
}

FileWriteResult write(const ConfigurationReport &report, const QString &path)
{
    return saveWholeFile(path, bytes(report));
}

} // namespace ReportPdf
