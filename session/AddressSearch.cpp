#include "session/AddressSearch.h"

#include "link/PortName.h"
#include "session/CurtainSession.h"
#include "session/LineChoice.h"
#include "session/LineTexts.h"
#include "setting/ComSetFile.h"

#include <utility>

namespace {

constexpr int kDefaultAddressIndex = ComSetFile::Selection{}.addressIndex;
constexpr int kLastAddress = LineChoice::kAddressCount;
constexpr int kBaudCount = LineChoice::kBaudCount;
// The walks that ask every silent address three times at the fast pace.
constexpr int kFastRounds = 3;

} // namespace

AddressSearch::AddressSearch(CurtainSession &session, LineChoice &line)
    : m_session(session)
    , m_st(session.state())
    , m_line(line)
{
}

void AddressSearch::onButton()
{
    log(QStringLiteral("点击【自动寻址】—按钮"));
    if (m_st.connected == 1) {
        refuse(QStringLiteral("请先断开连接"), LineTexts::kRefusalCaption);
    } else if (m_st.portsAvailable == 0) {
        refuse(LineTexts::kNoPortSelected, LineTexts::kSerialCaption);
    } else if (m_st.busyAutoAddress) {
        end();
        log(QStringLiteral("停止自动寻找"));
    } else {
        m_passesDone = 0;
        start();
    }
}

void AddressSearch::resumeAfter(int address)
{
    const int passesDone = m_passesDone;
    onButton();
    m_passesDone = passesDone;
    if (m_st.busyAutoAddress)
        m_st.SearchAddress = address;
}

int AddressSearch::passesToGiveUp() const
{
    const QString port = m_session.port().portName();
    if (serial::PortName(port).isGateway())
        return 1;
    if (serial::PortName(port).isNetwork())
        return kBaudCount;
    return m_session.engine().fastLine() ? kBaudCount * kFastRounds : kBaudCount;
}

void AddressSearch::start()
{
    engine::TransactionEngine &engine = m_session.engine();
    if (!engine.claimLine(engine::Op::AutoAddress))
        return;
    m_st.SearchAddress = 0;
    if (!engine.OpenLink())
        return;
    m_found = false;
    m_line.setSearching(true);
    m_st.waitProbe = 0;
    m_st.waitBaudSwitch = 0;
    m_ask = {};
    m_lateAnswer = 0;
    m_lastChased = 0;
    m_st.busyAutoAddress = 1;
    log(QStringLiteral("开始自动寻找地址，当前波特率") + QString::number(m_line.baudRate()) + QLatin1Char(' '));
}

void AddressSearch::end()
{
    m_st.busyAutoAddress = 0;
    m_session.engine().CloseLink();
    // Stopped between two baud rates, no address is chosen; a request must
    // never go to address 0.
    if (m_line.addressIndex() < 0)
        m_line.chooseAddressIndex(kDefaultAddressIndex);
    m_line.setSearching(false);
}

// One tick of the search. A probe goes to the next address every
// ProbeIntervalTicks; after address 247 the search moves to the next baud
// rate, closes the port, reopens it at the new rate 51 ticks later and
// starts probing again from address 1 once the countdown has run out. At
// the fast pace a probe follows the last one's window at once, and the
// switch takes two ticks.
void AddressSearch::autoAddressStep()
{
    if (m_st.waitBaudSwitch != 0) {
        m_st.waitProbe = 0;
        if (m_st.waitBaudSwitch < reopenBelow() && m_st.baudSwitched == 0) {
            m_st.baudSwitched = 1;
            // Ticks keep coming while the failure box is open: the search
            // must be over by then.
            if (!m_session.engine().OpenLink([this] { m_st.busyAutoAddress = 0; })) {
                end();
                return;
            }
            log(QStringLiteral("重新打开串口成功"));
            log(QStringLiteral("新波特率为：%1").arg(m_line.baudRate()));
        }
        return;
    }
    engine::TransactionEngine &engine = m_session.engine();
    // At the fast pace the next probe follows as soon as the last one's
    // window has closed; otherwise every ProbeIntervalTicks.
    if (!engine.fastLine() && ++m_st.waitProbe < m_st.ProbeIntervalTicks)
        return;
    // A reply coming in is heard out before the next probe.
    if (!engine.lineFree()) {
        if (!engine.fastLine())
            --m_st.waitProbe;
        return;
    }
    if (m_lateAnswer != 0) {
        m_lastChased = m_lateAnswer;
        ask(std::exchange(m_lateAnswer, 0), true);
        return;
    }
    m_st.waitProbe = 0;
    if (askAgain())
        return;
    ++m_st.SearchAddress;
    if (m_st.SearchAddress > kLastAddress)
        switchBaudRate();
    else
        ask(m_st.SearchAddress, false);
}

