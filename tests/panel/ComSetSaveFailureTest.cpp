#include "PanelFixture.h"

#include "setting/Gbk.h"
#include "support/FaultyFiles.h"

#include <QDir>
#include <QFile>

namespace {

// 9600 baud, address 12, even parity: 45 bytes as the program writes them.
const QByteArray kSaved = toGbk(QStringLiteral("[通信参数]\r\n波特率=9600 \r\n地址=12 \r\n校验=2 \r\n"));

class ComSetSaveFailureTest : public PanelFixture {
protected:
    QByteArray comSetBytes() const
    {
        QFile file(comSetPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The pointer leads into ui.boxes, which restart() clears, so use it before the next restart.
    const tk::ScriptedUi::Box *failureBox() const
    {
        for (const tk::ScriptedUi::Box &box : ui.boxes)
            if (box.caption == QStringLiteral("保存失败"))
                return &box;
        return nullptr;
    }
};

struct FaultCase {
    const char *name;
    FaultyFiles::Fault fault;
    qint64 room; // bytes a full disk still takes
    QString cause;
};

// A click on 连接 saves the panel's settings first; when the save fails, the
// settings saved before stay whole, the user is told which file and why, and
// the click goes on.
TEST_F(ComSetSaveFailureTest, AFailedSaveOnConnectKeepsTheOldFileAndSaysWhy)
{
    ASSERT_EQ(kSaved.size(), 45);
    const FaultCase cases[] = {
        {"disk full", FaultyFiles::DiskFull, 0, QStringLiteral("磁盘已满")},
        {"disk full halfway through", FaultyFiles::DiskFull, 20, QStringLiteral("磁盘已满")},
        {"read-only mount", FaultyFiles::ReadOnly, 0, QStringLiteral("文件夹只读")},
        {"folder without access", FaultyFiles::NoAccess, 0, QStringLiteral("没有写入权限")},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(comSetPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kSaved);
        file.close();
        restart();
        ASSERT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("12 "));
        dlg->userSelect(IDC_ADDRESS_COMBO, 40); // a save that went through would change the file

        {
            FaultyFiles disk(c.fault, c.room);
            dlg->userClick(IDC_CONNECT);
        }

        EXPECT_EQ(comSetBytes(), kSaved);
        const tk::ScriptedUi::Box *box = failureBox();
        ASSERT_NE(box, nullptr) << ui.texts().join(" | ").toStdString();
        EXPECT_EQ(box->icon, tk::Icon::Error);
        EXPECT_TRUE(box->text.contains(QDir::toNativeSeparators(comSetPath()))) << box->text.toStdString();
        EXPECT_TRUE(box->text.contains(c.cause)) << box->text.toStdString();
        // Said once, with the cause; the box's own log line does not repeat it.
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                                [&](const QString &line) {
                                    return line.startsWith(QStringLiteral("文件保存失败")) && line.contains(c.cause);
                                }),
                  1)
            << logLines.join(" | ").toStdString();
        EXPECT_EQ(logLines.filter(QStringLiteral("文件保存失败")).size(), 1);
        EXPECT_TRUE(logged(QStringLiteral("点击【连接/断开】—按钮")));

        restart();
        EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("9600"));
        EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("12 "));
        EXPECT_EQ(panelCtl(IDC_PARITY_COMBO).selectedText(), QStringLiteral("偶校验"));
    }
}

// A ComSet.ini that cannot be written (read-only) is said at the first
// connect only, without holding the connect up; every click still goes on
// to connect, and once saving works again a new failure is said again.
TEST_F(ComSetSaveFailureTest, AFileThatStaysUnwritableIsSaidOnceAndNeverStopsAConnect)
{
    const auto failureBoxes = [&] {
        return std::count_if(ui.boxes.begin(), ui.boxes.end(),
                             [](const tk::ScriptedUi::Box &box) { return box.caption == QStringLiteral("保存失败"); });
    };
    // When the box opens, the connect has started and the window has been
    // told to tick (the after-action hook, which starts the ticks, has run
    // for the click as well as for the two selections of connect()): the
    // connect goes on beneath the box.
    int hookRuns = 0;
    dlg->setAfterUserAction([&] { ++hookRuns; });
    bool connectingWhenSaid = false;
    int hookRunsWhenSaid = 0;
    ui.duringBox = [&](const tk::ScriptedUi::Box &box) {
        if (box.caption != QStringLiteral("保存失败"))
            return;
        connectingWhenSaid = st().busyConnect;
        hookRunsWhenSaid = hookRuns;
    };
    {
        FaultyFiles disk(FaultyFiles::ReadOnly);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(connect());
            dlg->userClick(IDC_CONNECT); // disconnects, saving once more
            EXPECT_EQ(st().connected, 0);
        }
        EXPECT_EQ(failureBoxes(), 1) << ui.texts().join(" | ").toStdString();
        EXPECT_TRUE(connectingWhenSaid);
        EXPECT_EQ(hookRunsWhenSaid, 3);
    }
    ASSERT_TRUE(connect()); // saved: the failure is over
    dlg->userClick(IDC_CONNECT);
    dlg->userSelect(IDC_ADDRESS_COMBO, 40); // an unchanged file is not written again
    {
        FaultyFiles disk(FaultyFiles::ReadOnly);
        dlg->userClick(IDC_CONNECT);
    }
    EXPECT_EQ(failureBoxes(), 2);
}

TEST_F(ComSetSaveFailureTest, ASaveThatWorksSaysNothing)
{
    dlg->userSelect(IDC_ADDRESS_COMBO, 11);
    // A busy port brings up a box of its own, so only the caption 保存失败 is looked for, not an empty
    // box list.
    line->setBusy(true);
    dlg->userClick(IDC_CONNECT);
    EXPECT_EQ(failureBox(), nullptr);
    EXPECT_TRUE(comSetBytes().contains("=12 \r\n"));
}

} // namespace
