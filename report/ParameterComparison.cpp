/*
 * Finds differences on the raw register bits and uses the rendered pages only to word them.
 * compare() puts the file's registers into a copy of the curtain's state, then compareFields()
 * handles the registers before the mask and compareMask() those of the mask, both appending to one
 * list that is sorted at the end. Bits that belong to no field are still reported, so a change
 * outside the pages' fields is not lost.
 */
#include "report/ParameterComparison.h"

#include "model/SharedState.h"
#include "pages/measurement/BeamSet.h"
#include "paramfile/ParameterIni.h"
#include "report/BeamRanges.h"
#include "report/PageFields.h"
#include "report/PageRenderer.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <memory>

namespace {

const QString kMismatch = QStringLiteral("保存的设置参数通道数和当前光栅通道数不匹配\r\n当前参数无法导入使用");
const QString kMismatchCaption = QStringLiteral("参数不匹配");
const QString kMaskPage = QStringLiteral("测量信息");
const QString kBeam = QStringLiteral("光束 %1");
const QString kMasked = QStringLiteral("屏蔽");
const QString kUnmasked = QStringLiteral("未屏蔽");
const QString kUnshownBits = QStringLiteral("页面不显示的位");
const QString kNoSuchItem = QStringLiteral("（无此选项：%1）");

// The pages whose fields Block3000 feeds (the diagnostics page shows the
// emitter's power level from it).
const char *const kSections[] = {"system", "analog", "discrete", "diagnostics"};

constexpr int kFirst = 0x3000;

QString hex(std::int32_t value)
{
    // The value is cut to 16 bits, so -1 reads 0xFFFF, and 26 is filled up to 0x001A. Only the
    // digits go through toUpper(), which leaves the x small.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// A list with no item for the value shows nothing; the comparison says
// which value it was.
QString shown(const QString &value, std::int32_t reg, int bits)
{
    if (!value.isEmpty())
        return value;
    // Shifts the field down to bit 0 by the number of zeros below its mask. For bits 0x0C and a
    // register of 0x0008 the shift is 2 and the value told is 2.
    return kNoSuchItem.arg((reg & bits) >> std::countr_zero(unsigned(bits)));
}

using Registers = std::array<std::int32_t, 56>;

// Field by field on the configuration pages; what no field shows is still
// a difference, told in hexadecimal.
void compareFields(const SharedState &curtain, const SharedState &file, QList<ParameterComparison::Difference> *out)
{
    // One hidden window serves both sides, so all the curtain's values are collected before the
    // file's images replace them.
    PageRenderer renderer;
    QHash<QString, QStringList> curtainValues, fileValues;
    renderer.setImages(curtain);
    for (const char *name : kSections)
        curtainValues[QLatin1String(name)] = renderer.values(PageFields::section(QLatin1String(name)));
    renderer.setImages(file);
    for (const char *name : kSections)
        fileValues[QLatin1String(name)] = renderer.values(PageFields::section(QLatin1String(name)));

    const Registers &c = curtain.Block3000.DeviceImage;
    const Registers &f = file.Block3000.DeviceImage;
    // Gathers for each register the bits that some field shows; the last loop reports what is
    // left.
    std::array<int, Block3000Range::MaskFirst> shownBits{};
    for (const char *name : kSections) {
        const PageSection &section = PageFields::section(QLatin1String(name));
        for (int k = 0; k < section.fields.size(); ++k) {
            const PageField &field = section.fields[k];
            // Drops fields without a register, whose reg is 0, and keeps the slot within
            // shownBits.
            if (field.reg < kFirst || field.reg >= kFirst + Block3000Range::MaskFirst)
                continue;
            const int slot = field.reg - kFirst;
            shownBits[std::size_t(slot)] |= field.bits;
            // The bits decide, not the texts: two different values that a list has no item for
            // would both be shown as empty.
            if (((c[slot] ^ f[slot]) & field.bits) == 0)
                continue;
            out->append({field.reg, section.title, field.label,
                         shown(curtainValues[section.name].value(k), c[slot], field.bits),
                         shown(fileValues[section.name].value(k), f[slot], field.bits)});
        }
    }
    // For 0x3002 the fields cover 0x03FF. A curtain value of 0x0405 against 0x0005 in the file
    // differs only in bit 10, so it is told here, with both registers in full.
    for (int slot = 0; slot < Block3000Range::MaskFirst; ++slot)
        if ((c[slot] ^ f[slot]) & 0xFFFF & ~shownBits[std::size_t(slot)])
            out->append({kFirst + slot, QString(), kUnshownBits, hex(c[slot]), hex(f[slot])});
}

// The mask as beams: each run of neighbouring beams that the file masks
// where the curtain does not (or the other way round) is one difference.
void compareMask(const Registers &c, const Registers &f, QList<ParameterComparison::Difference> *out)
{
    const BeamSet curtainMask(&c[Block3000Range::MaskFirst]);
    const BeamSet fileMask(&f[Block3000Range::MaskFirst]);
    auto changed = [&](int beam) { return curtainMask.has(beam) != fileMask.has(beam); };
    for (int beam = 0; beam < BeamSet::kBeams; ++beam) {
        if (!changed(beam))
            continue;
        // A run ends where the direction turns, so beams the file masks and beams it unmasks never
        // share a difference, even side by side.
        const bool fileMasks = fileMask.has(beam);
        int last = beam;
        while (last + 1 < BeamSet::kBeams && changed(last + 1) && fileMask.has(last + 1) == fileMasks)
            ++last;
        // Beams count from 0 here and from 1 in the text. A run from 14 to 17 reads as beams 15 to
        // 18 and is filed under the first mask register, since 14 / 16 is 0, although it reaches
        // into the second.
        out->append({kFirst + Block3000Range::MaskFirst + beam / 16, kMaskPage,
                     kBeam.arg(BeamRanges::text(BeamRanges::Range{beam + 1, last + 1})),
                     fileMasks ? kUnmasked : kMasked, fileMasks ? kMasked : kUnmasked});
        beam = last;
    }
}

} // namespace

QString ParameterComparison::mismatchText() { return kMismatch; }
QString ParameterComparison::mismatchCaption() { return kMismatchCaption; }

ParameterComparison ParameterComparison::compare(const SharedState &curtain, const ParameterIni &file)
{
    ParameterComparison result;
    result.curtainBeams = curtain.ChannelCount;
    result.fileBeams = file.beamCount();
    // Leaves the differences empty; equal() is false all the same, because it checks the beam
    // counts too.
    if (!result.beamCountsMatch())
        return result;

    // Starting from the curtain's state keeps all but the Block3000 registers the same on both
    // sides.
    auto fileImages = std::make_unique<SharedState>(curtain);
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot)
        fileImages->Block3000.DeviceImage[std::size_t(slot)] = file.registerValue(slot);
    // Without this the edit image would still hold the curtain's registers beside the file's
    // device image.
    fileImages->Block3000.EditImage = fileImages->Block3000.DeviceImage;

    compareFields(curtain, *fileImages, &result.differences);
    compareMask(curtain.Block3000.DeviceImage, fileImages->Block3000.DeviceImage, &result.differences);
    // Stable, so within one register the fields keep their page order and the unshown bits,
    // appended later, follow them.
    std::stable_sort(result.differences.begin(), result.differences.end(),
                     [](const Difference &a, const Difference &b) { return a.reg < b.reg; });
    return result;
}
