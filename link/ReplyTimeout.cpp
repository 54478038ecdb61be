/*
 * Ends everything that waits for the device once the engine's reply count has run out. A table
 * built at construction pairs each operation's busy flag with the function that puts back its
 * buttons, request flags and log line. run() shuts the link down first, then walks the table and
 * ends the operations whose flag is set, so several can end in one pass.
 */
#include "link/ReplyTimeout.h"

#include "app/CKESTRADlg.h"
#include "link/TransactionEngine.h"

namespace {

using S = SharedState;
using Kind = ReadOperations::Kind;

// Buttons of the measurement page.
constexpr int kSamplingButton = 1007;
constexpr int kCalibrationButton = 1019;
constexpr int kMaskApplyButton = 1022;

} // namespace

// m_rows comes last because buildRows() already uses m_engine to reach the write operations.
ReplyTimeout::ReplyTimeout(TransactionEngine &engine, CKESTRADlg &dlg)
    : m_engine(engine)
    , m_dlg(dlg)
    , m_st(dlg.state())
    , m_rows(buildRows())
{
}

std::vector<ReplyTimeout::Row> ReplyTimeout::buildRows()
{
    // Reads and writes bring their own busy flag and timeOut(), so only the remaining operations
    // need an ending in this class.
    auto read = [this](Kind kind) {
        const ReadOperations::Row &entry = ReadOperations::row(kind);
        return Row{entry.busy, [this, kind] { m_engine.readOperations().timeOut(kind); }};
    };
    auto write = [this](WriteOperation &op) { return Row{op.row().busy, [&op] { op.timeOut(); }}; };
    // The row order is the order of the log lines: with busyConnect and busyReadAll both set,
    // "连接超时" is logged before "读取所有参数超时".
    return {
        {&S::busyConnect, [this] { endConnect(); }},
        {&S::busyReadAll, [this] { log("读取所有参数超时"); }},
        {&S::busySampling, [this] { endSampling(); }},
        {&S::busyMaskApply, [this] { endMaskApply(); }},
        {&S::busyCalibration, [this] { endCalibration(); }},
        read(ReadOperations::Diagnostics),
        read(ReadOperations::Version),
        read(ReadOperations::Comm),
        {&S::busyCommWrite, [this] { endCommWrite(); }},
        read(ReadOperations::System),
        write(m_engine.systemWrite()),
        read(ReadOperations::Analog),
        write(m_engine.analogWrite()),
        read(ReadOperations::Discrete),
        write(m_engine.discreteWrite()),
        write(m_engine.writeAll()),
    };
}

void ReplyTimeout::run()
{
    // With busyLink at 0 the engine's tick stops counting towards a time-out, so ticks that run
    // while a box below is open do not enter run() again.
    m_st.busyLink = 0;
    m_st.clearBlockRequests();
    m_engine.CloseLink();
    for (const Row &row : m_rows) {
        // Each flag is read when its row is reached, not up front, so a change made during an
        // earlier row's box counts.
        if (!(m_st.*row.busy))
            continue;
        m_st.*row.busy = 0;
        row.end();
    }
    warn("通讯超时\r\n请检查通讯参数设置", "连接");
}

void ReplyTimeout::endConnect()
{
    tk::Control &button = m_dlg.ctl(IDC_CONNECT);
    button.setText(QStringLiteral("连接"));
    button.setEnabled(true);
    log("连接超时");
}

void ReplyTimeout::endSampling()
{
    m_st.reqSampling = 0;
    m_st.reqSamplingStop = 0;
    // Without this flag, later read replies no longer refresh the measurement page.
    m_st.busyLivePoll = 0;
    m_dlg.page1().ctl(kSamplingButton).setText(QStringLiteral("开始采样"));
    enableMeasurementButtons({1019, 1020, 1021, 1022, 1023});
    log("连接超时");
}

void ReplyTimeout::endMaskApply()
{
    m_dlg.page1().ctl(kMaskApplyButton).setText(QStringLiteral("应用屏蔽"));
    m_st.reqMaskApply = 0;
    enableMeasurementButtons({1007, 1019, 1020, 1021, 1022, 1023});
    log("写屏蔽超时");
    warn("屏蔽设置超时\r\n请重新设置屏蔽值", "屏蔽设置");
}

void ReplyTimeout::endCalibration()
{
    m_dlg.page1().ctl(kCalibrationButton).setText(QStringLiteral("对齐校准"));
    m_st.reqCalibration = 0;
    m_st.inCalibrationMode = 0;
    m_st.busyLivePoll = 0;
    // Calibration also resets the sampling button's caption and the live poll, so the page returns
    // to its idle look as after endSampling().
    m_dlg.page1().ctl(kSamplingButton).setText(QStringLiteral("开始采样"));
    enableMeasurementButtons({1007, 1019, 1020, 1021, 1022, 1023});
    log("对齐校准超时");
}

void ReplyTimeout::endCommWrite()
{
    tk::Control &button = m_dlg.page5().ctl(1571);
    button.setText(QStringLiteral("写参数"));
    button.setEnabled(true);
    m_st.reqCommWrite = 0;
    log("【通讯配置】写参数超时");
    warn("参数设置超时\r\n请重新下载参数", "下载参数");
}

void ReplyTimeout::enableMeasurementButtons(std::initializer_list<int> ids)
{
    for (int id : ids)
        m_dlg.page1().ctl(id).setEnabled(true);
}

void ReplyTimeout::log(const char *text) { m_dlg.log().LogLine(QString::fromUtf8(text)); }

void ReplyTimeout::warn(const char *text, const char *caption)
{
    m_dlg.ui().messageBox(QString::fromUtf8(text), QString::fromUtf8(caption), tk::Icon::Warning, tk::Buttons::Ok);
}
