// The wizard's closing words: that the devices are set up only when every
// device logged in; otherwise which devices did not, each with its reason.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class TQDevice;

namespace WizardClosing {

struct Device
{
    QString name;
    bool online = false;
    // The device's last login message, else its state ("Connecting").
    QString reason;
};

// The stored devices as the closing page reads them; virtual devices, which
// never log in themselves, are left out.
QList<Device> devicesOf(const QList<TQDevice*>& devices, const std::function<QString(int)>& text);

// Plain text: text 1220 when every device is online (or there is none),
// else the devices that are not, one a line, between two sentences.
QString text(const QList<Device>& devices, const std::function<QString(int)>& text);

} // namespace WizardClosing
