#include "TQDevHubServices.h"

#include <AlarmRecordSink.h>
#include "DevMsgDistributor.h"

#include <TQGroupsModel.h>
#include <TQOnlineDevicesModel.h>

#include <Model_ServiceLocator.h>

namespace TQDevHubServices {

void install()
{
    Model_ServiceLocator::Factories& f = Model_ServiceLocator::factories();
    f.msgDistributor = [](QObject* parent) { return new DevMsgDistributor(parent); };
    f.onlineDevices = [](QObject* parent) { return new TQOnlineDevicesModel(parent); };
    f.resetOnlineDevices = [](TQOnlineDevicesModel* model) { model->init(); };
    TQGroupsModel::hooks().addAlarm = [](TQGroupDevice* groupDevice, char* record, int kind) {
        AlarmRecordSink::instance()->addAlarm(groupDevice, record, static_cast<ALARM_TYPE>(kind));
    };
}

} // namespace TQDevHubServices
