#include "ParamRecords.h"

#include "FieldBytes.h"

#include <QTQAdapter.h>
#include <TQDeviceAdapter.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The all-channel request: its own size, then every bit of the mask.
QByteArray allChannels()
{
    QByteArray b(ChannelRequest::Size, char(0xFF));
    qToLittleEndian<quint32>(ChannelRequest::Size, b.data());
    return b;
}

// What the callbacks of a query collect on the worker: every record as the
// device sent it. The query names no sizes, so the SDK hands each record
// over in place, its own size word first, already checked to lie inside the
// answer.
struct Collected
{
    QByteArray block;
    QVector<QByteArray> items;
};

QByteArray ownSized(const void* data)
{
    const auto* bytes = static_cast<const char*>(data);
    return QByteArray(bytes, int(qFromLittleEndian<quint32>(bytes)));
}

void takeBlock(void* data, void* user)
{
    static_cast<Collected*>(user)->block = ownSized(data);
}

void takeItem(void* data, void* user)
{
    static_cast<Collected*>(user)->items.append(ownSized(data));
}

ParamReply queryRecords(const ParamRequest& r, void* handle, TQDeviceAdapter& adapter)
{
    Collected c;
    QByteArray request = r.request;
    TQNetQueryParamParam q{};
    q.paramType = r.type;
    q.request = request.isEmpty() ? nullptr : request.data();
    q.paramSize = 0;
    q.paramCallback = r.blockSize > 0 ? &takeBlock : nullptr;
    q.itemSize = 0;
    q.itemCallback = r.itemSize > 0 ? &takeItem : nullptr;
    q.userParam = &c;
    q.timeoutMs = r.timeoutMs;
    ParamReply reply;
    reply.result = r.kind == ParamRequest::QueryDefault ? adapter.QueryDefaultParam(handle, &q)
                                                        : adapter.QueryParam(handle, &q);
    if (reply.result == 0) {
        reply.block = c.block;
        reply.items = c.items;
        reply.received = c.items.size();
    }
    return reply;
}

ParamReply writeRecords(const ParamRequest& r, void* handle, TQDeviceAdapter& adapter)
{
    ParamReply reply;
    if (r.block.isEmpty() && r.items.isEmpty() && r.skipEmpty) {
        reply.result = 0;
        reply.skipped = true;
        return reply;
    }
    // The channel takes the items one after another, each as long as the
    // first one's size word says: items of unlike sizes cannot go in one
    // list, and none is cut or padded to make them alike.
    // The channel sends as many bytes of a record as its size word says: a
    // record whose size word says more than it holds is not sent, as its
    // end would be read from past it.
    QByteArray block = r.block;
    if (!block.isEmpty() && (block.size() < 4 || RecordBytes::u32(block, EveryRecord::SizeWord) > quint32(block.size())))
        return reply;
    QByteArray list;
    for (const QByteArray& item : r.items) {
        if (item.size() < 4 || item.size() != r.items.first().size()
            || RecordBytes::u32(item, EveryRecord::SizeWord) > quint32(item.size()))
            return reply;
        list.append(item);
    }
    TQNetSetParamParam s{};
    s.paramType = r.type;
    s.param = block.isEmpty() ? nullptr : block.data();
    s.list = r.items.isEmpty() ? nullptr : list.data();
    s.listCount = quint32(r.items.size());
    s.timeoutMs = r.timeoutMs;
    reply.result = adapter.SetParam(handle, &s);
    return reply;
}

// A record as the page holds it: what came, zero-filled up to the layout's
// size.
QByteArray held(const QByteArray& came, int layout)
{
    return came.size() >= layout ? came : came + QByteArray(layout - came.size(), '\0');
}

} // namespace

ParamRecords::ParamRecords(ParamType type, Shape shape)
    : m_type(type),
      m_shape(shape),
      m_request(shape.itemSize > 0 ? Request::AllChannels : Request::None),
      m_capacity(shape.fixedCount),
      m_block(shape.blockSize > 0 ? emptyRecord(shape.blockSize) : QByteArray()),
      m_blockCame(shape.blockSize)
{
    for (int i = 0; i < shape.fixedCount; ++i) {
        m_items.append(emptyRecord(shape.itemSize));
        m_itemCame.append(shape.itemSize);
    }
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
    case Request::OwnBlock: return m_block.left(m_blockCame);
    case Request::None: break;
    }
    return {};
}

void ParamRecords::setCapacity(int count)
{
    m_capacity = std::clamp(count, 0, m_shape.fixedCount);
}

void ParamRecords::setKnownSizes(const QVector<int>& blockSizes, const QVector<int>& itemSizes)
{
    m_knownBlock = blockSizes;
    m_knownItem = itemSizes;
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
    // A new item is of the size the device's items are, so that the list
    // goes back as one list of one size.
    const int size = newItemSize();
    m_items.append(held(emptyRecord(size), m_shape.itemSize));
    m_itemCame.append(size);
    return &m_items.last();
}

