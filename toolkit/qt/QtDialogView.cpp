#include "toolkit/qt/QtDialogView.h"

#include "toolkit/Dialog.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/BeamGridWidget.h"
#include "toolkit/qt/COwnerdrawTabCtrl.h"
#include "toolkit/qt/DetailItemDelegate.h"
#include "toolkit/qt/FontResolver.h"
#include "toolkit/qt/MiddleElidedCombo.h"
#include "toolkit/qt/PictureSource.h"
#include "toolkit/qt/SpinArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>

namespace tk {

namespace {

const char *const kFullText = "kestraFullText"; // a label's text before any cut

// A control's text as it is shown: in the chosen language, and with LF
// line breaks where the program writes CR LF.
QString shown(const QString &text)
{
    // Translation comes before the line break change, so the lookup gets the text with its CR LF
    // untouched and breaks inside the translated text are converted too.
    QString out = tk::tr(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QStringList shown(const QStringList &texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString &text : texts)
        out << shown(text);
    return out;
}

Qt::Alignment alignmentOf(unsigned style)
{
    const Qt::Alignment h = style & AlignRight    ? Qt::AlignRight
                            : style & AlignCenter ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

// A one-line caption lower than its font's line (the templates' 8-unit
// captions above lists) would lose the lower ends of its letters at the top:
// it is aligned lower, centred or at the bottom, whichever shows its
// letters' ink whole with the smaller move. The label keeps its place and
// size, the font its size. (Margins would not do: a label clips its text to
// the room inside them.)
void alignInk(QLabel &label, Qt::Alignment horizontal)
{
    // Example: room 13, line height 16, ascent 13, ink from -9 to 2. At the top the ink covers
    // rows 4 to 15 of 0 to 12, so 3 rows are lost; centred (line top -1) 2 are lost; at the bottom
    // (line top -3) none, so the bottom is chosen.
    const QFontMetrics fm(label.font());
    const QRect ink = fm.tightBoundingRect(label.text()); // from the baseline
    const int room = label.height();
    // Counts the pixel rows of ink that fall above or below the label when the text line starts at
    // lineTop, which is negative when the line is pushed up.
    auto clipped = [&](int lineTop) {
        const int top = lineTop + fm.ascent() + ink.top();
        const int bottom = lineTop + fm.ascent() + ink.bottom();
        return std::max(0, -top) + std::max(0, bottom - (room - 1));
    };
    Qt::Alignment vertical = Qt::AlignTop;
    // Text that is empty, fits its line or loses no ink stays at the top. On a tie centring wins,
    // being the smaller move.
    if (!label.text().isEmpty() && fm.height() > room && clipped(0) > 0)
        vertical =
            clipped((room - fm.height()) / 2) <= clipped(room - fm.height()) ? Qt::AlignVCenter : Qt::AlignBottom;
    label.setAlignment(horizontal | vertical);
}

QColor toColor(Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// A greyed control keeps its colours' hue but fades them: grey text, and a
// background halfway to the window's grey.
const QColor kGreyedText(150, 150, 150);
// Each channel is averaged with 220 in whole numbers: pure red (255, 0, 0) becomes (237, 110,
// 110).
QColor faded(QColor background)
{
    const QColor grey(220, 220, 220);
    return QColor((background.red() + grey.red()) / 2, (background.green() + grey.green()) / 2,
                  (background.blue() + grey.blue()) / 2);
}

} // namespace

QtDialogView::QtDialogView(Dialog &dialog, QWidget *parent, Build when)
    : QWidget(parent)
    , m_dialog(dialog)
    , m_units(dialog.tmpl().fontPoints)
{
    m_baseFont = resolveFont(QString::fromUtf8(dialog.tmpl().fontFace), dialog.tmpl().fontPoints);
    setFont(m_baseFont);
    setMouseTracking(true);
    resize(dialogSize());
    m_dialog.setListener([this](int id) { onChanged(id); });
    if (when == Build::Now)
        ensureBuilt();
}

// Until then the dialog's state is all in its controls: the first sync
// shows it whole.
void QtDialogView::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    build();
    orderTabStops();
    syncAll();
    emit built();
}

// The listener's lambda holds this view, so it must be gone before the view is. The dialog
// therefore has to outlive its view.
QtDialogView::~QtDialogView() { m_dialog.setListener(nullptr); }

QSize QtDialogView::dialogSize() const
{
    // The template's size is in dialog units; this is the pixel size that a host must give the
    // view.
    return QSize(m_units.width(m_dialog.tmpl().cx), m_units.height(m_dialog.tmpl().cy));
}

int QtDialogView::tabStripHeight() const { return int(std::lround(kTabStripHeight * scale())); }

QRect QtDialogView::pageRect() const
{
    if (!m_tabArea)
        return {};
    return QRect(0, tabStripHeight(), m_tabArea->width(), m_tabArea->height() - tabStripHeight());
}

QFont QtDialogView::scaled(const QFont &font) const
{
    QFont out = font;
    if (font.pointSizeF() > 0)
        out.setPointSizeF(font.pointSizeF() * scale());
    return out;
}

void QtDialogView::setScale(double scale)
{
    if (qFuzzyCompare(scale, this->scale()))
        return;
    m_units.setScale(scale);
    setFont(scaled(m_baseFont));
    if (!m_built) {
        resize(dialogSize()); // the widgets are laid out at this scale when made
        return;
    }
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const Control &control = m_dialog.ctl(it.key());
        if (it.value() == m_tabArea)
            layoutTabArea(placeOf(control));
        else
            it.value()->setGeometry(placeOf(control));
        if (m_lookFonts.contains(it.key()))
            it.value()->setFont(scaled(m_lookFonts.value(it.key())));
        else if (qobject_cast<QGroupBox *>(it.value()))
            it.value()->setFont(font()); // a widget with a style sheet takes no font from its parent
    }
    if (m_grid)
        m_grid->layoutCells();
    resize(dialogSize());
    // The pictures and the labels' alignment follow their new sizes.
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const Kind kind = m_dialog.ctl(it.key()).kind();
        if (kind == Kind::Icon || kind == Kind::Bitmap)
            apply(it.key());
        else if (kind == Kind::Label) {
            if (auto *label = qobject_cast<QLabel *>(it.value()); label && label->property(kFullText).isValid())
                showFitting(*label);
            alignLabel(it.key());
        }
    }
}

QRect QtDialogView::placeOf(const Control &control) const
{
    const ControlTemplate &t = control.tmpl();
    QRect rect = m_units.rect(t.x, t.y, t.cx, m_rowHeights.value(control.id(), t.cy));
    // The template's height of a drop list includes the dropped list; the
    // closed box is one line high.
    if (control.kind() == Kind::DropList)
        rect.setHeight(qMin(rect.height(), m_units.height(14)));
    return rect;
}

void QtDialogView::orderTabStops()
{
    std::vector<std::pair<QRect, QWidget *>> stops;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        QWidget *w = it.value();
        const Control &control = m_dialog.ctl(it.key());
        const bool display = control.kind() == Kind::Edit && (control.tmpl().style & ReadOnly);
        if (display) {
            w->setFocusPolicy(Qt::ClickFocus);
            continue;
        }
        if (w->focusPolicy() & Qt::TabFocus)
            stops.emplace_back(w->geometry(), w);
    }
    // Row by row (rows of eight units, a line of text), left to right.
    const int row = std::max(1, m_units.height(8));
    std::stable_sort(stops.begin(), stops.end(), [row](const auto &a, const auto &b) {
        const int rowA = a.first.center().y() / row, rowB = b.first.center().y() / row;
        return rowA != rowB ? rowA < rowB : a.first.left() < b.first.left();
    });
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1].second, stops[i].second);
}

