/*
 * Puts a question to the operator in a dialog, and passes two queries of the devices model on to
 * seams, where the first answer counts.
 */
#include "TQDevicesModelHooks.h"
#include "TQDeviceSessionHooks.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <TQSeam.h>
#include <Widget_ConfirmBox.h>

bool TQModelQuestion::ask(const QString& message)
{
    Dialog_Base dialog(new Widget_ConfirmBox(message, nullptr, false), LoadStringFromID(1630));
    // A result of 0 counts as yes, any other as no.
    return dialog.exec() == 0;
}

bool DevicesModelSeams::inUse(TQDevice* device)
{
    return TQSeam<TQDevicesModelHooks>::first([device](TQDevicesModelHooks& h) { return h.realDevIsInUse(device); });
}

QMutex* DevicesModelSeams::scheduleMutex()
{
    return TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
}
