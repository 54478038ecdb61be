#pragma once

#include "engine/EngineHost.h"
#include "engine/TransactionEngine.h"
#include "link/CSerialPort.h"
#include "model/SharedState.h"
#include "pages/WindowExtension.h"
#include "pages/config/_2SystemConfig.h"
#include "pages/config/_3AnalogConfig.h"
#include "pages/config/_4DiscreteConfig.h"
#include "pages/config/_5CommConfig.h"
#include "pages/config/_6PNVersionInfo.h"
#include "pages/config/_7SystemDiagno.h"
#include "pages/measurement/_1MeasurementData.h"
#include "paramfile/ParameterFile.h"
#include "setting/DailyLog.h"
#include "toolkit/Dialog.h"
#include "toolkit/ReportingUi.h"
#include "window/AppOptions.h"
#include "window/ConnectionPanel.h"
#include "window/HelpMenu.h"
#include "window/MainWindowIds.h"
#include "window/PageSwitcher.h"
#include "window/PanelHost.h"

#include <array>
#include <cstdint>
#include <functional>

// The main window: the connection panel, the seven pages on the tab
// control, the menu, and the engine that runs every exchange with the curtain
// on its tick. Headless: the Qt layer renders it. The engine reaches the
// panel and the pages only through the EngineHost the window implements.
// Every box the window, its pages and the engine show goes through this one,
// which must exist before the dialog it is handed to.
struct CKESTRADlgBoxes {
    explicit CKESTRADlgBoxes(tk::UiServices &ui)
        : reportingUi(ui)
    {
    }
    tk::ReportingUi reportingUi;
};

class CKESTRADlg : private CKESTRADlgBoxes, public tk::Dialog, private engine::EngineHost, private PanelHost {
public:
    static constexpr int kPageCount = 7;

    CKESTRADlg(tk::UiServices &ui, AppOptions options);
    ~CKESTRADlg() override;

    // --- the window's handlers ------------------------------------------
    void OnInitDialog() override;
    void OnClicked(int id) override;
    void OnTabChange(int id) override;
    void OnMenu(int command) override;
    void OnSysCommand(int command) override;
    void OnCancel() override;
    tk::ControlLook CtlColor(int id) const override;

    // One tick of the engine (every kTickIntervalMs).
    void OnTimer();
    // A chunk received by the serial kit (WM_SERIAL_RXDATA).
    int OnSerialRxData(const std::uint8_t *bytes, const RxChunkInfo &info);

    // --- shared parts ---------------------------------------------------
    SharedState &state() override { return m_state; }
    DailyLog &log() override { return m_log; }
    CSerialPort &port() { return m_port; }
    engine::TransactionEngine &engine() override { return m_engine; }
    ConnectionPanel &panel() { return m_panel; }
    PageSwitcher &pageSwitcher() { return m_pageSwitcher; }
    ParameterFile &parameterFile() { return m_parameterFile; }
    HelpMenu &helpMenu() { return m_helpMenu; }
    const QString &exeDir() const { return m_exeDir; }
    // ComSet.ini, Parameter.ini, the INI files and Log/.
    const QString &settingDir() const override { return m_setting.folder; }
    const SettingLocation &settingLocation() const { return m_setting; }

    pages::_1MeasurementData &page1() { return m_page1; }
    pages::_2SystemConfig &page2() { return m_page2; }
    pages::_3AnalogConfig &page3() { return m_page3; }
    pages::_4DiscreteConfig &page4() { return m_page4; }
    pages::_5CommConfig &page5() { return m_page5; }
    pages::_6PNVersionInfo &page6() { return m_page6; }
    pages::_7SystemDiagno &page7() { return m_page7; }
    Page &page(int index) { return *m_pageTable[index]; }

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int index) { m_currentPage = std::uint8_t(index); }
    int lastAnswer = 0;

    // Shows the page of currentPage, runs its initialisation again and its
    // RefreshPage (after connect, read-all, import).
    void showCurrentPage() override;
    // Hides the current page and shows the notice "请先连接光栅！".
    void hideCurrentPage();

    // A part built on the window that takes the menu commands the window
    // does not know; it must outlive the window's use of it.
    void setExtension(WindowExtension *extension) { m_extension = extension; }

    // Live data polled by slots or as fast as the line allows; the menu
    // item shows it.
    void setFastLiveRefresh(bool fast);

    // The language the window shows (the core's texts, the log and the
    // files stay Chinese). Chosen at the window's initialisation; the menu
    // changes it at once and remembers it.
    tk::Language language() const { return m_language; }

    // --- the windows of the 视图 menu ------------------------------------------
    // They are Qt windows beyond the system's dialogs: the Qt layer opens
    // them when told the command (none is set without a display).
    void setWindowOpener(std::function<void(int command)> opener) { m_windowOpener = std::move(opener); }
    // Told after the measurement page has shown each reply of live sampling
    // (the trend window while it is open; nothing otherwise).
    void setLiveDataObserver(std::function<void()> observer) { m_liveDataObserver = std::move(observer); }

    // The text of edit 1058 and the count in 1059.
    void setExceptionText(const QString &text);
    void showExceptionCount() override;

private:
    void OnFastRefresh();
    void OnLanguage(tk::Language language);
    void showLanguage(tk::Language language);
    void logSettingLocation();

    // PageHost, PanelHost
    tk::UiServices &pageUi() override { return ui(); }
    tk::Dialog &windowControls() override { return *this; }
    void showDisconnected() override;
    void showLineSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex) override;
    void rememberLineSettings() override;

    // engine::EngineHost
    void LogLine(const QString &text) override;
    engine::LinkSettings linkSettings() const override;
    int deviceAddress() const override;
    void showLinkOpen(bool open) override;
    engine::OpenFailureAdvice adviseOpenFailure() const override;
    void showReplyState(const QString &exceptionText, std::int64_t exceptionCount) override;
    void scanPorts() override;
    void autoAddressStep() override;
    void autoAddressFound() override;
    void autoAddressHeardLate(int address) override;
    void operationStarted(engine::Op op) override;
    void operationEnded(engine::Op op, engine::Ending ending) override;
    void liveDataArrived() override;
    void replyTimedOut() override;
    void advise(const QString &advice);
    // A box is about to open: the daily log says what it says, unless the
    // line just written says it already.
    void logBox(const QString &text);
    // The page that shows an operation, or nullptr.
    Page *pageOf(engine::Op op);

    SharedState m_state;
    DailyLog m_log;
    std::uint64_t m_boxLineEntry = 0; // the log entry that said the last box
    QString m_exeDir;
    SettingLocation m_setting;
    CSerialPort m_port;
    engine::TransactionEngine m_engine;
    ConnectionPanel m_panel;
    PageSwitcher m_pageSwitcher;
    HelpMenu m_helpMenu;
    ParameterFile m_parameterFile;

    pages::_1MeasurementData m_page1;
    pages::_2SystemConfig m_page2;
    pages::_3AnalogConfig m_page3;
    pages::_4DiscreteConfig m_page4;
    pages::_5CommConfig m_page5;
    pages::_6PNVersionInfo m_page6;
    pages::_7SystemDiagno m_page7;
    std::array<Page *, kPageCount> m_pageTable{};
    std::uint8_t m_currentPage = 0;
    std::optional<bool> m_fastLiveRefreshOption;
    std::optional<tk::Language> m_languageOption;
    tk::Language m_language = tk::Language::Chinese;
    std::function<void(int)> m_windowOpener;
    std::function<void()> m_liveDataObserver;
    WindowExtension *m_extension = nullptr;
};
