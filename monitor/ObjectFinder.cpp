/*
 * Cuts a run of samples into objects. For each sample take() either extends the open object or
 * lengthens its gap, and hands the object over once the gap is long enough. The open object, its
 * gap and its sum of extents live in m_open, which close() turns into a result and empties.
 * Samples must come in time order, with finish() after the last.
 */
#include "monitor/ObjectFinder.h"

#include <algorithm>
#include <utility>

namespace monitor {

namespace {

// The first and last blocked beam of a sample and how many are blocked.
struct Blocked {
    // Beams count from 0 here, so -1 means none; extend() adds 1 for the result.
    int first = -1;
    int last = -1;
    int count = 0;
};

Blocked blockedOf(const BeamSample &sample)
{
    Blocked b;
    for (int i = 0; i < sample.beamCount; ++i)
        if (sample.blocks(i)) {
            if (b.first < 0)
                b.first = i;
            b.last = i;
            ++b.count;
        }
    return b;
}

} // namespace

ObjectFinder::ObjectFinder(ObjectRule rule)
    : m_rule(rule)
{
    // With a minimum of 0, a sample with nothing blocked would count as an object.
    m_rule.minBeams = std::max(1, m_rule.minBeams);
    m_rule.minGapSamples = std::max(1, m_rule.minGapSamples);
    m_rule.minGapMs = std::max<std::int64_t>(0, m_rule.minGapMs);
}

void ObjectFinder::extend(Open &open, const BeamSample &sample, int first, int last)
{
    FoundObject &o = open.object;
    // Unblocked beams in between count: 3, 4 and 9 blocked give an extent of 7.
    const int extent = last - first + 1;
    // Must run before maxExtent is raised below. Of equally wide samples the earliest is kept.
    if (o.samples == 0 || extent > o.maxExtent)
        o.widest = sample;
    if (o.samples == 0) {
        o.startMs = sample.timeMs;
        o.firstBeam = first + 1;
        o.lastBeam = last + 1;
        o.minExtent = o.maxExtent = extent;
    }
    o.endMs = sample.timeMs;
    o.firstBeam = std::min(o.firstBeam, first + 1);
    o.lastBeam = std::max(o.lastBeam, last + 1);
    o.minExtent = std::min(o.minExtent, extent);
    o.maxExtent = std::max(o.maxExtent, extent);
    ++o.samples;
    open.extentSum += extent;
    // A gap too short to part objects is forgotten; its samples enter neither the count nor the
    // mean.
    open.gapSamples = 0;
}

std::optional<FoundObject> ObjectFinder::close()
{
    if (!m_open)
        return std::nullopt;
    FoundObject o = std::move(m_open->object);
    // Never divides by zero: take() extends an object as soon as it opens it.
    o.meanExtent = double(m_open->extentSum) / o.samples;
    m_open.reset();
    return o;
}

// The open object's gap, up to a sample at `nowMs` that shows an object.
bool ObjectFinder::gapIsLongEnough(std::int64_t nowMs) const
{
    return m_open->gapSamples >= m_rule.minGapSamples && nowMs - m_open->gapFromMs >= m_rule.minGapMs;
}

std::optional<FoundObject> ObjectFinder::take(const BeamSample &sample)
{
    // Used up by the very first sample even if that shows nothing, so no later object is marked as
    // cut at the start.
    const bool first = std::exchange(m_first, false);
    const Blocked b = blockedOf(sample);
    if (b.count >= m_rule.minBeams) {
        // A gap ends here: as long as the rule asks, it parts two objects.
        std::optional<FoundObject> ended;
        // With minGapMs 100, empty samples at 1000 and 1060 ms span only 60, but an object at 1120
        // makes the gap 120: the old object ends and this sample opens the next.
        if (m_open && m_open->gapSamples > 0 && gapIsLongEnough(sample.timeMs))
            ended = close();
        if (!m_open) {
            m_open = Open{};
            m_open->object.cutAtStart = first;
        }
        extend(*m_open, sample, b.first, b.last);
        return ended;
    }
    if (!m_open)
        return std::nullopt;
    if (m_open->gapSamples++ == 0)
        m_open->gapFromMs = sample.timeMs;
    // Ends the object without waiting for another; by the default rule the first empty sample does
    // it.
    if (m_open->gapSamples >= m_rule.minGapSamples && sample.timeMs - m_open->gapFromMs >= m_rule.minGapMs)
        return close();
    return std::nullopt;
}

std::optional<FoundObject> ObjectFinder::finish()
{
    // A gap already begun, however short, means the object was gone by the last sample.
    if (m_open && m_open->gapSamples == 0)
        m_open->object.cutAtEnd = true;
    return close();
}

std::vector<FoundObject> ObjectFinder::findAll(const std::vector<BeamSample> &samples, ObjectRule rule)
{
    ObjectFinder finder(rule);
    std::vector<FoundObject> found;
    for (const BeamSample &s : samples)
        if (std::optional<FoundObject> o = finder.take(s))
            found.push_back(std::move(*o));
    if (std::optional<FoundObject> o = finder.finish())
        found.push_back(std::move(*o));
    return found;
}

} // namespace monitor
