/*
 * Finds a tooltip for each control and puts it on the widgets. controlTip() tries the most
 * specific source first: the measurement table, then the tips by dialog and control, then a
 * button's own text, and last the caption found from the template's geometry. The lookups return
 * the source text, and applyControlTips() translates it just before setting it, so calling it
 * again after a change of language refreshes the tips.
 */
#include "app/gui/ControlTips.h"

#include "toolkit/Dialog.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/QtDialogView.h"
#include "window/MainWindowIds.h"

#include <QLabel>

#include <map>
#include <utility>

namespace {

// Box numbers in the table below count only in the dialog with this template id; controlTip()
// checks it before it searches them.
constexpr int kMeasurementDialog = 130;

// The twenty measurement values and the two analog peaks: code, box, meaning.
struct Measurement {
    const char *code;
    int box;
    const char *meaning;
};
// Serves two lookups: by box for the value fields, and by code for the labels that show the code
// itself.
constexpr Measurement kMeasurements[] = {
    {"FBB", 1034, "FBB：第一遮光光束，被遮挡的光束中编号最小的一束"},
    {"LBB", 1035, "LBB：最后遮光光束，被遮挡的光束中编号最大的一束"},
    {"TBB", 1036, "TBB：遮光光束总数"},
    {"TRN", 1037, "TRN：跳变数，沿光栅从通光到遮光或从遮光到通光的变化次数"},
    {"CBB", 1038, "CBB：遮光中心光束，第一与最后遮光光束的中间"},
    {"FBM", 1039, "FBM：第一通光光束，未被遮挡的光束中编号最小的一束"},
    {"LBM", 1040, "LBM：最后通光光束，未被遮挡的光束中编号最大的一束"},
    {"TBM", 1041, "TBM：通光光束总数"},
    {"CBM", 1050, "CBM：通光中心光束，第一与最后通光光束的中间"},
    {"MBB", 1051, "MBB：最长连续遮光光束数"},
    {"OD", 1052, "OD：外尺寸，从第一到最后遮光光束的光束数"},
    {"ID", 1053, "ID：内尺寸，第一与最后遮光光束之间通光的光束数"},
    {"CFBB", 1054, "CFBB：连续遮光段的第一光束"},
    {"CLBB", 1055, "CLBB：连续遮光段的最后光束"},
    {"O1FBB", 1056, "O1FBB：第 1 个物体的第一遮光光束"},
    {"O1LBB", 1057, "O1LBB：第 1 个物体的最后遮光光束"},
    {"O2FBB", 1060, "O2FBB：第 2 个物体的第一遮光光束"},
    {"O2LBB", 1061, "O2LBB：第 2 个物体的最后遮光光束"},
    {"O3FBB", 1556, "O3FBB：第 3 个物体的第一遮光光束"},
    {"O3LBB", 1557, "O3LBB：第 3 个物体的最后遮光光束"},
    {"AO1Peak", 1043, "AO1Peak：模拟量1输出的峰值"},
    {"AO2Peak", 1042, "AO2Peak：模拟量2输出的峰值"},
};

// Tips of their own, by dialog and control.
const std::map<std::pair<int, int>, const char *> &ownTips()
{
    // Keyed by dialog and control together, because a control number is unique only within its
    // dialog. The map is built on the first call and kept.
    static const std::map<std::pair<int, int>, const char *> tips{
        {{IDD_KESTRA_DIALOG, IDC_PORT_COMBO}, "连接光栅的串口（也可以是网络串口服务器或录像）"},
        {{IDD_KESTRA_DIALOG, IDC_BAUD_COMBO}, "光栅的波特率"},
        {{IDD_KESTRA_DIALOG, IDC_PARITY_COMBO}, "光栅的校验方式"},
        {{IDD_KESTRA_DIALOG, IDC_ADDRESS_COMBO}, "光栅的 Modbus 地址（1–247）"},
        {{IDD_KESTRA_DIALOG, IDC_LINK_BITMAP},
         "串口指示：绿色表示串口此刻打开、正在通讯；红色表示串口此刻关闭。连接后空闲时串口也关闭，显示红色，但连接并未"
         "断开。"},
        {{IDD_KESTRA_DIALOG, IDC_IRDA_CHECK}, "使用红外（IrDA）转换器：只能以 9600 波特通讯"},
        {{IDD_KESTRA_DIALOG, IDC_AUTO_ADDRESS}, "在各波特率下逐个地址寻找光栅；再按一次停止"},
        {{IDD_KESTRA_DIALOG, IDC_CONNECT}, "连接光栅并读取所有参数，或断开连接"},
        {{IDD_KESTRA_DIALOG, IDC_EXCEPTION_TEXT}, "最后一次通讯的应答情况"},
        {{IDD_KESTRA_DIALOG, IDC_EXCEPTION_COUNT}, "通讯异常次数"},
        {{IDD_KESTRA_DIALOG, IDC_TABS}, "光栅参数的七个页面；连接后才能切换"},
        {{kMeasurementDialog, 1063}, "工作状态：光栅是否报告错误"},
        {{kMeasurementDialog, 1008}, "扫描方式"},
        {{kMeasurementDialog, 1071}, "光束间距"},
        {{kMeasurementDialog, 1062}, "被遮挡的光束数"},
        {{kMeasurementDialog, 1010}, "通光的光束数"},
        {{kMeasurementDialog, 1011}, "被屏蔽的光束数"},
        {{kMeasurementDialog, 1012}, "光栅的光束总数"},
        {{kMeasurementDialog, 1014}, "鼠标所指的光束编号"},
        {{kMeasurementDialog, 1007}, "开始或停止连续读取测量数据"},
        {{kMeasurementDialog, 1019}, "发射器与接收器的对齐校准"},
        {{kMeasurementDialog, 1020}, "把此刻被遮挡的光束设为屏蔽"},
        {{kMeasurementDialog, 1021}, "清除所有屏蔽"},
        {{kMeasurementDialog, 1023}, "撤回未应用的屏蔽更改"},
        {{kMeasurementDialog, 1022}, "把屏蔽写入光栅"},
    };
    return tips;
}

// The caption left of the control on its row, or above it: the nearest
// label (with a text) that overlaps its row, or the nearest one above.
QString captionBeside(const tk::Dialog &dialog, const tk::ControlTemplate &of)
{
    const tk::ControlTemplate *best = nullptr;
    int bestDistance = 1 << 30;
    for (const tk::ControlTemplate &t : dialog.tmpl().controls) {
        // A label without text cannot name anything, and a label must not become its own caption.
        if (t.kind != tk::Kind::Label || !t.text || !*t.text || &t == &of)
            continue;
        // The row counts as 14 units high from the control's top, whatever the control's real
        // height, so a tall control does not pick up labels beside its lower part.
        const bool sameRow = t.y < of.y + 14 && t.y + t.cy > of.y;
        // Two units of overlap are tolerated here and in the test for a label above.
        const bool left = t.x + t.cx <= of.x + 2;
        const bool above = t.y + t.cy <= of.y + 2 && t.x < of.x + of.cx && t.x + t.cx > of.x;
        // The 40 added for a label above favours one on the same row. A label ending 4 units to
        // the left scores 4, while one ending 3 units above scores 2 * 3 + 40 = 46; a label on the
        // row loses to that one only if it is more than 46 units away.
        int distance = 0;
        if (sameRow && left)
            distance = of.x - (t.x + t.cx);
        else if (above)
            distance = 2 * (of.y - (t.y + t.cy)) + 40;
        else
            continue;
        // On equal distances the label that comes first in the template wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &t;
        }
    }
    return best ? QString::fromUtf8(best->text) : QString();
}

