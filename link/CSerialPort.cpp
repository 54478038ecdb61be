#include "link/CSerialPort.h"

#include "toolkit/UiServices.h"

CSerialPort::CSerialPort(std::unique_ptr<serial::SerialBackend> backend, tk::UiServices &ui)
    : m_backend(std::move(backend))
    , m_ui(ui)
{
}

CSerialPort::~CSerialPort() { ClosePort(); }

int CSerialPort::InitPort(RxHandler, const QString &, unsigned, char, unsigned, unsigned, unsigned, unsigned, unsigned,
                          unsigned, unsigned, unsigned, unsigned)
{
    return 0;
}

int CSerialPort::StartMonitoring() { return 0; }
void CSerialPort::WriteToPort(const std::uint8_t *, int) {}
void CSerialPort::ClosePort() {}
bool CSerialPort::isOpen() const { return m_backend && m_backend->isOpen(); }
void CSerialPort::onChunk(const QByteArray &) {}
void CSerialPort::onFatal(serial::SerialBackend::Fatal) {}
