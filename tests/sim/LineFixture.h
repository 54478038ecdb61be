#pragma once

// A test line: the in-process backend opened at the curtain's defaults, with
// every received chunk collected.

#include "sim/SimBackend.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

namespace simtest {

class LineFixture : public testing::Test {
protected:
    void SetUp() override
    {
        line.onChunk = [this](const QByteArray &chunk) { chunks.append(chunk); };
        ASSERT_EQ(line.open(QStringLiteral("ttySIM0"), 19200, 'n'), serial::SerialBackend::OpenResult::Ok);
    }

    sim::Curtain &curtain() { return line.curtain(); }

    // Sends a frame and collects the answer.
    QByteArray exchange(const QByteArray &frame)
    {
        chunks.clear();
        line.write(frame);
        return collect();
    }

    // Ticks until the line has been quiet for ten ticks; returns everything
    // received since the chunks were last cleared.
    QByteArray collect()
    {
        int quiet = 0;
        for (int tick = 0; tick < 1000 && quiet < 10; ++tick) {
            const qsizetype before = chunks.size();
            line.tick();
            quiet = chunks.size() == before ? quiet + 1 : 0;
        }
        return chunks.join();
    }

    sim::SimBackend line;
    QList<QByteArray> chunks;
};

} // namespace simtest
