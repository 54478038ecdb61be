#include "sim/BeamScene.h"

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
    m_passing = false;
}

void BeamScene::setObjects(std::vector<Object> objects)
{
    m_objects = std::move(objects);
    m_fixed.reset();
    m_passing = false;
}

void BeamScene::setPassing(quint32 seed)
{
    m_passing = true;
    m_passes.clear();
    m_passRandom.emplace(seed);
    m_fixed.reset();
}

// Each object stays 0.3 to 1.5 s in the light and the next comes 0.3 to
// 2 s after it has left: far longer than a sample, so that each is seen.
void BeamScene::passesUntil(qint64 untilMs) const
{
    QRandomGenerator &random = *m_passRandom;
    while (m_passes.empty() || m_passes.back().fromMs < untilMs) {
        const qint64 clearFrom = m_passes.empty() ? 0 : m_passes.back().untilMs;
        Pass pass;
        pass.fromMs = clearFrom + 300 + random.bounded(1700);
        pass.untilMs = pass.fromMs + 300 + random.bounded(1200);
        pass.width = 0.03 + random.bounded(0.37);
        pass.position = random.bounded(1.0 - pass.width);
        m_passes.push_back(pass);
    }
}

BeamScene::Passage BeamScene::inBeams(const Pass &pass, int beamCount)
{
    Passage p;
    p.fromMs = pass.fromMs;
    p.untilMs = pass.untilMs;
    p.firstBeam = std::clamp(static_cast<int>(pass.position * beamCount), 0, std::max(0, beamCount - 1));
    const int width = std::max(1, static_cast<int>(pass.width * beamCount));
    p.lastBeam = std::min(beamCount - 1, p.firstBeam + width - 1);
    return p;
}

std::vector<BeamScene::Passage> BeamScene::passagesUntil(qint64 untilMs, int beamCount) const
{
    std::vector<Passage> out;
    if (!m_passing || beamCount <= 0)
        return out;
    passesUntil(untilMs);
    for (const Pass &pass : m_passes)
        if (pass.fromMs < untilMs)
            out.push_back(inBeams(pass, beamCount));
    return out;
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
    if (m_passing) {
        passesUntil(timeMs + 1);
        // The newest objects are at the back: look from there.
        for (auto it = m_passes.rbegin(); it != m_passes.rend() && it->untilMs > timeMs - 60000; ++it)
            if (it->fromMs <= timeMs && timeMs < it->untilMs) {
                const Passage p = inBeams(*it, beamCount);
                for (int i = p.firstBeam; i <= p.lastBeam; ++i)
                    blocked.setBit(i);
            }
        return blocked;
    }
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
