#include "ParamRecords.h"

#include <QTQAdapter.h>
#include <TQDeviceAdapter.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The all-channel request: its own size, then every bit of a 256-bit mask.
constexpr int kAllChannelsSize = 36;

QByteArray allChannels()
{
    QByteArray b(kAllChannelsSize, char(0xFF));
    qToLittleEndian<quint32>(kAllChannelsSize, b.data());
    return b;
}

// What the callbacks of a list query collect on the worker.
struct Collected
{
    int blockSize;
    int itemSize;
    QByteArray block;
    QVector<QByteArray> items;
};

void takeBlock(void* data, void* user)
{
    auto* c = static_cast<Collected*>(user);
    c->block = QByteArray(static_cast<const char*>(data), c->blockSize);
}

void takeItem(void* data, void* user)
{
    auto* c = static_cast<Collected*>(user);
    c->items.append(QByteArray(static_cast<const char*>(data), c->itemSize));
}

ParamReply queryList(const ParamRequest& r, void* handle, TQDeviceAdapter& adapter)
{
    Collected c{r.blockSize, r.itemSize, {}, {}};
    QByteArray request = r.request;
    TQNetQueryParamParam q{};
    q.paramType = r.type;
    q.request = request.isEmpty() ? nullptr : request.data();
    q.paramSize = quint32(r.blockSize);
    q.paramCallback = r.blockSize > 0 ? &takeBlock : nullptr;
    q.itemSize = quint32(r.itemSize);
    q.itemCallback = r.itemSize > 0 ? &takeItem : nullptr;
    q.userParam = &c;
    q.timeoutMs = r.timeoutMs;
    ParamReply reply;
    reply.result = r.kind == ParamRequest::QueryDefault ? adapter.QueryDefaultParam(handle, &q)
                                                        : adapter.QueryParam(handle, &q);
    if (reply.result == 0) {
        // A reply without the block leaves the block the page asked for.
        reply.block = c.block.isEmpty() && r.blockSize > 0 ? r.block : c.block;
        reply.items = c.items;
        reply.received = c.items.size();
    }
    return reply;
}

ParamReply querySlots(const ParamRequest& r, void* handle, TQDeviceAdapter& adapter)
{
    QByteArray request = r.request;
    QByteArray block = r.block;
    QByteArray slotBytes(r.itemSize * r.fixedCount, '\0');
    for (int i = 0; i < r.fixedCount && i < r.items.size(); ++i)
        std::memcpy(slotBytes.data() + i * r.itemSize, r.items[i].constData(),
                    size_t(std::min<int>(r.itemSize, r.items[i].size())));
    TQNetQueryParamParamEx q{};
    q.paramType = r.type;
    q.request = request.isEmpty() ? nullptr : request.data();
    q.param = r.blockSize > 0 ? block.data() : nullptr;
    q.paramSize = quint32(r.blockSize);
    q.items = slotBytes.data();
    q.itemSize = quint32(r.itemSize);
    q.itemCapacity = quint32(r.fixedCount);
    q.timeoutMs = r.timeoutMs;
    uint32_t received = 0;
    ParamReply reply;
    reply.result = adapter.QueryRecords(handle, &q, r.kind == ParamRequest::QueryDefault, &received);
    if (reply.result == 0) {
        reply.block = block;
        for (int i = 0; i < r.fixedCount; ++i)
            reply.items.append(slotBytes.mid(i * r.itemSize, r.itemSize));
        reply.received = int(received);
    }
    return reply;
}

ParamReply writeRecords(const ParamRequest& r, void* handle, TQDeviceAdapter& adapter)
{
    QByteArray block = r.block;
    // The channel takes the items one after another, each as long as the
    // first one's size word says.
    QByteArray list;
    for (const QByteArray& item : r.items)
        list.append(item);
    TQNetSetParamParam s{};
    s.paramType = r.type;
    s.param = block.isEmpty() ? nullptr : block.data();
    s.list = r.items.isEmpty() ? nullptr : list.data();
    s.listCount = quint32(r.items.size());
    s.timeoutMs = r.timeoutMs;
    ParamReply reply;
    reply.result = adapter.SetParam(handle, &s);
    return reply;
}

} // namespace

