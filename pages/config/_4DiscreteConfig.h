#pragma once

#include "pages/config/ConfigPage.h"
#include "pages/config/RegisterLimits.h"
#include "pages/config/UIntFields.h"

namespace pages {

// The discrete outputs page (dialog 137): state, polarity, contact mode,
// binding, demodulation count and the four switching levels of each of the
// two discrete outputs, and the type of output 2; registers 0x300E to
// 0x3019. The levels are counted in beams and judged against the beam
// count of the connected curtain.
class _4DiscreteConfig : public ConfigPage {
public:
    static constexpr unsigned kDemodulationMax = RegisterLimits::kDemodulationMax;

    // The controls of one output. Its registers follow the control word:
    // demodulation count, low hysteresis, high hysteresis, low threshold,
    // high threshold.
    struct Output {
        int control;
        int stateList, polarityList, modeList, bindingList;
        int typeList; // output 2 only, else 0
        int demodulationEdit, lowHysteresisEdit, lowThresholdEdit, highThresholdEdit, highHysteresisEdit;
        int demodulationSpin, lowHysteresisSpin, lowThresholdSpin, highThresholdSpin, highHysteresisSpin;
    };
    static const Output kOutputs[2];

    enum Id : int {
        IDC_READ = 1601,
        IDC_WRITE = 1009,
        IDC_TITLE_OUTPUT1 = 1040,
        IDC_TITLE_OUTPUT2 = 1041,
    };

    explicit _4DiscreteConfig(PageHost &host);

    void onInitDialog() override;
    void RefreshPage() override;
    void onClicked(int id) override;
    void onSelChange(int id) override;
    void onEditChange(int id) override;
    void onSpin(int id, int delta) override;

    // What the page offers and shows for a set of register images, on any
    // dialog of its template: the page itself when it is shown, or a view of
    // it without the page (PageViews: the report's, kestra-cli's).
    static void fillLists(tk::Dialog &view, const SharedState &images);
    static void showImages(tk::Dialog &view, const SharedState &images);

    // The page's check of a whole set of Block3000 values before they are
    // written (its write button, an offline edit of a parameter file).
    static std::optional<Refusal> refusal(const Values &values);

private:
    // An arrow of a spin button: the up arrow reports -1, the down arrow +1;
    // anything else (the larger steps reported while an arrow is held) is
    // no arrow.
    enum class Arrow { Up, Down, None };

    bool writeAllowed() override;
    static void fillModeList(tk::Dialog &view, int type);
    // The level edits and the registers they show.
    static std::vector<UIntFields::Binding> levelBindings();
    void selectType(int index);
    void clampTyped(const Output &o, int edit);
    void stepLevel(const Output &o, int spin, Arrow arrow);
    unsigned beamCount() const;

    // Stores a value in the EditImage and in the field of its edit.
    void store(int edit, unsigned value);
    unsigned edited(int edit);

    UIntFields m_levels;
};

} // namespace pages
