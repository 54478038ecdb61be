#pragma once

#include <QBitArray>
#include <QRandomGenerator>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace sim {

// What stands in the light: objects that move to and fro through the beam
// array, or a fixed pattern of blocked beams. Positions are fractions of the
// array's length, so the same scene fits any beam count. The scene is a pure
// function of its seed and the time: two curtains with the same seed show the
// same beams at the same moment.
class BeamScene {
public:
    struct Object {
        double start; // centre at time 0, 0..1
        double width; // 0..1 of the array
        double speed; // array lengths per second; the object turns at the ends
    };

    // An object passing through the light, as on a conveyor: it blocks the
    // beams first..last from fromMs until untilMs (not included).
    struct Passage {
        qint64 fromMs = 0;
        qint64 untilMs = 0;
        int firstBeam = 0;
        int lastBeam = 0;
    };

    explicit BeamScene(quint32 seed = 1, int objectCount = 2);

    // New random objects from the seed; the fixed pattern is dropped.
    void generate(quint32 seed, int objectCount);
    void setObjects(std::vector<Object> objects);
    const std::vector<Object> &objects() const { return m_objects; }

    // Objects then pass one after another, each blocking a run of beams for
    // a while with a gap of clear beams between two, all following from the
    // seed; generate() or setObjects() go back to moving objects.
    void setPassing(quint32 seed);
    bool passing() const { return m_passing; }
    // The objects that start before `untilMs`, in order (none unless passing).
    std::vector<Passage> passagesUntil(qint64 untilMs, int beamCount) const;

    // A fixed pattern replaces the objects until it is cleared.
    void setFixedPattern(const QBitArray &blocked) { m_fixed = blocked; }
    void clearFixedPattern() { m_fixed.reset(); }
    bool hasFixedPattern() const { return m_fixed.has_value(); }

    // The blocked beams at the given time; beamCount bits.
    QBitArray blockedAt(qint64 timeMs, int beamCount) const;

private:
    static double centreAt(const Object &object, qint64 timeMs);
    // A passing object in fractions of the array, made from the seed.
    struct Pass {
        qint64 fromMs;
        qint64 untilMs;
        double position; // its first beam, 0..1
        double width;    // 0..1
    };
    void passesUntil(qint64 untilMs) const;
    static Passage inBeams(const Pass &pass, int beamCount);

    std::vector<Object> m_objects;
    bool m_passing = false;
    // The passing objects made so far, extended as time goes on.
    mutable std::vector<Pass> m_passes;
    mutable std::optional<QRandomGenerator> m_passRandom;
    std::optional<QBitArray> m_fixed;
};

} // namespace sim
