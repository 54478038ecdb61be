#pragma once

#include "engine/Operations.h"
#include "model/RegisterBlock.h"
#include "model/Stages.h"
#include "pages/Page.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the system, analog and discrete pages have in common: each shows and
// edits one range of Block3000, reads it with its read button (asking first
// when the range holds unsaved edits), writes it with its write button
// (which the engine then carries out and verifies), and draws its group
// titles large and black.
namespace pages {

class ConfigPage : public Page {
public:
    // The operations and buttons of one page. The flags and the range of
    // Block3000 are the write's row of the operations table.
    struct Operations {
        engine::Op readOp;
        engine::Op writeOp;
        int readButton;
        int writeButton;
        std::vector<int> groupTitles;
    };

    // A list with two items (or the binding list) that stands for one bit.
    // Normally item 1 sets the bit; a binding list sets it with item 0.
    struct BitList {
        int list;
        int reg;
        int bit;
        bool firstItemSets = false;
    };

    // Why a page's values may not be written: the warning its write
    // button shows, with the box's caption.
    struct Refusal {
        QString text;
        QString caption;
    };
    using Values = std::array<std::int32_t, Block3000Type::count>;

    ConfigPage(int templateId, PageHost &host, Operations operations);

    // Logged when a page goes back to the curtain's values after a write
    // that did not take.
    static constexpr const char *kCurtainValuesShown = "写入未成功，界面已恢复为光栅中的参数";

    tk::ControlLook ctlColor(int id) const override;
    void onOperationEnded(const engine::OperationOutcome &outcome) override;

    // True when the page's range of the EditImage differs from the device's.
    bool editsPending() const;

protected:
    std::int32_t &E(int reg);
    std::int32_t D(int reg) const;

    // EditImage := DeviceImage over the whole block.
    void takeDeviceImage();

    // Read button: refuses while unconnected; asks before dropping unsaved
    // edits; then asks the engine for the read.
    void onReadButton();
    // Write button: refuses while unconnected or when the page's own check
    // fails; otherwise asks the engine for the write from stage 0.
    void onWriteButton();
    // The page's check of its EditImage before a write; it shows its own
    // warning when it refuses.
    virtual bool writeAllowed() = 0;

    void warn(const QString &text, const QString &caption);
    // True without a refusal; otherwise its warning is shown.
    bool allowed(const std::optional<Refusal> &refusal);

    // Selection change of a bit list: its bit of the EditImage follows the
    // selected item. False when `id` is not one of `lists`.
    bool editBitList(const std::vector<BitList> &lists, int id);
    // Every bit list from the DeviceImage, on the page or on a view of it.
    void showBitLists(const std::vector<BitList> &lists);
    static void showBitLists(tk::Dialog &view, const Block3000Type &images, const std::vector<BitList> &lists);

private:
    bool writeFailed(engine::Ending ending) const;
    void showCurtainValues();

    Operations m_ops;
    const engine::OperationRow &m_write; // the write's row of the operations table
};

} // namespace pages
