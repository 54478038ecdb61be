#include "report/pdf/ReportPdf.h"

#include "app/FileOpener.h"
#include "report/ConfigurationReport.h"
#include "report/pdf/MaskPicture.h"
#include "report/pdf/ReportFont.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cerrno>

namespace {

const QUrl kMaskUrl(QStringLiteral("report://mask.png"));
constexpr int kPictureWidth = 640; // the text's width on A4 within the margins, in the document's pixels

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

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

QString html(const ConfigurationReport &report)
{
    QString body = QStringLiteral("<h2 align=\"center\">%1</h2>").arg(escaped(report.title));
    body += table(report.header);
    for (const ConfigurationReport::Section &section : report.sections)
        body += heading(section.title) + table(section.rows);
    body += heading(report.maskTitle);
    body += QStringLiteral("<p>%1</p>").arg(escaped(report.maskedSummary));
    body += QStringLiteral("<p><img src=\"%1\" width=\"%2\"/></p>").arg(kMaskUrl.toString()).arg(kPictureWidth);
    body += QStringLiteral("<p>%1：%2</p>").arg(escaped(report.maskedBeamsLabel), escaped(report.maskedRanges));
    body += heading(report.signatureTitle) + signatureTable(report.signatureLabels);
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

} // namespace

namespace ReportPdf {

QByteArray bytes(const ConfigurationReport &report)
{
    QTextDocument document;
    document.setDefaultFont(reportFont());
    document.addResource(QTextDocument::ImageResource, kMaskUrl, maskPicture(report));
    document.setHtml(html(report));

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(report.title);
        pdf.setCreator(QStringLiteral("KESTRA"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        document.print(&pdf);
    }
    return data;
}

FileWriteResult write(const ConfigurationReport &report, const QString &path)
{
    const QByteArray data = bytes(report);
    const std::unique_ptr<QSaveFile> file = FileOpener::current().saveFile(path);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly))
        return FileWriteResult::failure(path, *file, errno);
    errno = 0;
    if (file->write(data) != data.size() || !file->flush()) {
        const FileWriteResult failure = FileWriteResult::failure(path, *file, errno);
        file->cancelWriting();
        return failure;
    }
    errno = 0;
    if (!file->commit())
        return FileWriteResult::failure(path, *file, errno);
    return FileWriteResult::success(path);
}

} // namespace ReportPdf
