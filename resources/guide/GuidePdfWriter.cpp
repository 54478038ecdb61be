// Turns the user guide (Markdown) into the help file the help menu opens,
// with Qt's own text and PDF classes. Run it on the offscreen platform: the
// minimal platform produces a PDF without any text.
//
//   kestra-guide <guide.md> <out.pdf>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestra-guide <guide.md> <out.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kestra-guide: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument guide;
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSize(10);
    guide.setDefaultFont(font);
    const QString markdown = QString::fromUtf8(source.readAll());
    guide.setMarkdown(markdown);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    // The guide's first heading names the PDF, in the guide's language.
    const QString heading = markdown.section(QLatin1Char('\n'), 0, 0);
    pdf.setTitle(heading.startsWith(QLatin1String("# ")) ? heading.mid(2).trimmed()
                                                         : QStringLiteral("KESTRA 用户指南"));
    pdf.setCreator(QStringLiteral("KESTRA"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    guide.print(&pdf);
    return 0;
}
