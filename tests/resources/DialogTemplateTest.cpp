/*
 * Checks the dialog, menu and string tables that the toolkit looks up by number against figures
 * written out here by hand. Some tests sweep every control of the dialogs in kAllDialogs for rules
 * such as unique ids, bounds and overlap; others compare chosen ids with literal kinds, styles,
 * texts and positions. The tests share no state and need no window or running application, as they
 * read template data only. dialog() and control() do the lookups, area() gives the rectangle for
 * the geometry tests, and describe() words the failures.
 */
#include "toolkit/DialogTemplate.h"
#include "resources/ResourceIds.h"
#include "toolkit/MenuTemplate.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QString>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using tk::Kind;

namespace {

// The sweeping tests walk this list, so a dialog left out of it escapes the uniqueness, bounds and
// overlap checks. FrameCaptionAndFont keeps its own table of the same ids.
constexpr int kAllDialogs[] = {100, 102, 130, 135, 136, 137, 138, 139, 140, 158};

// Throws for an unknown id because a gtest ASSERT can only stand in a function returning void.
// Callers get a reference and need no null check of their own.
const tk::DialogTemplate &dialog(int id)
{
    const tk::DialogTemplate *d = tk::findDialogTemplate(id);
    if (!d)
        throw std::runtime_error("no dialog " + std::to_string(id));
    return *d;
}

// Returns the first match, which is the only one as long as ids are unique within a dialog.
// Looking up tk::kNoId would give merely the first static control. The pointer refers into
// d.controls, and null means that the dialog has no such control.
const tk::ControlTemplate *control(const tk::DialogTemplate &d, int id)
{
    for (const tk::ControlTemplate &c : d.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// What a control covers on screen: a drop-down list's height in the template
// includes its opened list, so only the closed box counts.
QRect area(const tk::ControlTemplate &c) { return QRect(c.x, c.y, c.cx, c.kind == Kind::DropList ? 14 : c.cy); }

// Text and position are included because static controls share one id, so the number alone would
// not tell which one failed.
QString describe(int dialogId, const tk::ControlTemplate &c)
{
    return QStringLiteral("dialog %1, control %2 \"%3\" at %4,%5")
        .arg(dialogId)
        .arg(c.id)
        .arg(QString::fromUtf8(c.text))
        .arg(c.x)
        .arg(c.y);
}

} // namespace

TEST(DialogTemplates, FrameCaptionAndFont)
{
    struct Case {
        int id;
        const char *caption;
        int cx, cy, points;
        bool child;
    };
    const Case cases[] = {
        {100, "关于 KESTRA", 170, 62, 9, false},
        {102, "NORVALE", 655, 318, 9, false},
        {130, "", 757, 260, 8, true},
        {135, "", 700, 260, 8, true},
        {136, "", 700, 260, 8, true},
        {137, "", 700, 260, 8, true},
        {138, "", 700, 260, 8, true},
        {139, "", 700, 260, 8, true},
        {140, "", 700, 260, 8, true},
        {158, "", 309, 176, 8, false},
    };
    // The loop's checks do not name the dialog themselves; the trace adds its id to each failure.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const tk::DialogTemplate &d = dialog(c.id);
        EXPECT_EQ(d.id, c.id);
        // Compares characters, not pointers. A null caption would not equal "", so a dialog
        // without a title must still hold an empty string.
        EXPECT_STREQ(d.caption, c.caption);
        EXPECT_EQ(d.cx, c.cx);
        EXPECT_EQ(d.cy, c.cy);
        EXPECT_STREQ(d.fontFace, "MS Shell Dlg");
        EXPECT_EQ(d.fontPoints, c.points);
        EXPECT_EQ(d.child, c.child);
    }
    // An id with no dialog must give null, which dialog() relies on to throw.
    EXPECT_EQ(tk::findDialogTemplate(101), nullptr);
}

TEST(DialogTemplates, ControlIdsAreUniqueWithinADialog)
{
    for (int id : kAllDialogs) {
        // Starts empty for each dialog, since ids may repeat between dialogs: 1010 is a drop-down
        // list in 102 and an edit in 130.
        std::set<int> seen;
        for (const tk::ControlTemplate &c : dialog(id).controls) {
            const bool isStatic = c.id == tk::kNoId;
            // insert() reports false in `second` when the id was already there. The test for
            // static controls comes first, so their shared id never enters the set.
            EXPECT_TRUE(isStatic || seen.insert(c.id).second) << qPrintable(describe(id, c));
        }
    }
}

TEST(DialogTemplates, EveryNamedControlHasItsKind)
{
    using enum Kind;
    struct Case {
        int dialog;
        Kind kind;
        std::vector<int> ids;
    };
    // Only the ids listed are checked, so a control added to a template passes unnoticed until it
    // is entered here. The dialog is part of the key: 1014 is an edit in 130 and 137 but a
    // drop-down list in 136.
    const Case cases[] = {
        {100, DefButton, {1}},
        {158, DefButton, {1}},
        {158, Button, {2}},
        {102, Label, {1001, 1061}},
        {102, Tab, {1000}},
        {102, DropList, {1003, 1004, 1010, 1005}},
        {102, Bitmap, {1581}},
        {102, CheckBox, {1612}},
        {102, Button, {1060, 1049}},
        {102, Edit, {1058, 1059}},
        {130, Edit, {1063, 1008, 1071, 1062, 1010, 1011, 1012, 1014, 1013, 1064, 1067, 1068,
                     1065, 1066, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1050, 1051,
                     1052, 1053, 1054, 1055, 1056, 1057, 1060, 1061, 1556, 1557, 1043, 1042}},
        {130, Label, {1069, 1070, 1168, 1169, 1554, 1563, 1564, 1565, 1566, 1567, 1568, 1569}},
        {130, Button, {1007, 1019, 1020, 1021, 1022, 1023}},
        {135, Button, {1572, 1573}},
        {135, Label, {1035, 1036, 1037}},
        {135, DropList, {1574, 1575, 1576, 1577, 1578, 1579, 1017, 1580}},
        {136, Button, {1582, 1583}},
        {136, Label, {1028, 1034}},
        {136, DropList, {1584, 1585, 1586, 1587, 1014, 1015, 1016, 1590, 1591, 1592, 1593, 1594, 1024, 1025}},
        {136, Edit, {1588, 1589, 1595, 1596}},
        {136, Spin, {1597, 1598, 1599, 1600}},
        {137, Button, {1601, 1009}},
        {137, Label, {1040, 1041}},
        {137, DropList, {1010, 1011, 1012, 1013, 1019, 1020, 1021, 1022, 1023}},
        {137, Edit, {1602, 1016, 1603, 1605, 1014, 1027, 1026, 1604, 1018, 1025}},
        {137, Spin, {1035, 1036, 1030, 1031, 1034, 1039, 1038, 1032, 1033, 1037}},
        {138, Button, {1570, 1571}},
        {138, Label, {1042}},
        {138, Edit, {1565}},
        {138, Spin, {1566}},
        {138, DropList, {1568, 1569}},
        {139, Button, {1008}},
        {139, Label, {1043, 1044, 1045}},
        {139, Edit, {1016, 1018, 1017, 1006, 1009, 1007, 1015, 1014}},
        {140, Button, {1557}},
        {140, Label, {1046, 1047, 1048}},
        {140, Edit, {1020, 1558, 1565, 1559, 1560, 1021, 1022, 1561, 1562, 1563, 1564}},
    };
    for (const Case &c : cases) {
        for (int id : c.ids) {
            const tk::ControlTemplate *ctl = control(dialog(c.dialog), id);
            // Stops the test at a missing control, because the next line dereferences it. A wrong
            // kind only records a failure, so one run reports all of them.
            ASSERT_NE(ctl, nullptr) << "dialog " << c.dialog << " lacks control " << id;
            EXPECT_EQ(ctl->kind, c.kind) << "dialog " << c.dialog << ", control " << id;
        }
    }
}

TEST(DialogTemplates, EditStyles)
{
    // `set` holds the style bits that must all be present, `clear` those that must all be absent.
    // A bit in neither mask is not tested.
    struct Case {
        int dialog;
        std::vector<int> ids;
        unsigned set;
        unsigned clear;
    };
    const unsigned kNumberEdit = tk::Number | tk::AutoHScroll;
    const unsigned kRightShown = tk::ReadOnly | tk::AlignRight;
    const unsigned kCentredShown = tk::ReadOnly | tk::AutoHScroll | tk::AlignCenter;
    const Case cases[] = {
        {102, {1058, 1059}, tk::ReadOnly, 0},
        {130, {1063, 1008, 1071}, tk::ReadOnly, tk::AlignRight},
        {130, {1062, 1010, 1011, 1012, 1014, 1013, 1064, 1067, 1068, 1065, 1066}, kRightShown, 0},
        // The measurement boxes are plain edits that the refresh overwrites.
        {130, {1034, 1041, 1050, 1057, 1060, 1061, 1556, 1557, 1043, 1042}, 0, tk::ReadOnly},
        {136, {1588, 1589, 1595, 1596}, kNumberEdit, tk::ReadOnly},
        {137, {1602, 1016, 1603, 1605, 1014, 1027, 1026, 1604, 1018, 1025}, kNumberEdit, tk::ReadOnly},
        {138, {1565}, kNumberEdit, tk::ReadOnly},
        {139, {1016, 1018, 1017, 1006, 1009, 1007, 1015, 1014}, tk::ReadOnly | tk::AutoHScroll, 0},
        {140, {1560, 1021, 1561, 1562}, kCentredShown, tk::AlignRight},
        {140, {1020, 1558, 1565, 1559, 1022, 1563, 1564}, kRightShown | tk::AutoHScroll, tk::AlignCenter},
    };
    for (const Case &c : cases) {
        for (int id : c.ids) {
            const tk::ControlTemplate *ctl = control(dialog(c.dialog), id);
            ASSERT_NE(ctl, nullptr) << "dialog " << c.dialog << " lacks control " << id;
            // Comparing with the whole mask demands each of its bits: a numeric edit with Number
            // but without AutoHScroll fails. A mask of 0 passes for any style.
            EXPECT_EQ(ctl->style & c.set, c.set) << "dialog " << c.dialog << ", control " << id;
            EXPECT_EQ(ctl->style & c.clear, 0u) << "dialog " << c.dialog << ", control " << id;
        }
    }
}

TEST(DialogTemplates, ControlsStayInsideTheirDialog)
{
    for (int id : kAllDialogs) {
        const tk::DialogTemplate &d = dialog(id);
        const QRect frame(0, 0, d.cx, d.cy);
        for (const tk::ControlTemplate &c : d.controls) {
            // The size is tested on the raw template values, because area() gives a drop-down list
            // a height of 14 whatever its cy is, and would hide a zero there.
            EXPECT_GT(c.cx, 0) << qPrintable(describe(id, c));
            EXPECT_GT(c.cy, 0) << qPrintable(describe(id, c));
            // Touching the frame's edge is allowed: in a dialog 170 wide, a control at x 160 may
            // be 10 wide but not 11.
            EXPECT_TRUE(frame.contains(area(c))) << qPrintable(describe(id, c));
        }
    }
}

// Frames are drawn around or under other controls; everything else must
// stand on its own.
TEST(DialogTemplates, NoTwoControlsOverlap)
{
    for (int id : kAllDialogs) {
        const tk::DialogTemplate &d = dialog(id);
        for (size_t a = 0; a < d.controls.size(); ++a) {
            const tk::ControlTemplate &first = d.controls[a];
            if (first.kind == Kind::GroupBox || first.kind == Kind::Tab)
                continue;
            // Starting after `a` compares each pair once and never a control with itself.
            for (size_t b = a + 1; b < d.controls.size(); ++b) {
                const tk::ControlTemplate &second = d.controls[b];
                if (second.kind == Kind::GroupBox || second.kind == Kind::Tab)
                    continue;
                // Controls may touch without overlapping: one at x 41 and 9 wide covers 41 to 49,
                // so a neighbour may begin at 50. An opened drop-down list may cover what lies
                // below it, as area() leaves that part out.
                EXPECT_FALSE(area(first).intersects(area(second)))
                    << qPrintable(describe(id, first)) << " overlaps " << qPrintable(describe(id, second));
            }
        }
    }
}

TEST(MeasurementPage, DisplayControlsSitInsideTheirGroups)
{
    const tk::DialogTemplate &d = dialog(130);
    std::vector<QRect> groups;
    // A group of 100 by 50 at 0,0 shrinks to 96 by 40 at 2,8, so a control lying on the frame line
    // or the title counts as outside.
    for (const tk::ControlTemplate &c : d.controls)
        if (c.kind == Kind::GroupBox)
            groups.push_back(QRect(c.x, c.y, c.cx, c.cy).adjusted(2, 8, -2, -2)); // inside frame and title
    ASSERT_EQ(groups.size(), 3u);

    const std::set<int> rowLabels(std::begin(res::kBeamRowLabelIds), std::end(res::kBeamRowLabelIds));
    for (const tk::ControlTemplate &c : d.controls) {
        if (c.kind != Kind::Label && c.kind != Kind::Edit)
            continue;
        // The row labels belong to the beam grid, not to a group.
        if (rowLabels.count(c.id))
            continue;
        int inside = 0;
        for (const QRect &g : groups)
            inside += g.contains(area(c));
        // Exactly one: 0 means that the control sticks out of its group, 2 that groups overlap
        // around it.
        EXPECT_EQ(inside, 1) << qPrintable(describe(130, c));
    }
}

TEST(MeasurementPage, BeamCellsFollowTheGrid)
{
    const tk::DialogTemplate &d = dialog(130);
    struct Case {
        int beam, id, x, y;
    };
    // A row holds 48 beams. With column c, x is 41 + 10c plus 10 for each full ten columns, and y
    // is 95 + 16 per row. Beam 95 is column 47 of row 1: 41 + 470 + 40 = 551 and 95 + 16 = 111.
    // From beam 96 on the id is 1072 + beam + 2, hence 1170.
    const Case cases[] = {
        {0, 1072, 41, 95},     // first
        {9, 1081, 131, 95},    // last of the first group of ten
        {10, 1082, 151, 95},   // a one-cell gap before the second group
        {95, 1167, 551, 111},  // 96th: end of row 1
        {96, 1170, 41, 127},   // 97th: ids skip the two row labels
        {479, 1553, 551, 239}, // last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.beam);
        // The id function and the template are held to the same number, so neither can be
        // renumbered alone.
        EXPECT_EQ(res::beamCellId(c.beam), c.id);
        const tk::ControlTemplate *cell = control(d, c.id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, Kind::BeamCell);
        EXPECT_EQ(QRect(cell->x, cell->y, cell->cx, cell->cy), QRect(c.x, c.y, 9, 9));
        EXPECT_EQ(cell->resource, res::BeamBitmapClear);
    }

    // The cases above only sample the grid; the count shows that no cell is missing or extra.
    int cells = 0;
    for (const tk::ControlTemplate &c : d.controls)
        cells += c.kind == Kind::BeamCell;
    EXPECT_EQ(cells, res::kBeamCells);
}

TEST(MeasurementPage, RowLabelsEndLeftOfTheirRows)
{
    const tk::DialogTemplate &d = dialog(130);
    // Row r covers beams 48r + 1 to 48r + 48, so r = 2 reads 97-144. These texts count from 1,
    // while beamCellId() counts from 0.
    const char *const texts[] = {"1-48",    "49-96",   "97-144",  "145-192", "193-240",
                                 "241-288", "289-336", "337-384", "385-432", "433-480"};
    for (int r = 0; r < res::kBeamRows; ++r) {
        SCOPED_TRACE(r);
        const tk::ControlTemplate *label = control(d, res::kBeamRowLabelIds[r]);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->text, texts[r]);
        // The right edge is fixed, not x, so labels may differ in width. It leaves 4 units before
        // the first cell at 41.
        EXPECT_EQ(label->x + label->cx, 37);
        EXPECT_EQ(label->y, 95 + 16 * r);
        EXPECT_TRUE(label->style & tk::AlignRight);
    }
}