// Spin arrows step the box to their left: they are named as it is.
const tk::ControlTemplate &boxOf(const tk::Dialog &dialog, const tk::ControlTemplate &control)
{
    if (control.kind != tk::Kind::Spin)
        return control;
    const tk::ControlTemplate *box = &control;
    int nearest = 1 << 30;
    for (const tk::ControlTemplate &t : dialog.tmpl().controls) {
        const bool sameRow = t.y < control.y + control.cy && t.y + t.cy > control.y;
        const int gap = control.x - (t.x + t.cx);
        // Only edit boxes ending at the arrows' left edge or before it qualify, with 2 units of
        // overlap allowed. If none does, the spin control itself is returned and is named by its
        // own position.
        if (t.kind == tk::Kind::Edit && sameRow && gap >= -2 && gap < nearest) {
            nearest = gap;
            box = &t;
        }
    }
    return *box;
}

} // namespace

QString measurementMeaning(const QString &code)
{
    // The match is exact, including case, so a label with anything besides the code gets no
    // meaning.
    for (const Measurement &m : kMeasurements)
        if (code == QLatin1String(m.code))
            return QString::fromUtf8(m.meaning);
    return {};
}

QString controlTip(const tk::Dialog &dialog, int id)
{
    const int dialogId = dialog.tmpl().id;
    if (dialogId == kMeasurementDialog)
        for (const Measurement &m : kMeasurements)
            if (m.box == id)
                return QString::fromUtf8(m.meaning);
    if (const auto it = ownTips().find({dialogId, id}); it != ownTips().end())
        return QString::fromUtf8(it->second);
    const tk::Control &control = dialog.ctl(id);
    // These carry their own text, so the search for a neighbouring caption would only find some
    // other control's label.
    if (control.kind() == tk::Kind::Button || control.kind() == tk::Kind::DefButton ||
        control.kind() == tk::Kind::CheckBox)
        return QString::fromUtf8(control.tmpl().text);
    return captionBeside(dialog, boxOf(dialog, control.tmpl()));
}

void applyControlTips(tk::QtDialogView &view)
{
    const tk::Dialog &dialog = view.dialog();
    for (const auto &[id, control] : dialog.controls()) {
        QWidget *widget = view.widgetFor(id);
        // Ids without a widget are passed over, and labels and group boxes are themselves
        // captions.
        if (!widget || control.kind() == tk::Kind::Label || control.kind() == tk::Kind::GroupBox)
            continue;
        const QString tip = controlTip(dialog, id);
        // An empty result leaves the widget's present tip alone.
        if (!tip.isEmpty())
            view.setTip(id, tk::tr(tip));
    }
    // The measurement codes' own labels explain them too.
    for (QLabel *label : view.findChildren<QLabel *>()) {
        const QString meaning = measurementMeaning(label->text());
        if (!meaning.isEmpty())
            label->setToolTip(tk::tr(meaning));
    }
}