// At the fast pace the port opens again at the new rate on the tick after
// the switch, and probing starts on the tick after that; the master keeps
// the silence before the first probe as before any other.
int AddressSearch::reopenBelow() const { return m_session.engine().fastLine() ? kFastBaudSwitchTicks : kReopenBelow; }

void AddressSearch::switchBaudRate()
{
    ++m_passesDone;
    m_ask = {};
    m_lastChased = 0;
    m_st.SearchAddress = 0;
    m_line.chooseAddressIndex(-1);
    m_session.engine().CloseLink();
    m_st.baudSwitched = 0;
    m_st.waitBaudSwitch = m_session.engine().fastLine() ? kFastBaudSwitchTicks : kBaudSwitchTicks;
    // Behind a gateway the line's rate is the gateway's setting: the search
    // walks the unit ids again and leaves the rate as it is.
    if (serial::PortName(m_session.port().portName()).isGateway())
        return;
    m_line.chooseBaudIndex((m_line.baudIndex() + 1) % kBaudCount);
}

// The probe reads one register of the serial settings: any curtain answers
// it, and its reply is stored like a serial-settings read. A confirmation is
// the same request, awaited patiently.
void AddressSearch::ask(int address, bool confirming)
{
    if (address != m_ask.address || confirming != m_ask.confirming)
        m_ask = {address, confirming};
    ++m_ask.count;
    m_ask.awaited = true;
    m_ask.framesBefore = m_st.RxFrameCount;
    m_st.SearchAddress = address;
    m_line.chooseAddressIndex(address - 1);
    // An answer later than a short probe window (an adapter holding it
    // back) is heard in the next probe's; the last address before the rate
    // changes has no next probe, and waits as long as an adapter may hold
    // an answer back.
    using Wait = engine::TransactionEngine::ProbeWait;
    m_session.engine().sendProbe(confirming                ? Wait::Patient
                                 : address == kLastAddress ? Wait::LastOfWalk
                                                           : Wait::Window);
}

// The ask just over got no answer the search believes. Bytes that came back
// damaged say a curtain may be there, and a confirmation asks an address
// that has answered once: both are asked again at once. Silence is not, or
// every silent address would cost three probes: it is asked again when the
// search comes round to it again.
bool AddressSearch::askAgain()
{
    if (!std::exchange(m_ask.awaited, false))
        return false;
    m_ask.damaged = m_ask.damaged || damagedAnswerSeen();
    if ((m_ask.confirming || m_ask.damaged) && m_ask.count <= kAsksAgain) {
        ask(m_ask.address, m_ask.confirming);
        return true;
    }
    return false;
}

// Frames came in while the ask was out, and none was its answer. Through a
// gateway nothing is damaged on the way: what comes back is the gateway's
// own word that nothing answered, or an answer to an earlier request.
bool AddressSearch::damagedAnswerSeen() const
{
    return m_st.RxFrameCount != m_ask.framesBefore && !serial::PortName(m_session.port().portName()).isGateway();
}

// At the fast pace a probe's answer is asked for once more, patiently,
// before it is believed: a stray frame in the short window must not end the
// search.
void AddressSearch::autoAddressFound()
{
    m_ask.awaited = false;
    if (m_session.engine().fastLine() && !m_ask.confirming) {
        ask(m_st.SearchAddress, true);
        return;
    }
    m_found = true;
    end();
    log(QStringLiteral("停止自动寻找"));
    log(QStringLiteral("光栅地址：%1   光栅波特率：%2").arg(m_st.SearchAddress).arg(m_line.baudRate()));
}

// An answer that came after its probe's window is not lost: that address is
// asked again, patiently, and the search goes on after it. Only an address
// asked before can answer late; one ahead is a damaged answer to the ask out,
// and an address chased once in a walk is not chased again, so that a
// curtain that answers from a wrong address cannot hold the search.
void AddressSearch::autoAddressHeardLate(int address)
{
    if (m_st.busyAutoAddress && !m_ask.confirming && address > m_lastChased && address < m_ask.address)
        m_lateAnswer = address;
}

void AddressSearch::log(const QString &text) { m_session.log().LogLine(text); }

void AddressSearch::refuse(const QString &text, const QString &caption)
{
    log(text);
    m_session.ui().messageBox(text, caption, tk::Icon::Warning, tk::Buttons::Ok);
}
