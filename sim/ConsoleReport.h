#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextStream>

namespace sim {

class Curtain;

// What kestra-sim tells on standard error: the curtain it serves and, with
// --verbose, every request and reply on its line.
namespace ConsoleReport {

QString hex(const QByteArray &bytes);

// "kestra-sim: address 65, 19200 baud, parity none, 480 beams" and `where`.
void describe(const Curtain &curtain, const QString &where);

// Each passing object once it has passed, on standard output:
// "object 3 passed 10:04:05.120 .. 10:04:06.020, beams 12..57" (wall clock,
// beams counted from 1).
void tellPassedObjects(Curtain &curtain);

// Each request as "<- 41 03 …" and each reply as "-> …", for either server.
template <typename Server>
void logRequestsAndReplies(Server &server)
{
    QObject::connect(&server, &Server::requestReceived,
                     [](const QByteArray &frame) { QTextStream(stderr) << "<- " << hex(frame) << Qt::endl; });
    QObject::connect(&server, &Server::replyQueued,
                     [](const QByteArray &reply) { QTextStream(stderr) << "-> " << hex(reply) << Qt::endl; });
}

} // namespace ConsoleReport

} // namespace sim
