// 文件 → 生成报告 and 文件 → 比较参数 in the window: both read everything from
// the curtain first, then write the report or show the comparison.

#include "ReportFixture.h"

#include "report/ConfigurationReport.h"

#include <QDir>

#include <optional>

namespace {

class CommissioningRecordsTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Installed after the base set-up, so it replaces any writer set there. It reads
        // writeResult at the time of the call, so a test can still choose a failure after SetUp
        // has run.
        writer = [this](const ConfigurationReport &report, const QString &path) {
            written = report;
            writtenTo = path;
            return writeResult;
        };
    }

    // Looks a row up by its section title and label; the first match wins. written must hold a
    // report, so tests assert has_value() before calling this. A missing row gives "(none)", which
    // fails the comparison with a readable value.
    QString valueOf(const QString &section, const QString &label) const
    {
        for (const ConfigurationReport::Section &s : written->sections)
            if (s.title == section)
                for (const ConfigurationReport::Row &row : s.rows)
                    if (row.label == label)
                        return row.value;
        return QStringLiteral("(none)");
    }

    std::optional<ConfigurationReport> written;
    QString writtenTo;
    FileWriteResult writeResult = FileWriteResult::success(QString());
};

} // namespace

TEST_F(CommissioningRecordsTest, BothCommandsAskForAConnectionFirst)
{
    for (int command : {ID_REPORT, ID_COMPARE_PARAMETERS}) {
        // Clears the first command's box, so the exact one-element comparison below holds for each
        // command by itself. logLines is not cleared here, hence the count of 2 after the loop.
        ui.clear();
        dlg->userMenu(command);
        EXPECT_EQ(boxTexts(), QStringList{"请先连接光栅"}) << command;
        EXPECT_TRUE(ui.fileQuestions.empty());
    }
    EXPECT_TRUE(logged("点击【文件—生成报告】"));
    EXPECT_TRUE(logged("点击【文件—比较参数】"));
    EXPECT_EQ(logLines.count("请先连接光栅"), 2) << "each refusal logged once";
}

// The report comes after a fresh read: a register the curtain changed since
// connecting is in it.
TEST_F(CommissioningRecordsTest, TheReportIsWrittenAfterAReadOfEverything)
{
    ASSERT_TRUE(connect());
    // Changed only after the connect has finished, so 321 can reach the report only through a
    // second read.
    curtain().setRegister(0x3008, 321);
    const QString path = tempDir.filePath(QStringLiteral("line7.pdf"));
    ui.fileAnswers.push_back(path);
    runMenu(ID_REPORT);

    ASSERT_EQ(ui.fileQuestions.size(), 1u);
    EXPECT_TRUE(ui.fileQuestions[0].forWriting);
    EXPECT_TRUE(ui.fileQuestions[0].suggestedPath.endsWith(".pdf"));
    EXPECT_TRUE(logged("读取所有参数成功"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(writtenTo, path);
    EXPECT_EQ(valueOf("模拟配置", "模拟量1输出跨度低值"), "321");
    EXPECT_EQ(valueOf("系统配置", "扫描方法"), "直扫");
    EXPECT_EQ(valueOf("通讯配置", "波特率"), "19200");
    EXPECT_EQ(written->beamCount, 480);
    EXPECT_EQ(boxTexts().last(), "报告已生成：" + QDir::toNativeSeparators(path));
}

// A line check run in this session adds its section after the pages: the
// figures and the advice; without one the report is as it was.
TEST_F(CommissioningRecordsTest, TheReportShowsTheLastLineCheck)
{
    ASSERT_TRUE(connect());
    const QString path = tempDir.filePath(QStringLiteral("line7.pdf"));
    ui.fileAnswers.push_back(path);
    runMenu(ID_REPORT);
    ASSERT_TRUE(written.has_value());
    // The page count without a line check is the baseline: the second report must have exactly one
    // section more.
    const qsizetype pages = written->sections.size();
    EXPECT_NE(written->sections.last().title, QStringLiteral("线路诊断"));

    LineCheckFindings check;
    // The findings are filled in by hand, with no check run on the line. The latency of 16 must
    // come out as "16.0 ms", and the 28 ms window inside the recommendation text.
    check.report.exchanges = check.report.answered = 40;
    check.report.replyMinMs = check.report.replyMedianMs = check.report.replyP99Ms = 20.5;
    check.report.adapterLatencyMs = 16;
    check.recommended = {.fastPace = true, .probeWindowMs = 28};
    check.context.device = QStringLiteral("/dev/ttyUSB0");
    check.baudRate = 19200;
    dlg->session().lastLineCheck = check;
    // Drops the first report, so the assertion after the second command cannot pass on the old
    // one.
    written.reset();
    ui.fileAnswers.push_back(path);
    runMenu(ID_REPORT);
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->sections.size(), pages + 1);
    EXPECT_EQ(written->sections.last().title, QStringLiteral("线路诊断"));
    EXPECT_EQ(valueOf("线路诊断", "转换器延迟"), "16.0 ms");
    EXPECT_EQ(valueOf("线路诊断", "推荐"), "快速节奏，搜索等待 28 ms");
    EXPECT_TRUE(valueOf("线路诊断", "建议").startsWith("USB 转换器每 16.0 ms"));
}

// A second command while the first one's read runs is refused as the line
// refuses it; the first one's report still goes where its user said.
TEST_F(CommissioningRecordsTest, ASecondRequestDuringTheReadKeepsTheFirst)
{
    ASSERT_TRUE(connect());
    const QString first = tempDir.filePath(QStringLiteral("first.pdf"));
    ui.fileAnswers = {first};
    // Only started here, then ticked three times, so that the read is still under way when the
    // second command comes.
    dlg->userMenu(ID_REPORT);
    tick(3);
    ASSERT_TRUE(st().busyReadAll);
    const qsizetype framesBefore = frames().size();
    dlg->userMenu(ID_COMPARE_PARAMETERS);
    EXPECT_EQ(boxTexts().last(), "正在读取所有参数……\r\n请等待其结束后再试");
    // No tick lies between the two counts, so an equal number shows that the refused command sent
    // nothing itself.
    EXPECT_EQ(frames().size(), framesBefore); // the running read goes on undisturbed
    // Still the first command's question: the refusal comes before a file is asked for.
    EXPECT_EQ(ui.fileQuestions.size(), 1u);
    ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    EXPECT_EQ(writtenTo, first);
    EXPECT_TRUE(ui.tables.empty());
}

TEST_F(CommissioningRecordsTest, AFailedWriteIsReportedInABoxAndTheLog)
{
    ASSERT_TRUE(connect());
    const QString path = tempDir.filePath(QStringLiteral("ro/line7.pdf"));
    writeResult =
        FileWriteResult::failure(path, FileWriteResult::Cause::ReadOnly, QStringLiteral("Read-only file system"));
    ui.fileAnswers.push_back(path);
    runMenu(ID_REPORT);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().caption, "保存失败");
    EXPECT_EQ(ui.boxes.back().text,
              "文件保存失败：" + QDir::toNativeSeparators(path) + "\r\n原因：文件夹只读\r\n原文件未改动");
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const QString &line) { return line.startsWith("文件保存失败："); }));
}

