/*
 * Settles the start language by falling through the sources in order, so the remembered choice
 * counts only when the command line gave none.
 */
#include "setting/LanguageChoice.h"

tk::Language startLanguage(std::optional<tk::Language> commandLine, std::optional<tk::Language> remembered,
                           const QLocale &system)
{
    if (commandLine)
        return *commandLine;
    if (remembered)
        return *remembered;
    const QLocale::Language spoken = system.language();
    if (spoken == QLocale::Chinese || spoken == QLocale::C || spoken == QLocale::AnyLanguage)
        return tk::Language::Chinese;
    return tk::Language::English;
}
