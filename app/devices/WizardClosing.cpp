/*
 * Turns the device list into the closing text in two steps: devicesOf copies name, state and
 * reason out of the live objects, and text builds its sentences from those copies alone, looking
 * strings up through the function passed in.
 */
#include "WizardClosing.h"

#include <TQDevice.h>

#include <QStringList>

namespace WizardClosing {

QList<Device> devicesOf(const QList<TQDevice*>& devices, const std::function<QString(int)>& text)
{
    QList<Device> out;
    for (const TQDevice* d : devices) {
        if (!d || d->IsVirtualDevice)
            continue;
        Device shown;
        shown.name = d->Name;
        shown.online = d->devStatus() == TQDevice::DEV_ONLINE;
        // The message follows the device's name in a toast, after a blank.
        shown.reason = d->lastMessage().trimmed();
        if (shown.reason.isEmpty())
            shown.reason = text(d->devStatus() == TQDevice::DEV_CONNECTING ? 437 : 436);
        out.append(shown);
    }
    return out;
}

QString text(const QList<Device>& devices, const std::function<QString(int)>& text)
{
    // The parameter hides this function's name, so each text(...) below is a string lookup, not a
    // recursive call.
    QStringList lines;
    for (const Device& d : devices)
        if (!d.online)
            lines << text(4613).arg(d.name, d.reason);
    if (lines.isEmpty())
        return text(1220);
    return text(4616) + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + text(4617);
}

} // namespace WizardClosing
