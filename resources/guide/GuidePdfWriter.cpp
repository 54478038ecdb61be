// Turns the user guide (Markdown) into the help file the help menu opens,
// with Qt's own text and PDF classes. Run it on the offscreen platform: the
// minimal platform produces a PDF without any text.
//
//   kestra-guide <guide.md> <out.pdf> [<pictures-dir>]
//
// A picture line of the guide, "![caption](name.png)", shows that picture
// of <pictures-dir> across the text's width, with its caption below it. A
// picture that is not there (no folder given, or not taken) leaves its line
// out, caption and all: the guide reads well without it.

#include "report/pdf/PdfTextLayer.h"
#include "report/pdf/ReportFont.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cstdio>

namespace {

const QRegularExpression kPictureLine(QStringLiteral("^!\\[([^\\]]*)\\]\\(([^)]+)\\)\\s*$"));

// Picture lines stay Markdown images when their picture exists (it is then
// kept in `pictures`), each followed by its caption in italics; the others
// are dropped.
QString withPictures(const QString &markdown, const QString &picturesDir, QMap<QString, QImage> &pictures)
{
    QStringList lines;
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch picture = kPictureLine.match(line);
        if (!picture.hasMatch()) {
            lines << line;
            continue;
        }
        const QString file = picture.captured(2);
        const QImage image = picturesDir.isEmpty() ? QImage() : QImage(QDir(picturesDir).filePath(file));
        if (image.isNull())
            continue;
        pictures.insert(file, image);
        lines << QStringLiteral("![%1](%2)").arg(picture.captured(1), file) << QString()
              << QStringLiteral("*%1*").arg(picture.captured(1));
    }
    return lines.join(QLatin1Char('\n'));
}

// Every picture as wide as the text (the screenshots are wider than a page).
void fitPictures(QTextDocument &guide, qreal width)
{
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (!part.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = part.charFormat().toImageFormat();
            const QImage picture = guide.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.isNull() || picture.width() <= 0)
                continue;
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
            QTextCursor cursor(&guide);
            cursor.setPosition(part.position());
            cursor.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

// A guide is read as a document: the report's body face.
QFont bodyFont() { return reportFont(); }

// A table that runs over a page's foot shows its heading row again at the
// top of the next page. Its last column, where the guide's tables explain,
// takes more than half the width; the others, short names, share the rest.
void formatTables(QTextDocument &guide)
{
    constexpr qreal kLastColumnPercent = 55;
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        QTextTable *table = QTextCursor(block).currentTable();
        if (!table || table->format().headerRowCount() > 0)
            continue;
        QTextTableFormat format = table->format();
        format.setHeaderRowCount(1);
        if (table->columns() > 1) {
            const qreal others = (100 - kLastColumnPercent) / (table->columns() - 1);
            QList<QTextLength> widths(table->columns() - 1, QTextLength(QTextLength::PercentageLength, others));
            widths.append(QTextLength(QTextLength::PercentageLength, kLastColumnPercent));
            format.setColumnWidthConstraints(widths);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        }
        table->setFormat(format);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kestra-guide <guide.md> <out.pdf> [<pictures-dir>]\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kestra-guide: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString picturesDir = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString markdown = QString::fromUtf8(source.readAll());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // The guide's first heading names the PDF, in the guide's language.
    const QString heading = markdown.section(QLatin1Char('\n'), 0, 0);
    pdf.setTitle(heading.startsWith(QLatin1String("# ")) ? heading.mid(2).trimmed()
                                                         : QStringLiteral("KESTRA 用户指南"));
    pdf.setCreator(QStringLiteral("KESTRA"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);

    QTextDocument guide;
    guide.setDefaultFont(bodyFont());
    QMap<QString, QImage> pictures;
    guide.setMarkdown(withPictures(markdown, picturesDir, pictures));
    formatTables(guide);
    // After the text: setting it empties the document's resources.
    for (auto picture = pictures.cbegin(); picture != pictures.cend(); ++picture)
        guide.addResource(QTextDocument::ImageResource, QUrl(picture.key()), picture.value());
    // Laid out in pages of the PDF's text area, in points: print() then
    // prints this document as it is (an unpaginated one is copied first,
    // and the copy would lose the pictures).
    const QSizeF page = pdf.pageLayout().paintRect(QPageLayout::Point).size();
    guide.setPageSize(page);
    fitPictures(guide, page.width() * 0.95);
    guide.print(&pdf);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(withIdeographsForRadicals(bytes, bodyFont().families())) < 0) {
        std::fprintf(stderr, "kestra-guide: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
