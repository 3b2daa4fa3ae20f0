/*
 * Decides which channels can be chosen and edited: editable relies on refused, which relies on
 * setBoundsChoice.
 */
#include "PreviewChannelRules.h"

#include <TQDeviceKind.h>

namespace PreviewChannelRules {

bool setBoundsChoice(Page page, int deviceClass)
{
    return page == Page::ImageControl || deviceClass == DeviceKind::IpChannelRecorder;
}

bool refused(Page page, int deviceClass, const ChannelRow& row)
{
    return setBoundsChoice(page, deviceClass) && !row.inSet;
}

bool editable(Page page, int deviceClass, const QVector<ChannelRow>& rows, int channel, bool held)
{
    if (channel < 0 || !held)
        return false;
    for (const ChannelRow& row : rows)
        if (row.channel == channel)
            return !refused(page, deviceClass, row);
    // A channel missing from the rows cannot be edited, even when its record is held.
    return false;
}

} // namespace PreviewChannelRules
