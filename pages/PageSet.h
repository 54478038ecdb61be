#pragma once

#include "engine/Operations.h"
#include "pages/config/_2SystemConfig.h"
#include "pages/config/_3AnalogConfig.h"
#include "pages/config/_4DiscreteConfig.h"
#include "pages/config/_5CommConfig.h"
#include "pages/config/_6PNVersionInfo.h"
#include "pages/config/_7SystemDiagno.h"
#include "pages/measurement/_1MeasurementData.h"

#include <array>

// The seven pages of the tab control, in tab order, on the host that holds
// them: the main window, or a report's pages that nobody sees.
class PageSet {
public:
    static constexpr int kCount = 7;

    explicit PageSet(PageHost &host);

    pages::_1MeasurementData &page1() { return m_page1; }
    pages::_2SystemConfig &page2() { return m_page2; }
    pages::_3AnalogConfig &page3() { return m_page3; }
    pages::_4DiscreteConfig &page4() { return m_page4; }
    pages::_5CommConfig &page5() { return m_page5; }
    pages::_6PNVersionInfo &page6() { return m_page6; }
    pages::_7SystemDiagno &page7() { return m_page7; }
    Page &page(int index) { return *m_table[index]; }
    const std::array<Page *, kCount> &all() const { return m_table; }

    // The pages a parameter file opened offline fills: the system, analog
    // and discrete pages (tabs 1 to 3).
    static constexpr bool showsParameterFile(int index) { return index >= 1 && index <= 3; }

    // The page that shows an operation, or nullptr.
    Page *pageOf(engine::Op op);

    // An operation has the line: its page locks what it needs left alone.
    void operationStarted(engine::Op op);
    // It has ended: the measurement page notes how (a time-out makes its
    // values old), and the operation's page unlocks. Connecting and reading
    // everything end on the front end itself; the download of imported
    // parameters has no page.
    void operationEnded(const engine::OperationOutcome &outcome);

    // Initialises the page and shows the images on it, as a page switch
    // does.
    void show(int index);

private:
    pages::_1MeasurementData m_page1;
    pages::_2SystemConfig m_page2;
    pages::_3AnalogConfig m_page3;
    pages::_4DiscreteConfig m_page4;
    pages::_5CommConfig m_page5;
    pages::_6PNVersionInfo m_page6;
    pages::_7SystemDiagno m_page7;
    std::array<Page *, kCount> m_table;
};