// The headings of a page stand in a row (the same top, the same face): each
// takes the row's tallest height, so that all show their text at the same
// height whatever room the template gave each.
void QtDialogView::matchHeadingRows()
{
    std::map<std::pair<int, QString>, int> tallest; // by top and face
    auto key = [this](const Control &c) { return std::make_pair(c.tmpl().y, m_dialog.ctlColor(c.id()).font.face); };
    auto heading = [this](const Control &c) {
        return c.kind() == Kind::Label && c.id() > 0 && !m_dialog.ctlColor(c.id()).font.face.isEmpty();
    };
    for (const auto &[id, control] : m_dialog.controls())
        if (heading(control))
            tallest[key(control)] = std::max(tallest[key(control)], control.tmpl().cy);
    for (const auto &[id, control] : m_dialog.controls())
        if (heading(control) && tallest[key(control)] > control.tmpl().cy)
            m_rowHeights.insert(id, tallest[key(control)]);
}

void QtDialogView::build()
{
    matchHeadingRows();
    bool hasCells = false;
    // Group boxes first, so that they lie behind the controls they frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &[id, control] : m_dialog.controls()) {
            const bool group = control.kind() == Kind::GroupBox;
            if ((pass == 0) != group)
                continue;
            if (control.kind() == Kind::BeamCell) {
                hasCells = true;
                continue;
            }
            if (QWidget *w = create(control)) {
                m_widgets.insert(id, w);
                applyLook(w, id);
            }
        }
    }
    if (hasCells)
        m_grid = new BeamGridWidget(m_dialog, m_units, this);
    // Labels that sit over other controls (the notice over the tab area)
    // come last in the stacking order.
    for (const auto &[id, control] : m_dialog.controls())
        if (control.kind() == Kind::Label && control.tmpl().cy >= 40)
            if (QWidget *w = m_widgets.value(id))
                w->raise();
}

