#include "TQDevicesModelHooks.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Widget_ConfirmBox.h>

bool TQModelQuestion::ask(const QString& message)
{
    Dialog_Base dialog(new Widget_ConfirmBox(message, nullptr, false), LoadStringFromID(1630));
    return dialog.exec() == 0;
}
