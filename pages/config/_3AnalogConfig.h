#pragma once

#include "pages/config/ConfigPage.h"
#include "pages/config/RegisterLimits.h"
#include "pages/config/UIntFields.h"

namespace pages {

// The analog outputs page (dialog 136): state, slope, binding, value at
// zero, filter speed, peak capture and its reset, and the output span of
// each of the two analog outputs, registers 0x3006 to 0x300D.
class _3AnalogConfig : public ConfigPage {
public:
    // The span values are 12-bit.
    static constexpr unsigned kSpanMax = RegisterLimits::kSpanMax;

    // The controls of one output. Its registers: the control word, the
    // filter speed, the span low and high values.
    struct Output {
        int control;
        int stateList, slopeList, bindingList, zeroList, filterList, peakList, peakResetList;
        int lowEdit, highEdit, lowSpin, highSpin;

        int filter() const { return control + 1; }
    };
    static const Output kOutputs[2];

    enum Id : int {
        IDC_READ = 1582,
        IDC_WRITE = 1583,
        IDC_TITLE_OUTPUT1 = 1028,
        IDC_TITLE_OUTPUT2 = 1034,
    };

    explicit _3AnalogConfig(PageHost &host);

    // What the page offers and shows for a set of register images, on any
    // dialog of its template: the page itself when it is shown, or a view of
    // it without the page (PageViews: the report's, kestra-cli's).
    static void fillLists(tk::Dialog &view, const SharedState &images);
    static void showImages(tk::Dialog &view, const SharedState &images);

    void onInitDialog() override;
    void RefreshPage() override;
    void onClicked(int id) override;
    void onSelChange(int id) override;
    void onEditChange(int id) override;
    void onSpin(int id, int delta) override;

    // The page's check of a whole set of Block3000 values before they are
    // written (its write button, an offline edit of a parameter file).
    static std::optional<Refusal> refusal(const Values &values);

private:
    bool writeAllowed() override;
    static void showOutput(tk::Dialog &view, const Block3000Type &images, const Output &o);
    // The span edits and the registers they show.
    static std::vector<UIntFields::Binding> spanBindings();
    bool editOutputList(const Output &o, int id, int index);
    void stepSpan(const Output &o, int spin, int delta);

    UIntFields m_spans;
};

} // namespace pages