QWidget *QtDialogView::create(const Control &control)
{
    const ControlTemplate &t = control.tmpl();
    const QRect rect = placeOf(control);
    const int id = control.id();
    QWidget *widget = nullptr;
    switch (control.kind()) {
    case Kind::Label: {
        auto *label = new QLabel(this);
        label->setAlignment(t.style & (AlignRight | AlignCenter) ? alignmentOf(t.style) : Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(m_rowHeights.value(id, t.cy) > 14);
        if (t.style & Border)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widget = label;
        break;
    }
    case Kind::GroupBox: {
        // The title sits on the frame's top line, as the templates were
        // laid out for: the frame starts half a line below the box's top.
        auto *group = new QGroupBox(this);
        group->setFont(font());
        group->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.55em; }"
                           "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 0.5em;"
                           " padding: 0 0.2em; background-color: palette(window); }"));
        widget = group;
        break;
    }
    case Kind::Edit: {
        auto *edit = new QLineEdit(this);
        edit->setAlignment(alignmentOf(t.style));
        edit->setReadOnly(t.style & ReadOnly);
        if (t.style & ReadOnly) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Window));
            edit->setPalette(p);
        }
        widget = edit;
        break;
    }
    case Kind::Button:
    case Kind::DefButton: {
        auto *button = new QPushButton(this);
        button->setDefault(control.kind() == Kind::DefButton);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case Kind::CheckBox: widget = new QCheckBox(this); break;
    case Kind::DropList: {
        auto *combo = new MiddleElidedCombo(this);
        combo->setMaxVisibleItems(qMax(5, t.cy / 10));
        widget = combo;
        break;
    }
    case Kind::Spin: widget = new SpinArrows(this); break;
    case Kind::Tab:
        widget = createTabArea(control, rect);
        connectInput(widget, id);
        return widget;
    case Kind::Bitmap:
    case Kind::Icon: {
        auto *picture = new QLabel(this);
        picture->setScaledContents(control.kind() == Kind::Bitmap);
        widget = picture;
        break;
    }
    case Kind::BeamCell: return nullptr;
    }
    widget->setGeometry(rect);
    connectInput(widget, id);
    return widget;
}

QWidget *QtDialogView::createTabArea(const Control &, QRect rect)
{
    m_tabArea = new QWidget(this);
    m_tabFrame = new QFrame(m_tabArea);
    m_tabFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_tabBar = new COwnerdrawTabCtrl(m_tabArea);
    layoutTabArea(rect);
    return m_tabArea;
}

void QtDialogView::layoutTabArea(QRect rect)
{
    const int strip = tabStripHeight();
    m_tabArea->setGeometry(rect);
    m_tabFrame->setGeometry(0, strip - 1, rect.width(), rect.height() - strip + 1);
    m_tabBar->setGeometry(0, 0, rect.width(), strip);
}

