/*
 * Asks for one account in a modal frame and stores the found devices with it. A single device also
 * takes its name from the dialog, while several share user and password and get names made from
 * their addresses and ports. The found objects are changed too, but the model is handed copies, so
 * the caller's list keeps its own objects.
 */
#include "FoundDevicesAdd.h"

#include "Widget_Device_Add.h"
#include "getIDType.h"

#include <Dialog_Base.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>

namespace {

// Tells whether SearchText is used in place of the network address.
bool byId(int loginKind, const TQDevice* found, int length)
{
    return loginKind == 0 && found->SearchText.size() >= length;
}

} // namespace

void FoundDevicesAdd::run(const QList<TQDevice*>& found) const
{
    if (found.isEmpty())
        return;
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    auto* content = new Widget_Device_Add(nullptr, nullptr, Widget_Device_Add::SharedAccount);
    if (found.size() == 1) {
        TQDevice* one = found.first();
        content->setMode(Widget_Device_Add::SingleDevice);
        content->setAddOnlineDevDialogFouce();
        content->setIp(byId(loginKind, one, 10) ? one->SearchText : one->Address);
        content->setPort(one->Port);
        content->setChannelNum(int(one->ChannelNum));
        content->DisableAddressEdit();
        content->DisablePortEdit();
        content->setNickNameEditFouce();
        content->setFactory(one->FactoryType, true);
    } else {
        // Name, port and address differ from device to device, so they cannot be edited for
        // several at once.
        content->DisableNameEdit();
        content->DisablePortEdit();
        content->DisableAddressEdit();
        if (anyFactory)
            content->setFactory(-1, true);
        content->setAddOnlineDevDialogFouce();
    }

    // The fields are read after the frame ends, before it is destroyed.
    Dialog_Base frame(content, title);
    frame.raise();
    frame.activateWindow();
    if (frame.exec() != ResultAccepted)
        return;
    // The cast gives null for a missing result as well as for one of another type; the latter is
    // deleted here.
    auto* accepted = qobject_cast<TQDevice*>(frame.m_pResult);
    if (!accepted)
        delete frame.m_pResult;
    const QString name = content->getNKNameEditStr();
    const QString user = content->getUserNameEditStr();
    const QString password = content->getPassWordEditStr();

    if (found.size() == 1) {
        TQDevice* one = found.first();
        // The whole assignment comes before the three fields below, which would otherwise be
        // overwritten by it.
        if (takeDialogDevice && accepted) {
            *one = *accepted;
            one->ClearConnectAndFlag();
        }
        delete accepted;
        one->Name = name;
        one->User = user;
        one->Password = password;
        auto* copy = new TQDevice;
        *copy = *one;
        // 0 means that the model stored the copy and keeps it; on any other answer it is freed
        // here.
        if (devices->addDevice(copy, true) != 0)
            delete copy;
        else
            copy->tellIfUnreachable();
        return;
    }
    delete accepted;

    QList<TQDevice*> copies;
    for (TQDevice* one : found) {
        one->User = user;
        one->Password = password;
        // Built before Address may be replaced below, so the name carries the network address.
        // "Cam" at port 8000 becomes "Cam", the address and ":8000".
        one->Name += one->Address + QLatin1Char(':') + QString::number(one->Port);
        if (byId(loginKind, one, 11))
            one->Address = one->SearchText;
        auto* copy = new TQDevice;
        *copy = *one;
        // Derived after the replacement, so that the type fits the address that is stored.
        copy->IDType = getIDType(copy->Address);
        copies.append(copy);
    }
    devices->addDevices(copies);
    // The model takes only those it stored; the refused ones stay ours.
    const QList<TQDevice*> stored = devices->toDeviceList();
    for (TQDevice* copy : copies) {
        // Compares pointers, so a copy counts as stored only if the model holds that very object.
        if (!stored.contains(copy))
            delete copy;
        else
            copy->tellIfUnreachable();
    }
}
