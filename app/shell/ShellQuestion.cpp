/*
 * Runs a modal confirmation box and returns its frame's result code to the caller unchanged.
 */
#include "ShellQuestion.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Widget_ConfirmBox.h>

namespace ShellQuestion {

int ask(const QString& question)
{
    Dialog_Base dialog(new Widget_ConfirmBox(question, nullptr, false), LoadStringFromID(1630));
    return dialog.exec();
}

} // namespace ShellQuestion