// Picks the signal by widget type. Those for check boxes, lists and edits report the user's
// actions and stay silent when apply sets a value, so state does not echo back to the dialog.
// Labels, pictures and group boxes match no branch and send nothing.
void QtDialogView::connectInput(QWidget *widget, int id)
{
    Dialog *d = &m_dialog;
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        connect(button, &QPushButton::clicked, this, [d, id] { d->userClick(id); });
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        connect(check, &QCheckBox::clicked, this, [this, d, id] {
            d->userClick(id);
            apply(id); // the dialog's state decides the tick, not the widget's own toggle
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        connect(combo, &QComboBox::activated, this, [d, id](int index) { d->userSelect(id, index); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        connect(edit, &QLineEdit::textEdited, this, [d, id](const QString &text) { d->userEdit(id, text); });
    } else if (auto *spin = qobject_cast<SpinArrows *>(widget)) {
        connect(spin, &SpinArrows::stepped, this, [d, id](int delta) { d->userSpin(id, delta); });
    } else if (widget == m_tabArea && m_tabBar) {
        // Unlike the signals above, currentChanged also fires when the program switches tabs,
        // hence the m_applying test.
        connect(m_tabBar, &QTabBar::currentChanged, this, [this, d, id](int index) {
            if (m_applying)
                return;
            d->userTab(id, index);
            apply(id); // a refused change selects the old tab again
        });
    }
}

void QtDialogView::applyLook(QWidget *widget, int id)
{
    const ControlLook look = m_dialog.ctlColor(id);
    if (!look.font.face.isEmpty()) {
        const QFont font =
            resolveFont(look.font.face, look.font.points ? look.font.points : m_dialog.tmpl().fontPoints);
        m_lookFonts.insert(id, font);
        widget->setFont(scaled(font));
    }
    applyColours(widget, id, look);
}

// Colours are laid over the widget's own palette as it was before any
// look, so a control that was greyed shows plainly again.
void QtDialogView::applyColours(QWidget *widget, int id, const ControlLook &look)
{
    // The state shown last is read before it is overwritten; it tells whether there is a greyed
    // palette to undo.
    const bool greyed = m_dialog.ctl(id).greyed();
    const bool wasGreyed = m_shownGreyed.value(id);
    m_shownGreyed.insert(id, greyed);
    // With nothing to colour, the widget keeps its inherited palette, and it gets its saved one
    // back only if it was greyed before.
    if (!look.textColor && !look.textBackground && !greyed) {
        if (wasGreyed)
            widget->setPalette(m_basePalettes.value(id));
        return;
    }
    // Saved just once, before the first colouring. Saving it again later would store colours that
    // are already changed.
    if (!m_basePalettes.contains(id))
        m_basePalettes.insert(id, widget->palette());
    QPalette p = m_basePalettes.value(id);
    if (look.textColor || greyed) {
        // Greying outranks the look's colour. The optional is read only when the control is not
        // greyed, and then the enclosing test guarantees that it is set.
        const QColor text = greyed ? kGreyedText : toColor(*look.textColor);
        // Labels, edits and buttons draw their text from different palette roles, so all three are
        // set.
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::ButtonText, text);
    }
    if (look.textBackground) {
        const QColor background = greyed ? faded(toColor(*look.textBackground)) : toColor(*look.textBackground);
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::Window, background);
        // A label does not paint its own background by default, so the Window colour would stay
        // invisible without this.
        if (qobject_cast<QLabel *>(widget))
            widget->setAutoFillBackground(true);
    }
    widget->setPalette(p);
}

void QtDialogView::syncAll()
{
    // apply changes the other hashes but not m_widgets, so the iteration stays valid.
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        apply(it.key());
    if (m_grid)
        m_grid->update();
}

void QtDialogView::onChanged(int id)
{
    if (id == 0) {
        if (m_dialog.visible())
            ensureBuilt();
        if (parentWidget())
            setVisible(m_dialog.visible());
        emit dialogChanged();
        return;
    }
    if (m_grid && m_grid->hasCell(id)) {
        m_grid->cellChanged(id);
        return;
    }
    apply(id);
}

void QtDialogView::apply(int id)
{
    QWidget *widget = m_widgets.value(id);
    if (!widget)
        return;
    const Control &c = m_dialog.ctl(id);
    m_applying = true;
    widget->setEnabled(c.enabled());
    widget->setVisible(c.visible());
    if (m_shownGreyed.value(id) != c.greyed())
        applyColours(widget, id, m_dialog.ctlColor(id));
    // What the user types stays as typed; only read-only boxes show a
    // text of the program's own (a state, an error) that has an English form.
    const bool typed = c.kind() == Kind::Edit && !(c.tmpl().style & ReadOnly);
    const QString text = typed ? c.text() : shown(c.text());
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (c.kind() == Kind::Bitmap || c.kind() == Kind::Icon) {
            const QSize size = widget->size();
            if (c.kind() == Kind::Icon)
                label->setPixmap(tk::appIcon().pixmap(size.boundedTo(QSize(32, 32))));
            else
                label->setPixmap(QPixmap::fromImage(tk::bitmap(c.bitmap())));
        } else if (label->property(kFullText).toString() != text || label->text().isEmpty() != text.isEmpty()) {
            label->setProperty(kFullText, text);
            showFitting(*label);
            alignLabel(id);
        }
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        group->setTitle(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        if (button->text() != text)
            button->setText(text);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        if (check->text() != text)
            check->setText(text);
        check->setChecked(c.check() != 0);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QSignalBlocker block(combo);
        if (m_shownItems.value(id) != c.items() || m_shownDetails.value(id) != c.itemDetails()) {
            combo->clear();
            combo->addItems(shown(c.items()));
            if (!c.itemDetails().isEmpty())
                DetailItemDelegate::apply(*combo, shown(c.itemDetails()));
            m_shownItems.insert(id, c.items());
            m_shownDetails.insert(id, c.itemDetails());
        }
        combo->setCurrentIndex(c.curSel());
        // What the list is for, then the whole name of the entry chosen and
        // its details (the closed box may have to cut the name).
        QStringList tip{combo->property(kTipProperty).toString(), combo->currentText(),
                        shown(c.itemDetails().value(c.curSel()))};
        tip.removeAll(QString());
        tip.removeDuplicates();
        combo->setToolTip(tip.join(QLatin1Char('\n')));
    } else if (widget == m_tabArea && m_tabBar) {
        QSignalBlocker block(m_tabBar);
        if (m_shownItems.value(id) != c.items()) {
            while (m_tabBar->count())
                m_tabBar->removeTab(0);
            for (const QString &item : c.items())
                m_tabBar->addTab(shown(item));
            m_shownItems.insert(id, c.items());
        }
        m_tabBar->setCurrentIndex(c.curSel());
        widget->setEnabled(true);
    }
    m_applying = false;
}

void QtDialogView::setTip(int id, const QString &tip)
{
    QWidget *widget = m_widgets.value(id);
    if (!widget)
        return;
    if (qobject_cast<QComboBox *>(widget)) {
        widget->setProperty(kTipProperty, tip);
        apply(id);
    } else {
        widget->setToolTip(tip);
    }
}

// A one-line text wider than its label (a long path) is cut in the middle,
// where its start and end still say what it is; the whole text is its tip.
void QtDialogView::showFitting(QLabel &label)
{
    const QString text = label.property(kFullText).toString();
    const int room = label.contentsRect().width();
    if (label.wordWrap() || text.contains(QLatin1Char('\n')) || label.fontMetrics().horizontalAdvance(text) <= room) {
        label.setText(text);
        return;
    }
    label.setText(label.fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    label.setToolTip(text);
}

void QtDialogView::alignLabel(int id)
{
    auto *label = qobject_cast<QLabel *>(m_widgets.value(id));
    if (!label)
        return;
    const bool topAligned = !(m_dialog.ctl(id).tmpl().style & (AlignRight | AlignCenter));
    if (!label->wordWrap() && label->frameShape() == QFrame::NoFrame && topAligned)
        alignInk(*label, label->alignment() & Qt::AlignHorizontal_Mask);
}

// Another language: every text is shown again, the lists rebuilt.
void QtDialogView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_shownItems.clear();
        m_shownDetails.clear();
        // A face can depend on the language (the Kai texts of the English window).
        for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
            applyLook(it.value(), it.key());
        syncAll();
    }
    QWidget::changeEvent(event);
}

void QtDialogView::mouseMoveEvent(QMouseEvent *event)
{
    // The dialog works in its own units, so the pixel position is converted first and keeps its
    // fraction.
    const QPointF du = m_units.toUnits(event->position());
    m_dialog.userMouseMove(du.x(), du.y());
    QWidget::mouseMoveEvent(event);
}

void QtDialogView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the left button counts; the base class still gets each double click.
    if (event->button() == Qt::LeftButton) {
        const QPointF du = m_units.toUnits(event->position());
        m_dialog.userDoubleClick(du.x(), du.y());
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace tk
