/*
 * Passes the device pages' questions to the parts registered with TQSeam, and runs content widgets
 * in a Dialog_Base frame that lives on the stack for the length of one call.
 */
#include "DeviceDialogs.h"

#include <Dialog_Base.h>
#include <ShellDialogs.h>
#include <TQDevicesModelHooks.h>
#include <TQSeam.h>
#include <Widget_ConfirmBox.h>

namespace DeviceDialogs {

bool remoteConfigOffered()
{
    return TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.offersRemoteConfig(); });
}

void runRemoteConfig(TQDevice* device)
{
    bool done = false;
    TQSeam<ShellDialogs>::each([&](ShellDialogs& d) {
        // Several parts may offer the dialog; done lets just the first one run it, so the user
        // does not get a second dialog after closing the first.
        if (done || !d.offersRemoteConfig())
            return;
        done = true;
        d.runRemoteConfig(device);
    });
}

bool inUse(TQDevice* device)
{
    return TQSeam<TQDevicesModelHooks>::first([device](TQDevicesModelHooks& h) { return h.realDevIsInUse(device); });
}

int run(QWidget* content, const QString& title, QObject** result)
{
    Dialog_Base frame(content, title);
    frame.raise();
    frame.activateWindow();
    const int code = frame.exec();
    // Once the dialog is accepted, somebody has to own the handed-over object: the caller when it
    // passed result, otherwise it is deleted here.
    if (result)
        *result = code == ResultAccepted ? frame.m_pResult : nullptr;
    else if (code == ResultAccepted)
        delete frame.m_pResult;
    return code;
}

bool confirm(const QString& message, const QString& title)
{
    return run(new Widget_ConfirmBox(message), title) == ResultYes;
}

} // namespace DeviceDialogs
