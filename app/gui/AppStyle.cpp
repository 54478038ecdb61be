#include "app/gui/AppStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

void chooseStyle(QApplication &app, bool styleChosen)
{
    if (styleChosen || qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE"))
        return;
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion)
        return;
    QApplication::setStyle(fusion);
#ifdef Q_OS_WIN
    app.setPalette(fusion->standardPalette());
#else
    (void)app;
#endif
}
