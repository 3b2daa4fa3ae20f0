// One member channel of a virtual device: a channel of a real device, shown
// at a position of the virtual device. A row of TVirtualChannel.
#pragma once

#include <QObject>

class TQDevice;

class TQVirtualChannel : public QObject
{
    Q_OBJECT
public:
    explicit TQVirtualChannel(QObject* parent = nullptr);

    // Copies every field below (not the Qt parent).
    TQVirtualChannel& operator=(const TQVirtualChannel& other);

    qint64 ID = -1;              // the TVirtualChannel row; -1 until stored
    qint64 VirtualDeviceID = -1; // the TDevice row of the virtual device
    qint64 RealDeviceID = -1;    // the TDevice row of the real device
    TQDevice* RealDevice = nullptr; // not owned; null until linked
    int ChannelNo = -1;          // channel number on the real device, from 0
    int RowNo = -1;              // position in the virtual device
    bool DelFlag = false;        // the editor removed it
    bool NewFlag = false;        // added by the editor, not yet in the virtual device
};
