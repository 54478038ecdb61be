#pragma once

#include "engine/OperationOutcome.h"
#include "engine/Operations.h"
#include "pages/PageHost.h"
#include "toolkit/Dialog.h"

#include <cstdint>
#include <optional>

// One of the seven pages of the main window: a child dialog laid over the
// tab control. The main window runs its initialisation when it is created
// and again each time it is shown, then RefreshPage.
//
// The engine tells a page when an operation of the page begins and ends on
// the line: a page locks what the operation needs left alone, and unlocks it
// when told the operation ended, however it ended.
class Page : public tk::Dialog {
public:
    Page(int templateId, PageHost &host);

    // Reloads every control of the page from the register images.
    virtual void RefreshPage() = 0;

    // The page's read is disabled while it runs, and refreshes the page when
    // it completes.
    virtual void onOperationStarted(engine::Op op);
    virtual void onOperationEnded(const engine::OperationOutcome &outcome);

    // While the pages show a parameter file opened offline, nothing goes to
    // a curtain: true after the box that says so.
    static bool refuseOffline(const SharedState &st, tk::UiServices &ui);

protected:
    PageHost &host() const { return m_host; }
    SharedState &st() const;
    DailyLog &log() const;
    engine::TransactionEngine &engine() const;

    // The page's read operation and the button that starts it.
    void setReadOperation(engine::Op op, int readButton);

    // The warning every page button gives while no curtain is connected.
    // Returns true (and shows the box) when not connected.
    bool refuseUnconnected();
    // The page's read: refused while unconnected or while another operation
    // holds the line; otherwise the engine is asked for it.
    void requestRead();

private:
    PageHost &m_host;
    std::optional<engine::Op> m_readOp;
    int m_readButton = 0;
};
