/*
 * The placed cells are first grouped by device, and then one request per interested device is
 * posted to that device's LiveDeviceSender. Each request carries its own copy of the message,
 * because it may run after this function has returned.
 */
#include "WallChannelReport.h"

#include "LiveAdapter.h"
#include "LiveChannelMask.h"
#include "LiveDeviceSender.h"
#include "PreviewVideoFrame.h"

#include <QTQAdapterRecords.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>

#include <array>

void WallChannelReport::send(const QList<PreviewVideoFrame*>& placed, void* user)
{
    // The two lists run in parallel: numbers[i] holds the channel numbers of devices[i]. Cells
    // showing A's channel 0, B's 3 and A's 2 give A with 0 and 2, and B with 3.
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
        // Nine 32-bit words make 36 bytes, the value in the first word and the length sent below;
        // the second word is the channel mask.
        std::array<uint32_t, 9> body{36, LiveChannelMask::reportMask(numbers.at(i)), 0, 0, 0, 0, 0, 0, 0};
        LiveDeviceSender::Request request;
        // The device needs to know the page it shows now, not the pages
        // turned past while it was slow to read.
        request.key = QStringLiteral("live-channel report");
        // The body is captured by value and the lambda is mutable, since the parameter takes a
        // non-const pointer to it. The request counts as successful when remoteTest returns 0.
        request.send = [body, user](LiveAdapter& adapter, void* handle) mutable {
            QTQNetRemoteTestParam param{};
            param.msgType = 402;
            param.data = body.data();
            param.length = sizeof(uint32_t) * body.size();
            param.user = user;
            return adapter.remoteTest(handle, &param) == 0;
        };
        LiveDeviceSender::of(device)->post(std::move(request));
    }
}
