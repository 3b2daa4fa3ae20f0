#include "TQDevice.h"

TQDevice::TQDevice(TQModel_Base* parent)
    : TQModel_Base(DeviceType, parent)
{
    ID = -1;
}

TQDevice::TQDevice(const TQDevice& other)
    : TQDevice(static_cast<TQModel_Base*>(nullptr))
{
    InitDevice(other);
}

TQDevice::~TQDevice() = default;

TQDevice& TQDevice::operator=(const TQDevice& other)
{
    if (this != &other)
        InitDevice(other);
    return *this;
}

void TQDevice::InitDevice(const TQDevice& other)
{
    ID = other.ID;
    Name = other.Name;
    Address = other.Address;
    DeviceID = other.DeviceID;
    IDType = other.IDType;
    Port = other.Port;
    User = other.User;
    Password = other.Password;
    ChannelNum = other.ChannelNum;
    FactoryType = other.FactoryType;
    IsVirtualDevice = other.IsVirtualDevice;
    SearchText = other.SearchText;
    IDServer = other.IDServer;
    VirtualCapacity = other.VirtualCapacity;
    VirtualDelFlag = other.VirtualDelFlag;
    VirtualNameChanged = other.VirtualNameChanged;
    VirtualPendingName = other.VirtualPendingName;
}

void TQDevice::emitDestroyedSingal()
{
    emit destroyedRequest(this);
}