ParamRecords::ParamRecords(ParamType type, Shape shape)
    : m_type(type),
      m_shape(shape),
      m_request(shape.itemSize > 0 ? Request::AllChannels : Request::None),
      m_capacity(shape.fixedCount),
      m_block(shape.blockSize > 0 ? emptyRecord(shape.blockSize) : QByteArray())
{
    for (int i = 0; i < shape.fixedCount; ++i)
        m_items.append(emptyRecord(shape.itemSize));
}

QByteArray ParamRecords::emptyRecord(int size)
{
    QByteArray r(size, '\0');
    if (size >= 4)
        qToLittleEndian<quint32>(quint32(size), r.data());
    return r;
}

QByteArray ParamRecords::requestBlock() const
{
    if (!m_requestBytes.isEmpty())
        return m_requestBytes;
    switch (m_request) {
    case Request::AllChannels: return allChannels();
    case Request::OwnBlock: return m_block;
    case Request::None: break;
    }
    return {};
}

void ParamRecords::setCapacity(int count)
{
    m_capacity = std::clamp(count, 0, m_shape.fixedCount);
}

bool ParamRecords::holds(int n) const
{
    if (n < 0 || n >= m_items.size())
        return false;
    if (m_wholeSlots)
        return m_loaded && n < m_capacity;
    return !fixedSlots() || n < std::min(m_received, m_capacity);
}

QByteArray* ParamRecords::append()
{
    if (fixedSlots() || !hasItems())
        return nullptr;
    m_items.append(emptyRecord(m_shape.itemSize));
    return &m_items.last();
}

bool ParamRecords::remove(int n)
{
    if (fixedSlots() || n < 0 || n >= m_items.size())
        return false;
    m_items.removeAt(n);
    return true;
}

void ParamRecords::clearItems()
{
    if (!fixedSlots())
        m_items.clear();
}

ParamRequest ParamRecords::query(bool defaults) const
{
    ParamRequest r;
    r.kind = defaults ? ParamRequest::QueryDefault : ParamRequest::Query;
    r.type = paramTypeNumber(m_type);
    r.blockSize = m_shape.blockSize;
    r.itemSize = m_shape.itemSize;
    r.fixedSlots = fixedSlots();
    r.fixedCount = m_capacity;
    r.timeoutMs = m_timeoutMs;
    r.request = requestBlock();
    r.block = m_block;
    if (fixedSlots() && m_wholeSlots)
        r.items = QVector<QByteArray>(m_capacity, emptyRecord(m_shape.itemSize));
    else if (fixedSlots())
        r.items = m_items.mid(0, m_capacity);
    return r;
}

ParamRequest ParamRecords::write() const
{
    ParamRequest r;
    r.kind = ParamRequest::Write;
    r.type = paramTypeNumber(m_type);
    r.blockSize = m_shape.blockSize;
    r.itemSize = m_shape.itemSize;
    r.fixedSlots = fixedSlots();
    r.fixedCount = m_capacity;
    r.timeoutMs = m_timeoutMs;
    r.block = m_block;
    // Slots the device did not fill hold none of its records: writing them
    // would give it blank ones.
    if (fixedSlots())
        r.items = m_items.mid(0, m_wholeSlots ? m_capacity : std::min(m_received, m_capacity));
    else
        r.items = m_items;
    return r;
}

void ParamRecords::take(const ParamReply& reply)
{
    if (reply.result != 0)
        return;
    if (hasBlock())
        m_block = reply.block;
    if (fixedSlots()) {
        for (int i = 0; i < reply.items.size() && i < m_capacity; ++i)
            m_items[i] = reply.items[i];
    } else if (hasItems()) {
        m_items = reply.items;
    }
    m_received = reply.received;
    m_loaded = true;
}

ParamReply ParamRecords::run(const ParamRequest& request, void* handle, TQDeviceAdapter& adapter)
{
    if (!handle)
        return ParamReply{};
    if (request.kind == ParamRequest::Write)
        return writeRecords(request, handle, adapter);
    return request.fixedSlots ? querySlots(request, handle, adapter) : queryList(request, handle, adapter);
}

namespace RecordBytes {

quint32 read(const QByteArray& record, int offset, int width)
{
    if (offset < 0 || width < 1 || width > 4 || offset + width > record.size())
        return 0;
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | quint8(record[offset + i]);
    return v;
}

void write(QByteArray& record, int offset, int width, quint32 value)
{
    if (offset < 0 || width < 1 || width > 4 || offset + width > record.size())
        return;
    for (int i = 0; i < width; ++i)
        record[offset + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace RecordBytes
