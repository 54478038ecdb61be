// The search at the line's speed: the window each probe is given on each
// kind of line, the silence kept before every probe, the short switch of
// rate at the fast pace, and a curtain behind an adapter's latency timer
// found with and without the line check's figure.

#include "LoneSession.h"
#include "engine/ProbeWindow.h"
#include "session/LineCheck.h"
#include "session/LineCheckFindings.h"

#include <algorithm>

namespace {

using engine::TransactionEngine;

constexpr const char *kServerPort = "tcp://127.0.0.1:4001"; // a network serial server

// A session on the simulated curtain's line, the line answering to `port`.
struct SearchLine {
    SearchLine(const QString &dir, const QString &port, const sim::CurtainSettings &settings = {})
        : curtain(settings)
    {
        auto backend = std::make_unique<sim::SimBackend>(&curtain);
        line = backend.get();
        line->setPortName(port);
        lone = std::make_unique<LoneSession>(dir, std::move(backend), port, [this] { line->tick(); });
    }
    TransactionEngine &engine() { return lone->session->engine(); }
    AddressSearch &search() { return lone->session->search(); }

    // The search from 9600 baud at the fast pace, to its end.
    bool searchFrom9600()
    {
        engine().setLiveRefresh(TransactionEngine::LiveRefresh::Fast);
        lone->choice().chooseBaudIndex(0);
        search().onButton();
        return lone->tickUntil([&] { return !lone->st().busyAutoAddress; }, 20000) && search().found();
    }

