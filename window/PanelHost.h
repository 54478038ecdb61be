#pragma once

class CurtainSession;
namespace tk {
class Dialog;
}

// What the connection panel sees of the main window it sits in: the
// session it connects, the window's own controls (the panel's combos,
// button and picture are among them, and the menu), and the page area,
// which the notice covers while no curtain is connected.
class PanelHost {
public:
    virtual CurtainSession &session() = 0;
    virtual tk::Dialog &windowControls() = 0;
    // Disconnected: the page shown is hidden behind the notice, and the
    // measurement page's values are marked as no longer the curtain's.
    virtual void showDisconnected() = 0;
    // Connected: the page shown runs its initialisation and shows the images.
    virtual void showCurrentPage() = 0;

protected:
    ~PanelHost() = default;
};
