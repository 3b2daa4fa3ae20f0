// Helpers of the device page tests: running an action on the next modal
// frame once it is up, answering a question box, and finding a device of
// the devices model by name.
#pragma once

#include <Dialog_Base.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <Widget_ConfirmBox.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Runs `act` on the next modal frame once it is up and records its title;
// a frame that never comes leaves the title empty.
class NextModal
{
public:
    explicit NextModal(std::function<void(Dialog_Base*)> act)
        : m_act(std::move(act))
    {
        QTimer::singleShot(0, &m_context, [this] {
            auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
            if (!frame)
                return;
            title = frame->windowTitle();
            m_act(frame);
        });
    }
    QString title;

private:
    std::function<void(Dialog_Base*)> m_act;
    QObject m_context;
};

inline void answerBox(Dialog_Base* frame, bool yes)
{
    auto* box = qobject_cast<Widget_ConfirmBox*>(frame->getMainWidget());
    if (!box) {
        frame->closeDialog();
        return;
    }
    (yes ? box->yesButton() : box->cancelButton())->click();
}

inline TQDevicesModel* devices()
{
    return Model_ServiceLocator::getDevices();
}

inline TQDevice* deviceNamed(const QString& name)
{
    for (TQDevice* d : devices()->toDeviceList())
        if (d->Name == name)
            return d;
    return nullptr;
}