TEST_F(CommissioningRecordsTest, CancellingTheFileQuestionReadsNothing)
{
    ASSERT_TRUE(connect());
    const qsizetype framesBefore = frames().size();
    // An empty path is the answer of a user who cancels.
    ui.fileAnswers.push_back(QString());
    dlg->userMenu(ID_REPORT);
    // Gives a read that was wrongly started time to send frames before they are counted.
    tick(200);
    EXPECT_EQ(frames().size(), framesBefore);
    EXPECT_FALSE(written.has_value());
}

// A read that times out writes no report of old values.
TEST_F(CommissioningRecordsTest, NoReportWhenTheReadDoesNotComplete)
{
    ASSERT_TRUE(connect());
    // Silenced after connecting, so that the connection succeeds and only the read of all
    // parameters goes unanswered.
    curtain().faults().silent = true;
    ui.fileAnswers.push_back(tempDir.filePath(QStringLiteral("line7.pdf")));
    runMenu(ID_REPORT);
    EXPECT_FALSE(written.has_value());
    EXPECT_TRUE(logged("读取所有参数未完成，未生成报告"));
}

TEST_F(CommissioningRecordsTest, TheComparisonIsShownAsATable)
{
    ASSERT_TRUE(connect());
    // The file differs in this one register, 4000 against the curtain's 4095. The whole table is
    // compared, so a difference reported for any other register fails the test.
    const QString path = fileOf([](Registers &r) { reg(r, 0x300D) = 4000; });
    ui.fileAnswers.push_back(path);
    runMenu(ID_COMPARE_PARAMETERS);

    ASSERT_EQ(ui.fileQuestions.size(), 1u);
    EXPECT_FALSE(ui.fileQuestions[0].forWriting);
    EXPECT_EQ(ui.fileQuestions[0].suggestedPath, dlg->parameterFile().path());
    ASSERT_EQ(ui.tables.size(), 1u);
    EXPECT_EQ(ui.tables[0].caption, "比较参数");
    EXPECT_EQ(ui.tables[0].header, (QStringList{"寄存器", "页面", "项目", "光栅", "文件"}));
    EXPECT_EQ(ui.tables[0].rows, (QList<QStringList>{{"0x300D", "模拟配置", "模拟量2输出跨度高值", "4095", "4000"}}));
    EXPECT_TRUE(ui.tables[0].text.contains("有 1 处差别"));
}

TEST_F(CommissioningRecordsTest, AFileFromAnotherBeamCountIsRefusedWithTheImportsBox)
{
    ASSERT_TRUE(connect());
    // No register is altered, only the beam count: 96 in the file against the curtain's 480.
    ui.fileAnswers.push_back(fileOf([](Registers &) {}, 96));
    runMenu(ID_COMPARE_PARAMETERS);
    EXPECT_TRUE(ui.tables.empty());
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "保存的设置参数通道数和当前光栅通道数不匹配\r\n当前参数无法导入使用");
    EXPECT_EQ(ui.boxes.back().caption, "参数不匹配");
    EXPECT_EQ(ui.boxes.back().icon, tk::Icon::Error);
}
