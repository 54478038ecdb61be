/*
 * Replaces placeholders in a UTF-8 text with the window's own wording. expand() finds them one by
 * one and looks each up in the compiled-in menu or dialog templates. It then adds the English form
 * in brackets where there is one that differs. An ID that is not found yields empty text rather
 * than an error.
 */
#include "cli/WindowNames.h"

#include "resources/Dialogs.h"
#include "toolkit/MenuTemplate.h"
#include "toolkit/Translation.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kMainMenu = 142;

const tk::DialogTemplate *dialogOf(int id)
{
    switch (id) {
    case 102: return &res::dialog102MainWindow();
    case 130: return &res::dialog130Measurement();
    case 138: return &res::dialog138CommConfig();
    default: return nullptr;
    }
}

QString controlText(int dialog, int id)
{
    // The first control with the ID wins; an unlisted dialog and an unknown ID both end in the
    // empty string below.
    if (const tk::DialogTemplate *t = dialogOf(dialog))
        for (const tk::ControlTemplate &control : t->controls)
            if (control.id == id)
                return QString::fromUtf8(control.text);
    return {};
}

// The popup and the item of a menu command.
std::pair<QString, QString> menuItem(int command)
{
    if (const tk::MenuTemplate *menu = tk::findMenuTemplate(kMainMenu))
        for (const tk::MenuPopup &popup : menu->popups)
            for (const tk::MenuItem &item : popup.items)
                if (item.command == command)
                    return {QString::fromUtf8(popup.text), QString::fromUtf8(item.text)};
    return {};
}

} // namespace

QString WindowNames::expand(const char *text)
{
    static const QRegularExpression name(QStringLiteral("\\{(menu|popup|control):(\\d+)(?::(\\d+))?\\}"));
    QString out = QString::fromUtf8(text);
    // Each search resumes where the last replacement begins, because its length differs from the
    // placeholder's and old offsets past it no longer hold.
    for (auto match = name.match(out); match.hasMatch(); match = name.match(out, match.capturedStart())) {
        const QString kind = match.captured(1);
        const int id = match.captured(2).toInt();
        QString replacement;
        if (kind == QLatin1String("control")) {
            replacement = controlText(id, match.captured(3).toInt());
        } else {
            const auto [popup, item] = menuItem(id);
            replacement = kind == QLatin1String("menu") ? popup + QStringLiteral(" → ") + item : popup;
        }
        // The window speaks Chinese unless told otherwise: its name as it
        // stands, then in English for a reader of this text.
        QStringList parts = replacement.split(QStringLiteral(" → "));
        for (QString &part : parts)
            part = tk::english(part);
        // One part without English text drops the whole bracket, so a path is never shown half
        // translated.
        const QString english = parts.contains(QString()) ? QString() : parts.join(QStringLiteral(" → "));
        if (!english.isEmpty() && english != replacement)
            replacement += QStringLiteral(" (") + english + QLatin1Char(')');
        out.replace(match.capturedStart(), match.capturedLength(), replacement);
    }
    return out;
}
