/*
 * Exchanges one colour record with the device through the adapter, with m_record as the buffer for
 * both directions. A query has its answer copied in by itemCallback, get then hands out the
 * fields, and set fills a fresh record and sends it.
 */
#include "LiveColourSettings.h"

#include "LiveAdapter.h"
#include "LiveChannelMask.h"
#include "LiveToast.h"

#include <CXmlLanguage.h>
#include <QTQAdapterRecords.h>
#include <TQSeam.h>

#include <cstring>

// The user pointer is the object that query passed as userParam; the item must hold at least
// sizeof(Record) bytes.
void LiveColourSettings::itemCallback(void* item, void* user)
{
    if (item && user)
        std::memcpy(&static_cast<LiveColourSettings*>(user)->m_record, item, sizeof(Record));
}

void LiveColourSettings::query(void* handle, int channelNo)
{
    // Without this reset, a query that brings no item would leave the previous channel's values
    // for get to hand out.
    m_record = Record();
    // The first word equals the request's own size: nine words of 4 bytes make 36.
    uint32_t request[9] = {36, LiveChannelMask::colourMask(channelNo), 0, 0, 0, 0, 0, 0, 0};
    TQNetQueryParamParam param{};
    param.paramType = ParamType;
    param.request = request;
    param.itemSize = sizeof(Record);
    param.itemCallback = &LiveColourSettings::itemCallback;
    param.userParam = this;
    if (TQSeam<LiveAdapter>::one().queryParam(handle, &param) == 1)
        LiveToast::show(LoadStringFromID(424));
}

void LiveColourSettings::get(void* handle, int channelNo, uchar& colour, uchar& brightness, uchar& contrast,
                             uchar& saturation, uchar& sharpness, uchar& range)
{
    query(handle, channelNo);
    colour = m_record.colour;
    brightness = m_record.brightness;
    contrast = m_record.contrast;
    saturation = m_record.saturation;
    sharpness = m_record.sharpness;
    // Keeps the low two bits, so the caller gets 0 to 3: a byte of 0x07 gives 3.
    range = m_record.range & 0x03;
}

void LiveColourSettings::set(void* handle, int channelNo, uchar colour, uchar brightness, uchar contrast,
                             uchar saturation, uchar sharpness, bool restoreDefaults)
{
    // A fresh record also clears the range an earlier query left, so range goes out as 0.
    m_record = Record();
    m_record.channelMask = LiveChannelMask::colourMask(channelNo);
    m_record.colour = colour;
    m_record.brightness = brightness;
    m_record.contrast = contrast;
    m_record.saturation = saturation;
    m_record.sharpness = sharpness;
    m_record.restoreDefaults = restoreDefaults ? 1 : 0;
    TQNetSetParamParam param{};
    param.paramType = ParamType;
    param.list = &m_record;
    param.listCount = 1;
    if (TQSeam<LiveAdapter>::one().setParam(handle, &param) == 1)
        LiveToast::show(LoadStringFromID(424));
}
