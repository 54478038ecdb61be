// The auto-address search on a line that loses and damages frames: two
// curtains on one RS-485 line, each losing or damaging its replies at
// random (seeded), searched as kestra-cli finds them at its fast pace. The
// window's search and kestra-cli's are the same search.

#include "support/KestraFixture.h"
#include "support/MultiDropLine.h"

#include <set>
#include <tuple>

namespace {

struct Heard {
    int address;
    int baud;
    auto operator<=>(const Heard &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Heard &heard) { return os << heard.address << "@" << heard.baud; }

struct Noise {
    const char *name;
    double lost;
    double damaged;
    int seeds; // where this noise's seeds begin, apart from the others'
};

const Noise kNoises[] = {
    {"lost", 0.10, 0.0, 1000},
    {"damaged", 0.0, 0.10, 2000},
    {"lost and damaged", 0.05, 0.05, 3000},
};

const Heard kFirst{17, 19200};
const Heard kSecond{203, 19200};

class NoisySearchTest : public KestraFixture, public ::testing::WithParamInterface<std::tuple<Noise, int>> {
protected:
    // The window on a line with these curtains, each losing and damaging
    // its replies with the given probabilities, its own seed drawn from
    // `seed`; the search at the fast pace from 9600 baud.
    void putOnLine(const std::vector<Heard> &curtains, const Noise &noise, int seed)
    {
        std::vector<sim::CurtainSettings> settings;
        for (const Heard &curtain : curtains) {
            sim::CurtainSettings s;
            s.address = curtain.address;
            s.baudRate = curtain.baud;
            settings.push_back(s);
        }
        dlg.reset();
        auto backend = std::make_unique<MultiDropLine>(settings);
        drops = backend.get();
        line = nullptr;
        for (std::size_t k = 0; k < drops->size(); ++k) {
            sim::FaultPlan &faults = drops->curtain(k).faults();
            faults.seed = quint32(noise.seeds + seed * 10 + int(k));
            faults.drop.probability = noise.lost;
            faults.corruptCrc.probability = noise.damaged;
        }
        AppOptions options;
        options.exeDir = tempDir.path();
        options.backend = std::move(backend);
        options.portLister = std::make_unique<FixedPortLister>(QStringList{drops->portName()});
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->OnInitDialog();
        dlg->setFastLiveRefresh(true);
        dlg->userSelect(IDC_BAUD_COMBO, 0);
    }

    AddressSearch &search() { return dlg->panel().search(); }
    Heard chosen() { return {dlg->panel().address(), dlg->panel().baudRate()}; }

    // Ticks until the search has ended or made every walk it makes before
    // giving up; true when it ended with a curtain's answer.
    bool runSearch()
    {
        for (int ticks = 0; ticks < 200'000; ++ticks) {
            if (!st().busyAutoAddress)
                return logLines.last().startsWith(QStringLiteral("光栅地址："));
            if (search().passesDone() >= search().passesToGiveUp())
                break;
            drops->tick();
            dlg->OnTimer();
        }
        if (st().busyAutoAddress)
            dlg->userClick(IDC_AUTO_ADDRESS);
        return false;
    }

    // As kestra-cli find --all: on after each curtain found, from the
    // address after it, until the search gives up.
    std::set<Heard> findAll()
    {
        dlg->log().onLine = [this](const QString &text) { logLines.append(text); };
        std::set<Heard> heard;
        dlg->userClick(IDC_AUTO_ADDRESS);
        while (runSearch()) {
            heard.insert(chosen());
            search().resumeAfter(chosen().address);
        }
        return heard;
    }

    MultiDropLine *drops = nullptr; // owned by the window's serial port
};

// Every curtain is listed, and nothing else: an answer lost or damaged is
// asked for again, a damaged one at once, a lost one in the next round.
TEST_P(NoisySearchTest, FindAllListsBothCurtainsAndNoOther)
{
    const auto &[noise, seed] = GetParam();
    putOnLine({kFirst, kSecond}, noise, seed);
    EXPECT_EQ(findAll(), (std::set<Heard>{kFirst, kSecond}));
}

// One curtain, at the far end of the search from where it starts: found,
// at its own address and rate.
TEST_P(NoisySearchTest, FindFindsTheCurtain)
{
    const auto &[noise, seed] = GetParam();
    const Heard far{203, 38400};
    putOnLine({far}, noise, seed);
    dlg->log().onLine = [this](const QString &text) { logLines.append(text); };
    dlg->userClick(IDC_AUTO_ADDRESS);
    ASSERT_TRUE(runSearch());
    EXPECT_EQ(chosen(), far);
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, NoisySearchTest,
                         ::testing::Combine(::testing::ValuesIn(kNoises), ::testing::Range(1, 11)),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(std::get<0>(info.param).name);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString() + "_seed" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
