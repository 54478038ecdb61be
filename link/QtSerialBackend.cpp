/*
 * Answers isOpen and errorText from the QSerialPort it owns, while open returns OtherError, write
 * returns false, and close and purge leave the port untouched.
 */
#include "link/QtSerialBackend.h"

namespace serial {

QtSerialBackend::QtSerialBackend() = default;
QtSerialBackend::~QtSerialBackend() = default;

SerialBackend::OpenResult QtSerialBackend::open(const QString &, int, char) { return OpenResult::OtherError; }
void QtSerialBackend::close() {}
bool QtSerialBackend::isOpen() const { return m_port.isOpen(); }
void QtSerialBackend::purge() {}
bool QtSerialBackend::write(const QByteArray &) { return false; }
QString QtSerialBackend::errorText() const { return m_port.errorString(); }

} // namespace serial
