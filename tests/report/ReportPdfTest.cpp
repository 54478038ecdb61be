// The configuration report as a PDF: its text layer, as pdftotext reads
// it, carries every label and value of a known simulated curtain.

#include "report/pdf/ReportPdf.h"
#include "KestraVersion.h"
#include "files/FileOpener.h"
#include "report/ConfigurationReport.h"
#include "report/pdf/MaskPicture.h"
#include "support/FaultyFiles.h"
#include "support/KestraFixture.h"
#include "toolkit/Translation.h"

#include <QBitArray>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_report";
    static char *argv[] = {name, nullptr};
    // Never destroyed, like the program's own: Qt's font caches stay
    // reachable to the end and are not reported as leaks.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

// The text without any blank or line end: pdftotext breaks lines where
// the table's cells do.
QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

class ReportPdfTest : public KestraFixture {
protected:
    sim::CurtainSettings curtainSettings() const override
    {
        sim::CurtainSettings s;
        s.operatingHours = 70000;
        s.receiverBadChannel = 17;
        s.objectCount = 0;
        return s;
    }

    void SetUp() override
    {
        ensureGuiApplication();
        KestraFixture::SetUp();
        QBitArray masked(480);
        for (int beam : {4, 5, 99})
            masked.setBit(beam);
        curtain().setMaskedBeams(masked);
        ASSERT_TRUE(connect());
    }

    QString pdfText(const QString &path)
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
            return QString();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    const QDateTime madeAt{QDate(2026, 3, 14), QTime(9, 26, 53)};
};

} // namespace

TEST_F(ReportPdfTest, TheTextLayerCarriesEveryValue)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const ConfigurationReport report = ConfigurationReport::build(dlg->state(), dlg->panel().reportLine(), madeAt);
    const QString path = tempDir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(ReportPdf::write(report, path).ok());
    const QString text = squeezed(pdfText(path));
    ASSERT_FALSE(text.isEmpty());

    QStringList expected{report.title, report.maskedSummary, report.maskedRanges};
    for (const ConfigurationReport::Row &row : report.header)
        expected << row.label << row.value;
    for (const ConfigurationReport::Section &section : report.sections) {
        expected << section.title;
        for (const ConfigurationReport::Row &row : section.rows)
            expected << row.label << row.value;
    }
    expected << report.signatureLabels;
    for (const QString &value : expected)
        EXPECT_TRUE(text.contains(squeezed(value))) << value.toStdString();

    // What the curtain is known to hold, decoded here and not by the pages.
    for (const char *known : {"2026-03-1409:26:53", "KESTRA" KESTRA_VERSION, "00123456—20240480—00000101",
                              "00123460—20240001—00000103", "V0A", "V03", "V07", "70000", "17", "直扫", "FBB", "LBB",
                              "19200", "无校验", "屏蔽光束：3/480", "5–6,100", "光栅工作正常", "3级"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(known))) << known;
}

TEST_F(ReportPdfTest, ThePdfHasTheMaskPictureAndFitsOnA4)
{
    const QByteArray pdf =
        ReportPdf::bytes(ConfigurationReport::build(dlg->state(), dlg->panel().reportLine(), madeAt));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595"));

    // The picture spans the text's width (A4 less 18 mm each side), so its
    // labels come out at this size on paper: readable, not 4 or 5 points.
    const double textWidthPoints = (210.0 - 2 * 18.0) / 25.4 * 72.0;
    const QImage picture = maskPicture(ConfigurationReport::build(dlg->state(), dlg->panel().reportLine(), madeAt));
    EXPECT_GE(kMaskLabelPixels * textWidthPoints / picture.width(), 7.5);
}

// All or nothing: a full disk leaves the report that was there.
TEST_F(ReportPdfTest, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    const QString path = tempDir.filePath(QStringLiteral("report.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    {
        FaultyFiles disk(FaultyFiles::DiskFull, 100);
        const FileWriteResult result =
            ReportPdf::write(ConfigurationReport::build(dlg->state(), dlg->panel().reportLine(), madeAt), path);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.cause(), FileWriteResult::Cause::DiskFull);
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old report");
}

// In the English window the report is English, its values as the English
// pages show them; its content stays the system's Chinese.
TEST_F(ReportPdfTest, TheEnglishWindowsReportIsEnglish)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const ConfigurationReport report = ConfigurationReport::build(dlg->state(), dlg->panel().reportLine(), madeAt);
    tk::setLanguage(tk::Language::English);
    const QString path = tempDir.filePath(QStringLiteral("report-en.pdf"));
    const bool written = ReportPdf::write(report, path).ok();
    tk::setLanguage(tk::Language::Chinese);
    ASSERT_TRUE(written);
    EXPECT_EQ(report.title, QStringLiteral("光栅配置报告"));
    const QString text = squeezed(pdfText(path));
    for (const char *known : {"Lightcurtainconfigurationreport", "Madeat", "Parity", "None", "Receiversoftware", "V0A",
                              "Scanmethod", "Straight", "Masked:3of480beams", "Maskedbeamnumbers:5–6,100", "CurtainOK",
                              "Level3", "Commissionedby", "Page1of"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(known))) << known;
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    EXPECT_FALSE(text.contains(han)) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0xFF1A))) << "a full-width colon in the English report";
    // Set in a plain face: no Kai face is embedded.
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        return;
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    ASSERT_TRUE(fonts.waitForFinished());
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_FALSE(list.contains(QStringLiteral("Kai"), Qt::CaseInsensitive)) << list.toStdString();
}

// A report is set in a body face: the Chinese one embeds no Kai face (its
// digits and Latin included), and a table that runs over a page's foot goes
// on under its title marked as continued, on every page it fills.
TEST_F(ReportPdfTest, TheChineseReportIsInABodyFaceAndLongTablesSayTheyContinue)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are not installed";
    ConfigurationReport report = ConfigurationReport::build(dlg->state(), dlg->panel().reportLine(), madeAt);
    ConfigurationReport::Section longSection{QStringLiteral("长表"), {}};
    for (int k = 1; k <= 90; ++k)
        longSection.rows.append({QStringLiteral("行%1").arg(k), QStringLiteral("值%1").arg(k)});
    report.sections.append(longSection);
    const QString path = tempDir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(ReportPdf::write(report, path).ok());

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    ASSERT_TRUE(fonts.waitForFinished());
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_FALSE(list.contains(QStringLiteral("Kai"), Qt::CaseInsensitive)) << list.toStdString();

    int pagesWithRows = 0;
    bool everyRowShown = true;
    for (int page = 1; page < 10; ++page) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                         QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
            break;
        const QString text = squeezed(QString::fromUtf8(pdftotext.readAllStandardOutput()));
        if (!text.contains(QStringLiteral("行")))
            continue;
        if (pagesWithRows++ > 0) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("长表（续）"))) << "page " << page << ": " << text.toStdString();
        }
    }
    const QString all = squeezed(pdfText(path));
    for (int k = 1; k <= 90; ++k)
        everyRowShown = everyRowShown && all.contains(QStringLiteral("行%1值%1").arg(k));
    EXPECT_GE(pagesWithRows, 2);
    EXPECT_TRUE(everyRowShown);
}
