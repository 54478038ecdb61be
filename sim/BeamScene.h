#pragma once

#include <QBitArray>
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

    explicit BeamScene(quint32 seed = 1, int objectCount = 2);

    // New random objects from the seed; the fixed pattern is dropped.
    void generate(quint32 seed, int objectCount);
    void setObjects(std::vector<Object> objects);
    const std::vector<Object> &objects() const { return m_objects; }

    // A fixed pattern replaces the objects until it is cleared.
    void setFixedPattern(const QBitArray &blocked) { m_fixed = blocked; }
    void clearFixedPattern() { m_fixed.reset(); }
    bool hasFixedPattern() const { return m_fixed.has_value(); }

    // The blocked beams at the given time; beamCount bits.
    QBitArray blockedAt(qint64 timeMs, int beamCount) const;

private:
    static double centreAt(const Object &object, qint64 timeMs);

    std::vector<Object> m_objects;
    std::optional<QBitArray> m_fixed;
};

} // namespace sim