int ParamRecords::newItemSize() const
{
    return m_deviceItemSize >= 4 ? m_deviceItemSize : m_shape.itemSize;
}

bool ParamRecords::remove(int n)
{
    if (fixedSlots() || n < 0 || n >= m_items.size())
        return false;
    m_items.removeAt(n);
    m_itemCame.removeAt(n);
    return true;
}

void ParamRecords::clearItems()
{
    if (fixedSlots())
        return;
    m_items.clear();
    m_itemCame.clear();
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
    // A block of nothing but its size word carries nothing to write back.
    if (hasBlock() && m_blockCame > 4)
        r.block = m_block.left(m_blockCame);
    // Slots the device did not fill hold none of its records: writing them
    // would give it blank ones.
    const int count = !fixedSlots() ? m_items.size() : m_wholeSlots ? m_capacity : std::min(m_received, m_capacity);
    for (int i = 0; i < count && i < m_items.size(); ++i)
        r.items.append(m_items[i].left(itemCame(i)));
    // The device's records past the slots follow theirs, untouched; a list
    // with slots the device left unfilled has none.
    if (fixedSlots() && count == m_capacity)
        r.items += m_beyond;
    r.skipEmpty = m_answerEmpty;
    return r;
}

void ParamRecords::take(const ParamReply& reply)
{
    if (reply.result != 0)
        return;
    m_notes.clear();
    const auto note = [this](int item, int came, int layout, const QVector<int>& known) {
        if (came != layout && !known.contains(came))
            m_notes.append({item, came, layout});
    };
    if (hasBlock()) {
        m_block = held(reply.block, m_shape.blockSize);
        m_blockCame = reply.block.size();
        note(-1, m_blockCame, m_shape.blockSize, m_knownBlock);
    }
    const auto place = [&](int slot, const QByteArray& came) {
        m_items[slot] = held(came, m_shape.itemSize);
        m_itemCame[slot] = came.size();
        note(slot, came.size(), m_shape.itemSize, m_knownItem);
    };
    m_deviceItemSize = reply.items.isEmpty() ? 0 : int(reply.items.first().size());
    if (fixedSlots()) {
        m_beyond = reply.items.mid(m_capacity);
        for (int i = 0; i < m_capacity; ++i) {
            if (i < reply.items.size())
                place(i, reply.items[i]);
            else if (m_wholeSlots) {
                // The device's table is what it sent; the rest are blank
                // slots of the size of its records, the page's to fill.
                m_items[i] = held(emptyRecord(newItemSize()), m_shape.itemSize);
                m_itemCame[i] = newItemSize();
            }
        }
    } else if (hasItems()) {
        m_items = QVector<QByteArray>(reply.items.size());
        m_itemCame = QVector<int>(reply.items.size());
        for (int i = 0; i < reply.items.size(); ++i)
            place(i, reply.items[i]);
    }
    m_received = reply.received;
    m_answerEmpty = (!hasBlock() || reply.block.size() <= 4) && reply.items.isEmpty();
    m_loaded = true;
}

ParamReply ParamRecords::run(const ParamRequest& request, void* handle, TQDeviceAdapter& adapter)
{
    if (!handle)
        return ParamReply{};
    if (request.kind == ParamRequest::Write)
        return writeRecords(request, handle, adapter);
    return queryRecords(request, handle, adapter);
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

quint32 read(const QByteArray& record, const RecordField& field)
{
    // FieldBytes writes nothing through a read.
    return FieldBytes(const_cast<QByteArray*>(&record), field, int(record.size())).value();
}

void write(QByteArray& record, const RecordField& field, quint32 value)
{
    FieldBytes(&record, field, int(record.size())).setValue(value);
}

QString text(const QByteArray& record, int offset, int width)
{
    if (offset < 0 || offset + width > record.size())
        return {};
    const char* start = record.constData() + offset;
    const void* end = std::memchr(start, 0, size_t(width));
    const int length = end ? int(static_cast<const char*>(end) - start) : width;
    return QString::fromUtf8(start, length);
}

void writeText(QByteArray& record, int offset, int width, const QString& text)
{
    if (offset < 0 || width < 1 || offset + width > record.size())
        return;
    QByteArray utf8 = text.toUtf8();
    // Room for the NUL; a character the limit would split goes whole.
    int cut = width - 1;
    if (utf8.size() > cut) {
        while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    char* field = record.data() + offset;
    std::memset(field, 0, size_t(width));
    std::memcpy(field, utf8.constData(), size_t(utf8.size()));
}

} // namespace RecordBytes