TEST(MainWindow, PanelDetails)
{
    const tk::DialogTemplate &d = dialog(102);
    const std::vector<const char *> bauds{"9600", "19200", "38400"};
    const std::vector<const char *> parities{"无校验", "奇校验", "偶校验"};
    // Copies into std::string so that the lists compare by content; vectors of const char* would
    // compare addresses. The order of the items counts too.
    auto texts = [](const std::vector<const char *> &items) {
        std::vector<std::string> out(items.begin(), items.end());
        return out;
    };
    EXPECT_EQ(texts(control(d, 1004)->items), texts(bauds));
    EXPECT_EQ(texts(control(d, 1010)->items), texts(parities));
    EXPECT_TRUE(control(d, 1005)->items.empty()); // filled with the 247 addresses at start
    EXPECT_TRUE(control(d, 1000)->items.empty()); // the window inserts the tabs
    EXPECT_EQ(control(d, 1581)->resource, res::LinkBitmapClosed);
    EXPECT_STREQ(control(d, 1061)->text, "请先连接光栅！");
    EXPECT_STREQ(control(d, 1060)->text, "自动寻址");

    const tk::DialogTemplate &about = dialog(100);
    // The icon is found by its kind, and the check for end() must come before it is dereferenced.
    const auto icon = std::find_if(about.controls.begin(), about.controls.end(),
                                   [](const tk::ControlTemplate &c) { return c.kind == Kind::Icon; });
    ASSERT_NE(icon, about.controls.end());
    EXPECT_EQ(icon->resource, res::kAppIcon);
    EXPECT_EQ(QPoint(icon->x, icon->y), QPoint(14, 14));
}

