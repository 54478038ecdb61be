#pragma once

#include "monitor/BeamSample.h"
#include "record/ReplayTimeline.h"

#include <memory>
#include <optional>
#include <vector>

struct SharedState;

namespace monitor {

// The samples of a recording, read straight from its exchanges a slice at
// a time, so that a window can build the picture of an hour's recording
// between its events and a command can stream it. As sampling reads them,
// a sample is a whole reply to a read of the beams (Block4000) and the
// values (Block4100) read after it, stamped with the values' reply as
// kestra-cli watch stamps it; the mask and the scan mode are those of the
// last read of Block3000 (the header's blocks until the recording reads
// them). Beams read without values after them are a sample on their own.
// A cut or damaged recording gives the samples before its damage.
class RecordingSampler {
public:
    explicit RecordingSampler(record::ReadRecording recording);
    ~RecordingSampler();

    const record::ReadRecording &recording() const { return m_timeline.recording(); }

    // Reads on through at most `exchanges` exchanges and appends the samples
    // they hold; false once the recording has been read to its end.
    bool readSome(int exchanges, std::vector<BeamSample> &out);
    // How far the reading has come, 0..1.
    double progress() const;
    bool atEnd() const { return m_next >= m_timeline.exchangeCount(); }
    // The file could not be read again as it was read first.
    bool failed() const { return m_timeline.failed(); }

    // Every sample of a recording at once.
    static std::vector<BeamSample> allOf(record::ReadRecording recording);

private:
    void take(std::uint16_t start, const std::uint16_t *values, int count);

    record::ReplayTimeline m_timeline;
    std::unique_ptr<SharedState> m_images;
    std::optional<BeamSample> m_pending; // beams read, their values not yet
    int m_next = 0;
};

} // namespace monitor
