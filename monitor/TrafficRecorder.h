#pragma once

#include "engine/TrafficObserver.h"
#include "monitor/FrameStore.h"
#include "monitor/TrafficCounters.h"

namespace monitor {

// The bus monitor's ear on the line: set on the engine while the monitor is
// open, it turns each of the line owner's reports into a record in the
// bounded store and counts it. Quick by design (a copy of the frame's few
// bytes and a few integers); the texts are made when a row is shown.
class TrafficRecorder : public engine::TrafficObserver {
public:
    explicit TrafficRecorder(int capacity = FrameStore::kDefaultCapacity);
    virtual ~TrafficRecorder() = default;

    void requestSent(const engine::TrafficTime &at, const modbus::Request &request) override;
    void requestNotSent(const engine::TrafficTime &at, const modbus::Request &request, const QString &reason) override;
    void frameReceived(const engine::TrafficTime &at, const QByteArray &frame, const modbus::Judgement &judgement,
                       const modbus::Request *inFlight, std::int64_t roundTripUs) override;
    void replyMissing(const engine::TrafficTime &at, const modbus::Request &request, std::int64_t waitedUs) override;

    const FrameStore &store() const { return m_store; }
    const TrafficCounters &counters() const { return m_counters; }
    // Forgets the frames and zeroes the counters.
    void clear();

    static FrameKind kindOf(const modbus::Judgement &judgement);

private:
    static FrameRecord fromRequest(const engine::TrafficTime &at, const modbus::Request &request, Direction direction);
    void keep(FrameRecord record);

    FrameStore m_store;
    TrafficCounters m_counters;
};

} // namespace monitor
