#pragma once

// A recording of a simulated curtain whose objects pass one after another,
// made in memory as the line would see it: the settings read once, then
// each sample the beams (Block4000) and the values (Block4100). The scene
// says which objects passed, and when.

#include "link/ModbusRequest.h"
#include "record/Recording.h"
#include "sim/Curtain.h"

#include <vector>

struct SimulatedRecording {
    record::RecordingHeader header;
    std::vector<record::Record> records;
    // Every object that started before the recording's end, on the
    // curtain's clock (which starts with the recording). A sample shows the
    // beams as they were kReplyMs before the reply it is stamped with.
    std::vector<sim::BeamScene::Passage> passages;
};

inline QByteArray readRequest(int address, int function, int start, int count)
{
    QByteArray frame;
    for (int b : {address, function, start >> 8, start & 0xFF, count >> 8, count & 0xFF})
        frame.append(char(b));
    modbus::appendCrc(frame);
    return frame;
}

inline constexpr std::uint32_t kReplyMs = 8;

inline SimulatedRecording simulatedRecording(quint32 seed, int seconds, int beams = 96, int sampleMs = 50)
{
    sim::CurtainSettings settings;
    settings.beamCount = beams;
    settings.sceneSeed = seed;
    settings.passingObjects = true;
    sim::Curtain curtain(settings);
    SimulatedRecording out;
    out.header.programVersion = QStringLiteral("test");
    out.header.startedMs = 1'767'600'000'000; // 2026-01-05 08:00 UTC
    out.header.portName = QStringLiteral("/dev/ttyUSB0");
    out.header.baudRate = 19200;
    out.header.address = std::uint8_t(settings.address);
    QList<quint16> mask;
    curtain.read(sim::RegisterKind::Holding, 0x3000, 56, &mask);
    out.header.blocks.push_back({0x3000, std::vector<std::uint16_t>(mask.begin(), mask.end())});

    // Each reply comes 8 ms after its request, on the curtain's clock; the
    // beams are read 20 ms before the values, which stamp the sample, the
    // curtain's clock standing still between the two.
    const auto exchange = [&](int function, int start, int count, int earlierMs) {
        const auto atMs = std::uint32_t(curtain.timeMs() - earlierMs);
        const QByteArray request = readRequest(settings.address, function, start, count);
        out.records.push_back({atMs, record::Direction::Sent, request});
        if (const std::optional<sim::Transmission> reply = curtain.receive(request))
            out.records.push_back({atMs + kReplyMs, record::Direction::Received, reply->bytes});
    };
    while (curtain.timeMs() < qint64(seconds) * 1000) {
        curtain.advance(sampleMs);
        exchange(0x04, 0x4000, 44, 20);
        exchange(0x04, 0x4100, 22, 0);
    }
    out.passages = curtain.scene().passagesUntil(qint64(seconds) * 1000, beams);
    return out;
}
