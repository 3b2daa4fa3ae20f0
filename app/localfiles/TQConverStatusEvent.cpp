/*
 * Carries conversion progress to the dialog's thread as a posted event, which Qt's queue then
 * owns.
 */
#include "TQConverStatusEvent.h"

#include <QCoreApplication>
#include <QObject>

TQConverStatusEvent::~TQConverStatusEvent() = default;

int recordConverStatusCallBack(int percent, void* user)
{
    QCoreApplication::postEvent(static_cast<QObject*>(user), new TQConverStatusEvent(percent));
    return 0;
}
