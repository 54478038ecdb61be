/*
 * Stands in for the user: each call is recorded first, then answered from the front of its queue
 * without waiting. The during* callbacks run before the queue is read, so they can still add the
 * answer.
 */
#include "toolkit/ScriptedUi.h"

#include "toolkit/Dialog.h"

namespace tk {

int ScriptedUi::messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons)
{
    boxes.push_back({text, caption, icon, buttons});
    if (duringBox)
        duringBox(boxes.back());
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    // A box with only OK returns IDOK but still uses up an answer.
    return buttons == Buttons::Ok ? IDOK : answer;
}

int ScriptedUi::runModal(Dialog &dialog)
{
    modalsShown.push_back(dialog.tmpl().id);
    // Clears an earlier run's result. What endDialog sets during this run stays in the dialog; the
    // return value comes from the script.
    dialog.resetEndResult();
    dialog.onInitDialog();
    if (duringModal)
        duringModal(dialog);
    if (modalResults.empty())
        return IDOK;
    const int result = modalResults.front();
    modalResults.pop_front();
    return result;
}

bool ScriptedUi::shellOpen(const QString &path)
{
    opened.append(path);
    return shellSucceeds;
}

QString ScriptedUi::askFileName(const FileQuestion &question)
{
    fileQuestions.push_back(question);
    if (fileAnswers.empty())
        return question.suggestedPath;
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QStringList ScriptedUi::texts() const
{
    QStringList out;
    for (const Box &b : boxes)
        out.append(b.text);
    return out;
}

} // namespace tk
