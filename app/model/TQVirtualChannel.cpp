/*
 * Writes the assignment by hand because QObject cannot be copied; RealDevice is copied as a
 * pointer, so both objects name the same device.
 */
#include "TQVirtualChannel.h"

TQVirtualChannel::TQVirtualChannel(QObject* parent)
    : QObject(parent)
{
}

TQVirtualChannel& TQVirtualChannel::operator=(const TQVirtualChannel& other)
{
    ID = other.ID;
    VirtualDeviceID = other.VirtualDeviceID;
    RealDeviceID = other.RealDeviceID;
    RealDevice = other.RealDevice;
    ChannelNo = other.ChannelNo;
    RowNo = other.RowNo;
    DelFlag = other.DelFlag;
    NewFlag = other.NewFlag;
    return *this;
}
