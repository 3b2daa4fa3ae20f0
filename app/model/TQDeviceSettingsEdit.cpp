/*
 * Finds the listed device by the edited copy's ID and takes one of two paths. When the connection
 * data match, only the name can change and the session runs on. Otherwise the new row is stored,
 * the old session is torn down, the copy is assigned over the listed device and a login follows.
 * Both paths end with a repaint, the refresh signal and the new name in the group tree; every
 * early return skips these.
 */
#include "TQDeviceSettingsEdit.h"

#include "TQDevice.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQDevicesModel.h"
#include "TQDevicesModelHooks.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <QDebug>
#include <QMutexLocker>

void TQDeviceSettingsEdit::apply(TQDevice& edited)
{
    TQDevice* s = m_model.getDevice(edited.ID);
    if (!s)
        return;
    const bool sameConnection = !edited.DeviceID.isEmpty()
                                    ? s->DeviceID == edited.DeviceID
                                    : s->Address == edited.Address && s->Port == edited.Port
                                          && s->User == edited.User && s->Password == edited.Password;
    if (sameConnection) {
        if (s->Name == edited.Name)
            return;
        TQDeviceTable table;
        if (table.modifyDeviceName(s, edited.Name) != 0) {
            qWarning() << "device" << s->ID << "keeps its name: the row could not be stored";
            return;
        }
        // Set only after the row was updated, so a failed update leaves the list and the table
        // with the same old name.
        s->Name = edited.Name;
        TQLog::ModifyDeviceOperation(s->Name);
    } else {
        // The count is learned from the device, never entered.
        edited.ChannelNum = s->ChannelNum;
        // Asked before anything is stored or stopped, and before the schedule mutex is taken, so
        // that nobody waits for that mutex while the operator decides.
        if (DevicesModelSeams::inUse(s) && !TQSeam<TQModelQuestion>::one().ask(LoadStringFromID(445))) {
            if (edited.m_passwordState == 3) {
                // A forced password change: the device already has the new
                // password, so it is kept although the session goes on.
                s->Password = edited.Password;
                s->m_passwordState = edited.m_passwordState;
                TQDeviceTable table;
                table.modifyDevice(s);
            }
            return;
        }
        {
            TQDeviceTable table;
            // Duplicate stops here as Failed does: when another row already holds the new key, s
            // keeps both its settings and its running session.
            if (table.modifyDevice(&edited) != TQDeviceTable::Stored) {
                qWarning() << "device" << s->ID << "keeps its settings: the row could not be stored";
                return;
            }
        }
        emit m_model.modifyDev();
        TQSeam<TQDeviceSessionHooks>::each([s](TQDeviceSessionHooks& h) {
            h.processDelRealDev(s);
            h.stopLocalRecordingChannelsForModDev(s);
        });
        {
            QMutexLocker lock(DevicesModelSeams::scheduleMutex());
            s->logout(false);
            // Keeps the assignment below from carrying an online status over from the copy, which
            // would make the check before login() skip the new session.
            edited.setDevStatus(TQDevice::DEV_OFFLINE);
        }
        *s = edited;
        s->m_passwordState = edited.m_passwordState;
        s->ClearConnectAndFlag();
        TQLog::ModifyDeviceOperation(s->Name);
    }
    m_model.repaintDevice(s);
    if (!sameConnection && s->devStatus() != TQDevice::DEV_ONLINE)
        s->login();
    emit m_model.refresh(QList<TQDevice*>{s}, TQDevicesModel::DevicesChanged);
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->ModifyDeviceName(s->ID, edited.Name);
}
