#include "sim/BeamScene.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace sim {

BeamScene::BeamScene(quint32 seed, int objectCount) { generate(seed, objectCount); }

void BeamScene::generate(quint32 seed, int objectCount)
{
    QRandomGenerator random(seed);
    m_objects.clear();
    for (int k = 0; k < objectCount; ++k) {
        Object o;
        o.start = random.bounded(1.0);
        o.width = 0.02 + random.bounded(0.10);
        o.speed = 0.05 + random.bounded(0.25);
        m_objects.push_back(o);
    }
    m_fixed.reset();
}

void BeamScene::setObjects(std::vector<Object> objects)
{
    m_objects = std::move(objects);
    m_fixed.reset();
}

// The centre runs along a triangle wave between 0 and 1: it bounces off both
// ends of the array.
double BeamScene::centreAt(const Object &object, qint64 timeMs)
{
    const double travelled = object.start + object.speed * (timeMs / 1000.0);
    const double phase = std::fmod(travelled, 2.0);
    return phase <= 1.0 ? phase : 2.0 - phase;
}

QBitArray BeamScene::blockedAt(qint64 timeMs, int beamCount) const
{
    QBitArray blocked(beamCount);
    if (m_fixed) {
        for (int i = 0; i < beamCount && i < m_fixed->size(); ++i)
            blocked.setBit(i, m_fixed->testBit(i));
        return blocked;
    }
    if (beamCount == 0)
        return blocked;
    for (const Object &o : m_objects) {
        // At least one beam wide, so that a small object on a short array
        // still blocks something.
        const double halfWidth = std::max(o.width * beamCount, 1.0) / 2.0;
        const double centre = centreAt(o, timeMs) * beamCount;
        const int first = std::max(0, static_cast<int>(std::ceil(centre - halfWidth - 0.5)));
        const int last = std::min(beamCount - 1, static_cast<int>(std::floor(centre + halfWidth - 0.5)));
        for (int i = first; i <= last; ++i)
            blocked.setBit(i);
    }
    return blocked;
}

} // namespace sim
