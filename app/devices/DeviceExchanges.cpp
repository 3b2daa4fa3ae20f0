/*
 * Provides the LAN search and the password change as two parts registered with TQSeam, so that
 * callers can run these dialogs without knowing the page classes. Each call builds its page, runs
 * it in a frame and hands the outcome back. The search part also remembers the login kind for a
 * later loginKind() call. changePasswordAndStore() uses the registered password part itself, so
 * install() has to come before it.
 */
#include "DeviceExchanges.h"

#include "DeviceLanSearch.h"
#include "DevicePasswordChange.h"
#include "Widget_ChangePwd.h"
#include "Widget_Device_Online.h"

#include <Dialog_Base.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDevicesModel.h>
#include <TQSeam.h>

namespace DeviceExchanges {

namespace {

// The adapter kind both openers search with: the device protocol.
constexpr int kSearchKind = -1;

class LanSearchPart : public DeviceLanSearch
{
public:
    bool offered() const override { return true; }
    bool choose(const QString& title, QList<TQDevice*>& selected) override
    {
        auto* page = new Widget_Device_Online(kSearchKind);
        Dialog_Base frame(page, title);
        frame.raise();
        frame.activateWindow();
        if (frame.exec() != ResultAccepted)
            return false;
        // A dialog that is not accepted leaves selected and the remembered login kind as they
        // were. An accepted one without a selection updates both and still returns false.
        selected = page->selection();
        m_loginKind = page->loginKind();
        return !selected.isEmpty();
    }
    void stop() override { TQSeam<TQDeviceAdapter>::one().StopSearch(kSearchKind); }
    int loginKind() const override { return m_loginKind; }

private:
    int m_loginKind = 1;
};

class PasswordChangePart : public DevicePasswordChange
{
public:
    TQDevice* change(TQDevice* device, const QString& title) override
    {
        if (!device)
            return nullptr;
        auto* content = new Widget_ChangePwd(device);
        Dialog_Base frame(content, title);
        frame.raise();
        frame.activateWindow();
        content->setDefaultFouce();
        if (frame.exec() != ResultAccepted)
            return nullptr;
        // The object is taken out of the frame and passes to the caller. One that is not a
        // TQDevice is deleted here, because the caller gets null and could not free it.
        QObject* result = frame.m_pResult;
        frame.m_pResult = nullptr;
        auto* copy = qobject_cast<TQDevice*>(result);
        if (!copy)
            delete result;
        return copy;
    }
};

} // namespace

void install()
{
    // The parts are static so that the pointers handed to TQSeam stay valid after install()
    // returns.
    static LanSearchPart search;
    static PasswordChangePart password;
    TQSeam<DeviceLanSearch>::add(&search);
    TQSeam<DevicePasswordChange>::add(&password);
}

bool changePasswordAndStore(TQDevice* device, const QString& title)
{
    TQDevice* copy = TQSeam<DevicePasswordChange>::one().change(device, title);
    if (!copy)
        return false;
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    // A device that the model does not list is not stored, yet the result is true, since the
    // device itself has taken the new password. The copy is owned here and deleted either way.
    if (devices && devices->toDeviceList().contains(device))
        devices->modifyDevice(*copy);
    delete copy;
    return true;
}

} // namespace DeviceExchanges
