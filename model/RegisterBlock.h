#pragma once

#include <array>
#include <cstdint>

// A block of 16-bit Modbus registers as the program keeps it. A register
// value sits in a 32-bit signed slot holding 0..65535; the slot index is the
// register address minus the block's start.
template <int Start, int Count>
struct ReadOnlyBlock {
    static constexpr int start = Start;
    static constexpr int count = Count;

    // The block as last read from the device.
    std::array<std::int32_t, Count> DeviceImage{};

    std::int32_t dev(int reg) const { return DeviceImage[reg - Start]; }
    std::int32_t &dev(int reg) { return DeviceImage[reg - Start]; }
};

// A block the user edits: a working copy that a page edits and a write sends,
// and a copy of what the last write sent, compared with the read-back.
template <int Start, int Count>
struct EditableBlock : ReadOnlyBlock<Start, Count> {
    std::array<std::int32_t, Count> EditImage{};
    std::array<std::int32_t, Count> SentImage{};

    std::int32_t edit(int reg) const { return EditImage[reg - Start]; }
    std::int32_t &edit(int reg) { return EditImage[reg - Start]; }

    // True when the EditImage differs from the DeviceImage anywhere in the
    // slots [first, last].
    bool editsPending(int firstSlot, int lastSlot) const
    {
        for (int s = firstSlot; s <= lastSlot; ++s)
            if (EditImage[s] != this->DeviceImage[s])
                return true;
        return false;
    }
    // True when what the last write sent equals what was read back.
    bool sentMatchesDevice(int firstSlot, int lastSlot) const
    {
        for (int s = firstSlot; s <= lastSlot; ++s)
            if (SentImage[s] != this->DeviceImage[s])
                return false;
        return true;
    }
    void discardEdits(int firstSlot, int lastSlot)
    {
        for (int s = firstSlot; s <= lastSlot; ++s)
            EditImage[s] = this->DeviceImage[s];
    }
    void copySent(int firstSlot, int lastSlot)
    {
        for (int s = firstSlot; s <= lastSlot; ++s)
            SentImage[s] = EditImage[s];
    }
};

using Block3000Type = EditableBlock<0x3000, 56>;
using Block3100Type = EditableBlock<0x3100, 3>;
using Block3200Type = ReadOnlyBlock<0x3200, 4>;
using Block4000Type = ReadOnlyBlock<0x4000, 44>;
using Block4100Type = ReadOnlyBlock<0x4100, 22>;
using Block4200Type = ReadOnlyBlock<0x4200, 14>;
using Block4300Type = ReadOnlyBlock<0x4300, 7>;

// Sub-ranges of Block3000 by slot.
namespace Block3000Range {
constexpr int SystemFirst = 0, SystemLast = 3;
constexpr int AnalogFirst = 6, AnalogLast = 13;
constexpr int DiscreteFirst = 14, DiscreteLast = 25;
constexpr int MaskFirst = 26, MaskLast = 55;
} // namespace Block3000Range
