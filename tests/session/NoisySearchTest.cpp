// The auto-address search on a line that loses and damages frames: two
// curtains on one RS-485 line, or one far from where the search starts,
// with the line's faults seeded, searched as kestra-cli searches at its fast
// pace. The window's search and kestra-cli's are the same search, the
// session's.

#include "LoneSession.h"
#include "support/MultiDropLine.h"

#include <optional>

#include <set>
#include <tuple>

namespace {

struct Heard {
    int address;
    int baud;
    auto operator<=>(const Heard &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Heard &heard) { return os << heard.address << "@" << heard.baud; }

// What the line does to the frames; each row's seeds apart from the others'.
struct Noise {
    const char *name;
    int seeds;
    double lost = 0.0;      // replies lost
    double damaged = 0.0;   // replies with a damaged CRC
    double bitErrors = 0.0; // each byte both ways
    int adapterLatencyMs = 0;
    bool echo = false; // the master's adapter hears its own requests
};

std::ostream &operator<<(std::ostream &os, const Noise &noise) { return os << noise.name; }

const Heard kFirst{17, 19200};
const Heard kSecond{203, 19200};
const Heard kFar{203, 38400};

class NoisyLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A session on a line with these curtains and this noise, each
    // curtain's faults seeded from `seed`; the search at the fast pace from
    // 9600 baud.
    void putOnLine(const std::vector<Heard> &curtains, const Noise &noise, int seed)
    {
        std::vector<sim::CurtainSettings> settings;
        for (const Heard &curtain : curtains) {
            sim::CurtainSettings s;
            s.address = curtain.address;
            s.baudRate = curtain.baud;
            settings.push_back(s);
        }
        auto backend = std::make_unique<MultiDropLine>(settings);
        MultiDropLine *drops = backend.get();
        for (std::size_t k = 0; k < drops->size(); ++k) {
            sim::FaultPlan &faults = drops->curtain(k).faults();
            faults.seed = quint32(noise.seeds + seed * 10 + int(k));
            faults.drop.probability = noise.lost;
            faults.corruptCrc.probability = noise.damaged;
            faults.bitErrorRate = noise.bitErrors;
            faults.adapterLatencyMs = noise.adapterLatencyMs;
            // One adapter on the line: one echo of each request.
            faults.echo = noise.echo && k == 0;
        }
        const QString port = drops->portName();
        lone = std::make_unique<LoneSession>(dir.path(), std::move(backend), port, [drops] { drops->tick(); });
        lone->session->engine().setLiveRefresh(engine::TransactionEngine::LiveRefresh::Fast);
        lone->choice().chooseBaudIndex(0);
    }

    AddressSearch &search() { return lone->session->search(); }
    Heard chosen() { return {lone->choice().address(), lone->choice().baudRate()}; }

    // Ticks until the search has ended or made every walk it makes before
    // giving up; true when it ended with a curtain's answer.
    bool runSearch()
    {
        for (int ticks = 0; ticks < 200'000; ++ticks) {
            if (!lone->st().busyAutoAddress)
                return search().found();
            if (search().passesDone() >= search().passesToGiveUp())
                break;
            lone->tick();
        }
        if (lone->st().busyAutoAddress)
            search().onButton();
        return false;
    }

    // As kestra-cli find: the curtain the search ends at, if any.
    std::optional<Heard> find()
    {
        search().onButton();
        return runSearch() ? std::optional(chosen()) : std::nullopt;
    }

    // As kestra-cli find --all: on after each curtain found, from the
    // address after it, until the search gives up.
    std::set<Heard> findAll()
    {
        std::set<Heard> heard;
        search().onButton();
        while (runSearch()) {
            heard.insert(chosen());
            search().resumeAfter(chosen().address);
        }
        return heard;
    }

    QTemporaryDir dir;
    std::unique_ptr<LoneSession> lone;
};

// A byte damaged one time in 75 damages one request in ten (8 bytes) and
// about one answer in eleven (7 bytes).
const Noise kNoises[] = {
    {.name = "lost", .seeds = 1000, .lost = 0.10},
    {.name = "damaged", .seeds = 2000, .damaged = 0.10},
    {.name = "lost_and_damaged", .seeds = 3000, .lost = 0.05, .damaged = 0.05},
    {.name = "bit_errors", .seeds = 4000, .bitErrors = 1.0 / 75},
    {.name = "adapter_latency", .seeds = 5000, .lost = 0.05, .damaged = 0.05, .adapterLatencyMs = 16},
    {.name = "echo", .seeds = 6000, .lost = 0.05, .damaged = 0.05, .echo = true},
};

class NoisySearchTest : public NoisyLine, public ::testing::WithParamInterface<std::tuple<Noise, int>> {};

// Every curtain is listed, and nothing else: an answer damaged is asked for
// again at once, one lost when the search comes round again.
TEST_P(NoisySearchTest, FindAllListsBothCurtainsAndNoOther)
{
    const auto &[noise, seed] = GetParam();
    putOnLine({kFirst, kSecond}, noise, seed);
    EXPECT_EQ(findAll(), (std::set<Heard>{kFirst, kSecond}));
}

// One curtain, at the far end of the search from where it starts: found at
// its own address and rate.
TEST_P(NoisySearchTest, FindFindsTheCurtain)
{
    const auto &[noise, seed] = GetParam();
    putOnLine({kFar}, noise, seed);
    EXPECT_EQ(find(), kFar);
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, NoisySearchTest,
                         ::testing::Combine(::testing::ValuesIn(kNoises), ::testing::Range(1, 11)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A byte in ten damaged: more than half the requests and answers. The
// search may miss a curtain there, but lists none that is not on the line.
class HeavyNoiseTest : public NoisyLine, public ::testing::WithParamInterface<int> {};

TEST_P(HeavyNoiseTest, NothingButTheCurtainsIsListed)
{
    putOnLine({kFirst, kSecond}, {.name = "bits", .seeds = 8000, .bitErrors = 0.10}, GetParam());
    for (const Heard &heard : findAll())
        EXPECT_TRUE(heard == kFirst || heard == kSecond) << heard;
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, HeavyNoiseTest, ::testing::Range(1, 11));

} // namespace
