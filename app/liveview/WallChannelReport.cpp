#include "WallChannelReport.h"

#include "LiveAdapter.h"
#include "LiveChannelMask.h"
#include "PreviewVideoFrame.h"

#include <QTQAdapterRecords.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

void WallChannelReport::send(const QList<PreviewVideoFrame*>& placed, void* user)
{
    QList<TQDevice*> devices;
    QList<QList<int>> numbers;
    for (PreviewVideoFrame* cell : placed) {
        TQGroupChannel* channel = cell->getChannel();
        TQDevice* device = channel ? channel->m_device : nullptr;
        if (!device)
            continue;
        int i = devices.indexOf(device);
        if (i < 0) {
            devices.append(device);
            numbers.append(QList<int>());
            i = devices.size() - 1;
        }
        numbers[i].append(channel->NO);
    }
    for (int i = 0; i < devices.size(); ++i) {
        TQDevice* device = devices.at(i);
        if (device->loginReply().byte(220) == 0)
            continue;
        uint32_t body[9] = {36, LiveChannelMask::reportMask(numbers.at(i)), 0, 0, 0, 0, 0, 0, 0};
        QTQNetRemoteTestParam param{};
        param.msgType = 402;
        param.data = body;
        param.length = sizeof body;
        param.user = user;
        TQSeam<LiveAdapter>::one().remoteTest(device->devConnection(), &param);
    }
}