TEST(MenuAndStrings, MainMenuAndAboutString)
{
    const tk::MenuTemplate *menu = tk::findMenuTemplate(142);
    ASSERT_NE(menu, nullptr);
    // Must hold before the popups are indexed 0 to 4 below.
    ASSERT_EQ(menu->popups.size(), 5u);
    struct Item {
        int popup, command;
        const char *text;
    };
    // The order of rows does not matter, as each item is searched by command. The 18 rows match
    // the sizes expected below (7, 5, 1, 2 and 3), so an entry added to a popup needs a row here
    // and a new size there.
    const Item items[] = {
        {0, 32771, "读取所有参数"}, {0, 32773, "保存参数"},
        {0, 32774, "导入参数"},     {0, 32782, "生成报告"},
        {0, 32783, "比较参数"},     {0, 32775, "退出"},
        {1, 32780, "通讯监视"},     {1, 32781, "测量趋势"},
        {1, 32784, "线路诊断"},     {0, 32797, "打开参数文件（离线）"},
        {1, 32798, "寄存器"},       {2, 32779, "快速刷新"},
        {3, 32790, "中文"},         {3, 32791, "English"},
        {4, 32776, "帮助文件"},     {4, 32777, "联系我们"},
        {4, 32778, "更新记录"},     {1, 32787, "光束历史"},
    };
    EXPECT_STREQ(menu->popups[0].text, "文件");
    EXPECT_STREQ(menu->popups[1].text, "视图");
    EXPECT_STREQ(menu->popups[2].text, "设置");
    EXPECT_STREQ(menu->popups[3].text, "语言 / Language");
    EXPECT_STREQ(menu->popups[4].text, "帮助");
    EXPECT_EQ(menu->popups[0].items.size(), 7u);
    EXPECT_EQ(menu->popups[1].items.size(), 5u);
    EXPECT_EQ(menu->popups[2].items.size(), 1u);
    EXPECT_TRUE(menu->popups[2].items[0].checkable);
    EXPECT_EQ(menu->popups[3].items.size(), 2u);
    EXPECT_TRUE(menu->popups[3].items[0].checkable && menu->popups[3].items[1].checkable);
    EXPECT_EQ(menu->popups[4].items.size(), 3u);
    for (const Item &item : items) {
        const auto &list = menu->popups[item.popup].items;
        // Searches only the popup named in the row, so a command moved to another menu fails even
        // if its text is unchanged.
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const tk::MenuItem &m) { return m.command == item.command; });
        ASSERT_NE(it, list.end()) << item.command;
        EXPECT_STREQ(it->text, item.text);
    }
    EXPECT_EQ(tk::findMenuTemplate(143), nullptr);

    EXPECT_STREQ(tk::loadString(101), "关于 KESTRA(&A)...");
    // An unknown string id gives an empty string, not null, unlike the dialog and menu lookups.
    EXPECT_STREQ(tk::loadString(102), "");
}
