#pragma once

// Several simulated curtains on one RS-485 line: every request reaches each
// of them, each answers at its own address and rate as the one curtain of a
// SimBackend does, and what they send comes back on the one line. Each
// curtain keeps its own faults. Nothing here keeps two replies from
// overlapping: on the line the program runs, only the curtain asked answers.

#include "link/SerialBackend.h"
#include "sim/Curtain.h"
#include "sim/SimBackend.h"

#include <memory>
#include <vector>

class MultiDropLine : public serial::SerialBackend {
public:
    explicit MultiDropLine(const std::vector<sim::CurtainSettings> &curtains)
    {
        for (const sim::CurtainSettings &settings : curtains) {
            m_curtains.push_back(std::make_unique<sim::Curtain>(settings));
            m_drops.push_back(std::make_unique<sim::SimBackend>(m_curtains.back().get()));
            m_drops.back()->onChunk = [this](const QByteArray &chunk) {
                if (onChunk)
                    onChunk(chunk);
            };
        }
    }

    QString portName() const { return m_drops.front()->portName(); }
    sim::Curtain &curtain(std::size_t k) { return *m_curtains.at(k); }
    std::size_t size() const { return m_curtains.size(); }
    // Every request written to the line, in order.
    const QList<QByteArray> &writtenFrames() const { return m_drops.front()->writtenFrames(); }

    // One engine tick of line time for every curtain.
    void tick()
    {
        for (auto &drop : m_drops)
            drop->tick();
    }

    OpenResult open(const QString &portName, int baudRate, char parity) override
    {
        OpenResult result = OpenResult::Ok;
        for (auto &drop : m_drops)
            result = drop->open(portName, baudRate, parity);
        return result;
    }
    void close() override
    {
        for (auto &drop : m_drops)
            drop->close();
    }
    bool isOpen() const override { return m_drops.front()->isOpen(); }
    void purge() override
    {
        for (auto &drop : m_drops)
            drop->purge();
    }
    bool write(const QByteArray &block) override
    {
        bool written = true;
        for (auto &drop : m_drops)
            written = drop->write(block) && written;
        return written;
    }
    QString errorText() const override { return m_drops.front()->errorText(); }
    long long lineClockUs() const override { return m_drops.front()->lineClockUs(); }

private:
    // The curtains outlive the backends that serve them.
    std::vector<std::unique_ptr<sim::Curtain>> m_curtains;
    std::vector<std::unique_ptr<sim::SimBackend>> m_drops;
};
