#pragma once

#include "engine/EngineHost.h"
#include "pages/Page.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pages {

// The communication page (dialog 138): the curtain's own address, baud rate
// and parity, held in Block3100.
//
//   0x3100  low byte: address 1..247   high byte: parity 0 none, 1 odd, 2 even
//   0x3101  low byte: baud code (1 = 9600, 0 = 19200, 2 = 38400)
//   0x3102  not shown, written back as held
//
// Reading fetches the block. Writing sends it to the curtain at its present
// settings, then follows the curtain to its new ones: the port is closed,
// reopened at the new settings after a pause, the block is read back and
// compared, and on success the connection panel and ComSet.ini keep the new
// settings for every later operation. A write whose acknowledgement does not
// come is read back at the settings it went out at: a curtain that answers
// there says what it holds; one that does not ends by the reply time-out,
// nothing said of where it is.
class _5CommConfig : public Page, public engine::LineProcedure {
public:
    enum ControlId : int {
        IDC_READ = 1570,
        IDC_WRITE = 1571,
        IDC_TITLE = 1042,
        IDC_ADDRESS = 1565,
        IDC_ADDRESS_SPIN = 1566,
        IDC_BAUD = 1568,
        IDC_PARITY = 1569,
    };

    // Ticks between closing the port after the write and reopening it at the
    // new settings: the curtain needs the pause to move (about a second).
    static constexpr int kReopenTicks = 100;

    explicit _5CommConfig(PageHost &host);

    void onInitDialog() override;
    void RefreshPage() override;
    void onClicked(int id) override;
    void onSelChange(int id) override;
    void onEditChange(int id) override;
    void onSpin(int id, int delta) override;
    tk::ControlLook ctlColor(int id) const override;
    void onOperationEnded(const engine::OperationOutcome &outcome) override;

    // The page's write with new serial settings, as if typed and chosen on
    // the page: what is not given stays as the curtain reported it. Arms the
    // write as the write button does (refused while unconnected or while the
    // line is held); its outcome comes with the end of Op::CommWrite.
    void writeSettings(std::optional<int> address, std::optional<int> baudIndex, std::optional<int> parityIndex);

    // The engine runs this once per poll slot; it acts while reqCommWrite is
    // set.
    void step() override;

    // The baud combo lists 9600, 19200, 38400, but the curtain's codes put
    // 19200 first: index 0 is code 1, index 1 code 0, index 2 code 2.
    // What the page offers and shows for a set of register images, on any
    // dialog of its template: the page itself when it is shown, or a view of
    // it without the page (PageViews: the report's, kestra-cli's).
    static void fillLists(tk::Dialog &view);
    static void showImages(tk::Dialog &view, const SharedState &images);

    static int baudCodeOfIndex(int index);
    // -1 for a code that is none of the three.
    static int baudIndexOfCode(int code);

private:
    void onRead();
    void onWrite();

    // The write's four steps, one per poll slot.
    void sendWrite();
    void closeAfterAcknowledgement();
    void readBackUnacknowledged();
    void reopenAtNewSettings();
    void finishWrite();
    void abandonWrite(std::optional<engine::WriteOutcome> outcome);
    void refuseWrite();
    void restoreWriteButton();
    engine::WriteOutcome reportResult();

    // Selects the connection panel's address, baud and parity entries for
    // the settings in registers 0x3100 and 0x3101.
    void movePanelTo(int reg3100, int reg3101);
    void setAddressLowByte(int address);

    // The address the edit shows, exchanged with it as a decimal byte.
    unsigned m_address = 0;
    bool m_unacknowledged = false;
    std::array<std::int32_t, 3> m_heldBefore{}; // Block3100's DeviceImage when the write went out
};

} // namespace pages