    sim::Curtain curtain; // outlives the session's line
    sim::SimBackend *line = nullptr;
    std::unique_ptr<LoneSession> lone;
};

struct WindowCase {
    const char *name;
    const char *port;
    bool pseudoTerminal; // as the session finds the port chosen
    int tunedMs;         // what the line check kept for the adapter; 0: nothing
    int baudIndex;       // 9600, 19200, 38400
    bool fast;
    long long windowUs;     // from the writing
    long long lastOfWalkUs; // the window of address 247
};

std::ostream &operator<<(std::ostream &os, const WindowCase &c) { return os << c.name; }

// At 9600 baud without parity a character takes 1042 µs, the probe's 8
// 8334 µs and its answer's 7 7292 µs, and the gap is 3646 µs; at 38400:
// 261, 2084, 1823 and 1750 µs.
const WindowCase kWindows[] = {
    // The request, one character, the curtain's 4 ms and an adapter's 16 ms,
    // and the gap.
    {"adapter_unmeasured", "ttySIM0", false, 0, 0, true, 8334 + 1042 + 20'000 + 3646, 8334 + 1042 + 20'000 + 3646},
    // The request, then what the check measured from the request's end.
    {"adapter_tuned", "ttySIM0", false, 7, 2, true, 2084 + 7000, 2084 + 261 + 20'000 + 1750},
    // A pseudo-terminal: the request and the whole answer at the baud rate,
    // the curtain's 4 ms and 1 ms, from the writing.
    {"pseudo_terminal", "ttySIM0", true, 0, 0, true, 8334 + 4000 + 7292 + 1000, 8334 + 1042 + 20'000 + 3646},
    {"pseudo_terminal_38400", "ttySIM0", true, 0, 2, true, 2084 + 4000 + 1823 + 1000, 2084 + 261 + 20'000 + 1750},
    // What the check measured there counts from the writing too; a longer
    // figure holds for the last address as well.
    {"pseudo_terminal_tuned", "ttySIM0", true, 30, 2, true, 30'000, 30'000},
    // A network serial server's round trip is the network's: nothing
    // measured, it waits as through an unmeasured adapter.
    {"network_server", kServerPort, false, 0, 2, true, 2084 + 261 + 20'000 + 1750, 2084 + 261 + 20'000 + 1750},
    // A gateway answers in its own time: the last unit id waits for ticks.
    {"gateway", "modbus-tcp://127.0.0.1:1502", false, 0, 2, true, 2084 + 261 + 20'000 + 1750, 0},
    // The standard pace waits ProbeIntervalTicks whatever the line.
    {"standard_pace", "ttySIM0", true, 10, 0, false, 0, 0},
};

class ProbeWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ProbeWindowTest, IsTheLinesOwnWhereNoAdapterStandsBetween)
{
    QTemporaryDir dir;
    const WindowCase &c = GetParam();
    SearchLine search(dir.path(), QString::fromUtf8(c.port));
    TransactionEngine &engine = search.engine();
    engine.setProbeAllowanceUs(1000LL * c.tunedMs, c.pseudoTerminal);
    engine.setLiveRefresh(c.fast ? TransactionEngine::LiveRefresh::Fast : TransactionEngine::LiveRefresh::Standard);
    search.lone->choice().chooseBaudIndex(c.baudIndex);
    ASSERT_TRUE(engine.OpenLink());

    EXPECT_EQ(engine.probeWindowUs(), c.windowUs);
    if (c.fast) {
        EXPECT_EQ(engine::lastProbeWindowUs(engine.probeLine()), c.lastOfWalkUs);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProbeWindowTest, ::testing::ValuesIn(kWindows),
                         [](const auto &info) { return std::string(info.param.name); });

class SearchPaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

sim::CurtainSettings curtainAt(int address, int baudRate)
{
    sim::CurtainSettings settings;
    settings.address = address;
    settings.baudRate = baudRate;
    return settings;
}

// The worst case on a pseudo-terminal, with its short windows:
// every probe keeps the silence after the last byte on the line, and none
// follows a silent one before that one's window has closed.
TEST_F(SearchPaceTest, EveryProbeKeepsTheSilenceAndItsWholeWindow)
{
    SearchLine search(dir.path(), QStringLiteral("ttySIM0"), curtainAt(247, 38400));
    search.engine().setProbeAllowanceUs(0, true);
    ASSERT_TRUE(search.searchFrom9600());
    EXPECT_EQ(search.lone->choice().address(), 247);
    EXPECT_EQ(search.lone->choice().baudRate(), 38400);

    const QList<QByteArray> &frames = search.line->writtenFrames();
    const QList<qint64> &silenceUs = search.line->silenceBeforeWritesUs();
    ASSERT_EQ(frames.size(), 3 * 247 + 1); // every address at each rate, and the confirmation
    const struct {
        int gapUs, requestUs, windowUs;
    } rates[] = {{3646, 8334, 20'626}, {1823, 4167, 12'813}, {1750, 2084, 8907}};
    for (qsizetype k = 1; k < frames.size(); ++k) {
        const auto &rate = rates[std::min<qsizetype>(k / 247, 2)];
        EXPECT_GE(silenceUs[k], rate.gapUs) << k;
        const bool firstAtItsRate = k % 247 == 0;
        if (!firstAtItsRate && k < 3 * 247) {
            EXPECT_GE(silenceUs[k] + rate.requestUs, rate.windowUs) << k;
        }
    }
}

// At the fast pace the port opens again at the next rate on the tick after
// the switch, and the first probe there goes out on the tick after that.
TEST_F(SearchPaceTest, AtTheFastPaceTheRateChangesInTwoTicks)
{
    SearchLine search(dir.path(), QStringLiteral("ttySIM0"), curtainAt(1, 19200));
    search.curtain.faults().silent = true; // nobody at 9600
    search.engine().setLiveRefresh(TransactionEngine::LiveRefresh::Fast);
    search.lone->choice().chooseBaudIndex(0);
    search.search().onButton();
    SharedState &st = search.lone->st();
    ASSERT_TRUE(search.lone->tickUntil([&] { return st.waitBaudSwitch != 0; }, 5000));
    EXPECT_EQ(search.line->writtenFrames().size(), 247);
    EXPECT_FALSE(search.line->isOpen());
    search.curtain.faults().silent = false;

    search.lone->logLines.clear();
    search.lone->tick();
    EXPECT_TRUE(search.line->isOpen());
    EXPECT_EQ(search.lone->logLines, (QStringList{"重新打开串口成功", "新波特率为：19200"}));
    search.lone->tick();
    ASSERT_EQ(search.line->writtenFrames().size(), 248);
    EXPECT_EQ(quint8(search.line->writtenFrames().last()[0]), 1);
    ASSERT_TRUE(search.lone->tickUntil([&] { return !st.busyAutoAddress; }, 100));
    EXPECT_TRUE(search.lone->logged(QStringLiteral("光栅地址：1   光栅波特率：19200")));
}

// Behind a 16 ms latency timer every answer comes after a short window: the
// search chases it, the last address waits as long as such an adapter holds
// an answer back, and with the window the line check measured there it is
// found at once.
struct LatencyCase {
    const char *name;
    int address;
    int baudRate;
    bool checkedFirst; // the line check's figure kept before the search
};

std::ostream &operator<<(std::ostream &os, const LatencyCase &c) { return os << c.name; }

class LatencySearchTest : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(LatencySearchTest, FindsTheCurtainBehindTheAdapter)
{
    QTemporaryDir dir;
    const LatencyCase &c = GetParam();
    // Unmeasured, the shortest windows: a pseudo-terminal's (the simulator's
    // latency timer then stands where no adapter is expected).
    SearchLine search(dir.path(), c.checkedFirst ? QString::fromUtf8(kServerPort) : QStringLiteral("ttySIM0"),
                      curtainAt(c.address, c.baudRate));
    search.curtain.faults().adapterLatencyMs = 16;
    if (!c.checkedFirst)
        search.engine().setProbeAllowanceUs(0, true);
    if (c.checkedFirst) {
        search.lone->choice().chooseAddressIndex(c.address - 1);
        search.lone->choice().chooseBaudIndex(LineChoice::baudIndexOf(c.baudRate));
        ASSERT_TRUE(search.lone->connect());
        LineCheck check(*search.lone->session);
        ASSERT_TRUE(check.start(3'000'000));
        ASSERT_TRUE(search.lone->tickUntil([&] { return check.step(); }, 5000));
        const auto kept =
            keepRecommendation(*search.lone->session, findingsOf(check, *search.lone->session).recommended);
        ASSERT_TRUE(kept);
        EXPECT_GE(kept->probeWindowMs, 20);
        search.lone->session->disconnect();
    }
    ASSERT_TRUE(search.searchFrom9600());
    EXPECT_EQ(search.lone->choice().address(), c.address);
    EXPECT_EQ(search.lone->choice().baudRate(), c.baudRate);
}

INSTANTIATE_TEST_SUITE_P(Table, LatencySearchTest,
                         ::testing::Values(LatencyCase{"last_address_unmeasured", 247, 38400, false},
                                           LatencyCase{"chased_unmeasured", 120, 19200, false},
                                           LatencyCase{"last_address_after_the_check", 247, 38400, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
