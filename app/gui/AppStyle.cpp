#include "app/gui/AppStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// A standard icon read from the style when it is first drawn. The menu bar
// and every tool bar ask for their overflow buttons' icons when they are
// made; reading those pictures at once loads all of Qt's image readers,
// for a button that shows only in a window too narrow for its menu.
class IconWhenDrawn : public QIconEngine {
public:
    IconWhenDrawn(QStyle *style, QStyle::StandardPixmap which)
        : m_style(style)
        , m_which(which)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new IconWhenDrawn(*this); }

private:
    const QIcon &icon()
    {
        if (!m_read && m_style) {
            m_icon = m_style->standardIcon(m_which);
            m_read = true;
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_read = false;
};

class FusionStyle : public QProxyStyle {
public:
    explicit FusionStyle(QStyle *fusion)
        : QProxyStyle(fusion)
    {
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconWhenDrawn(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void chooseStyle(QApplication &app, bool styleChosen)
{
    if (styleChosen || qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE"))
        return;
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion)
        return;
    auto *style = new FusionStyle(fusion);
    QApplication::setStyle(style);
#ifdef Q_OS_WIN
    app.setPalette(style->standardPalette());
#else
    (void)app;
#endif
}
