// The records of one parameter type as a page keeps them: the type's block
// (none, or the header its Part gives) and its items, either in the order the
// device sent them (a list) or in N fixed slots, one per channel or entry,
// with the count that arrived. Every record starts with its own u32 size.
//
//   ParamRecords network(ParamType::Network, ParamRecords::blockOnly(272));
//   ParamRecords streams(ParamType::NewMainStream, ParamRecords::list(124));
//   ParamRecords motion(ParamType::Motion, ParamRecords::fixed(344, 16));
//
// A page never sends these itself: RecordPage turns them into requests for
// the dialog's PageExchange, which runs them on a worker with the device's
// handle of that moment, and hands the replies back to take(). A failed query
// or default query keeps the records as they were; records that never
// arrived are not written, nor are fixed slots the last query left unfilled
// (a device that sent fewer records than it has slots). Access is
// bounds-checked by channel (or entry) number: item(n) is null for a channel
// the records do not hold.
//
// Records of another size. A device may send any record shorter or longer
// than the page's layout (another firmware, or a fault). Each record is kept
// as it came, with the number of bytes that came (came()): a short one is
// held zero-filled up to the layout's size, so that the page's rules read
// zeros there as before, and a long one whole, its tail after the layout
// included. A write sends each record at the size it came, its size word as
// the device sent it: never a byte the device did not send, never less than
// it sent. A type whose answer had neither a block (more than its size word)
// nor items, and that still has none, is not written at all. sizeNotes()
// says which records came at a size the page does not know (setKnownSizes()
// names a layout's older sizes), for the page's status line.
#pragma once

#include "ParamType.h"
#include "RecordField.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class TQDeviceAdapter;

// The request block of a query by channel (ParamRecords::Request::AllChannels
// sets every bit): its size word, then a 256-bit mask, bit n of byte n / 8
// for channel (or stream) n.
namespace ChannelRequest {
constexpr int Size = 36;
constexpr RecordField Mask = RecordField::bytes(4, 32);
constexpr RecordField FirstWord = RecordField::u32(4); // channels 0 to 31
} // namespace ChannelRequest

// One exchange of a parameter type, as the worker runs it: values only, so
// that nothing of the page is touched off the GUI thread.
struct ParamRequest
{
    enum Kind { Query, QueryDefault, Write };
    Kind kind = Query;
    quint32 type = 0;
    int blockSize = 0;    // 0: the type has no block
    int itemSize = 0;     // 0: the type has no items
    bool fixedSlots = false; // items go into fixedCount slots (maybe none)
    int fixedCount = 0;
    quint32 timeoutMs = 0; // 0: the SDK's default
    QByteArray request;   // the query's request block; empty: none
    // Write: what is written (an empty block: none). Fixed-slot query: the
    // records as they are, which the slots the device leaves keep.
    QByteArray block;
    QVector<QByteArray> items;
    // Write: nothing to send is not sent (the device's answer had no block
    // and no items, and the page added none).
    bool skipEmpty = false;
};

struct ParamReply
{
    int result = 1;       // 0 done; else the adapter's failure (or not run)
    // As the device sent them, each at its own size; a query's block is
    // empty when the type has none.
    QByteArray block;
    QVector<QByteArray> items;
    int received = 0;     // items the device sent, also beyond the slots
    bool skipped = false; // a write with nothing to send: no request went
};

class ParamRecords
{
public:
    struct Shape
    {
        int blockSize = 0;
        int itemSize = 0;
        int fixedCount = 0;
    };
    // A type of one block and no items.
    static Shape blockOnly(int size) { return {size, 0, 0}; }
    // Items in the order received, after an optional block.
    static Shape list(int itemSize, int blockSize = 0) { return {blockSize, itemSize, 0}; }
    // count fixed slots of items, after an optional block.
    static Shape fixed(int itemSize, int count, int blockSize = 0) { return {blockSize, itemSize, count}; }

    // What a query sends as its request block.
    enum class Request {
        AllChannels, // u32 36 and a 256-bit mask of every channel (the default for items)
        None,        // no request block (the default for a block-only type)
        OwnBlock,    // the type's own block as it is now
    };

    ParamRecords(ParamType type, Shape shape);

    ParamType type() const { return m_type; }
    const Shape& shape() const { return m_shape; }
    bool hasBlock() const { return m_shape.blockSize > 0; }
    bool hasItems() const { return m_shape.itemSize > 0; }
    bool fixedSlots() const { return m_shape.fixedCount > 0; }

    void setRequest(Request request) { m_request = request; m_requestBytes.clear(); }
    // A request block of the page's own making (it starts with its size).
    void setRequest(const QByteArray& block) { m_requestBytes = block; }
    QByteArray requestBlock() const;
    void setTimeout(quint32 ms) { m_timeoutMs = ms; }
    // Whether the page's query (and default query) reads the type, and
    // whether its Save writes it. Both by default.
    void setQueried(bool on) { m_queried = on; }
    bool queried() const { return m_queried; }
    void setWritten(bool on) { m_written = on; }
    bool written() const { return m_written; }

    // Fixed slots: how many of them the device is asked for and a write may
    // send, for a device with fewer channels or entries than the slots (at
    // most the slots; all of them unless set).
    void setCapacity(int count);
    int capacity() const { return m_capacity; }
    // Fixed slots that are the device's whole table (its custom protocols):
    // every read starts from blank slots (zero but for their size words),
    // and once read every slot is the page's to fill and goes out, a slot
    // the device left as a blank one.
    void setWholeSlots(bool on) { m_wholeSlots = on; }
    bool wholeSlots() const { return m_wholeSlots; }

    // Sizes of the type's block and items that are layouts the page knows
    // besides its own (an older firmware's shorter record it reads by its
    // own rules): no note for them.
    void setKnownSizes(const QVector<int>& blockSizes, const QVector<int>& itemSizes = {});

    // A query or default query arrived since the page was made.
    bool loaded() const { return m_loaded; }
    // Item n is a record the device sent: an item of the list, or a fixed
    // slot the last query filled.
    bool holds(int n) const;
    // Items the last successful query brought (for fixed slots: those the
    // device sent, which may be more than the slots; those past the slots
    // go back with a write as they came).
    int received() const { return m_received; }

    // The block, empty when the type has none.
    QByteArray& block() { return m_block; }
    const QByteArray& block() const { return m_block; }
    int count() const { return m_items.size(); }
    QByteArray* item(int n) { return n >= 0 && n < m_items.size() ? &m_items[n] : nullptr; }
    const QByteArray* item(int n) const { return n >= 0 && n < m_items.size() ? &m_items[n] : nullptr; }
    const QVector<QByteArray>& items() const { return m_items; }

    // The bytes of the block (item n) the device sent; for a record the
    // page made (before any read, a new item, a blank slot) its whole size.
    int blockCame() const { return m_blockCame; }
    int itemCame(int n) const { return n >= 0 && n < m_itemCame.size() ? m_itemCame[n] : 0; }

    // A record of the last read whose size is none the page knows.
    struct SizeNote
    {
        int item = -1; // -1: the block
        int came = 0;
        int layout = 0;
    };
    const QVector<SizeNote>& sizeNotes() const { return m_notes; }

    // Lists only: a new item at the end (zeroed, its size word set; of the
    // size of the items the device sent, else the layout's), and taking one
    // out; a write then sends the shorter or longer list.
    QByteArray* append();
    bool remove(int n);
    void clearItems();

    // The requests of the moment, for the exchange.
    ParamRequest query(bool defaults) const;
    ParamRequest write() const;
    // A query's reply: taken when it succeeded, else the records stay.
    void take(const ParamReply& reply);

    // Runs one request on the calling thread (the exchange's worker) with
    // the device's handle; a null handle fails without a device call.
    static ParamReply run(const ParamRequest& request, void* handle, TQDeviceAdapter& adapter);

    // A record of size bytes, zero but for its size word.
    static QByteArray emptyRecord(int size);

private:
    ParamType m_type;
    Shape m_shape;
    Request m_request;
    QByteArray m_requestBytes;
    quint32 m_timeoutMs = 0;
    bool m_queried = true;
    bool m_written = true;
    bool m_loaded = false;
    int m_received = 0;
    int m_capacity = 0;
    bool m_wholeSlots = false;
    bool m_answerEmpty = false; // the last read brought no block and no items
    int m_deviceItemSize = 0;   // the size of the first item of the last read, 0: none came
    // The size a record the page adds (a new item, a blank slot) is made at.
    int newItemSize() const;
    // Items the device sent past the slots: the page never sees them, a
    // write sends them back as they came.
    QVector<QByteArray> m_beyond;
    QByteArray m_block;
    int m_blockCame = 0;
    QVector<QByteArray> m_items;
    QVector<int> m_itemCame;
    QVector<int> m_knownBlock;
    QVector<int> m_knownItem;
    QVector<SizeNote> m_notes;
};

// Reading and writing a record's little-endian fields; outside the record a
// read gives 0 and a write does nothing. Pages name a field of the record's
// layout header; a bit field reads and writes its own bits only, the way a
// binding's FieldBytes does. The forms by offset are for the toolkit, which
// reaches fields it computes.
namespace RecordBytes {
quint32 read(const QByteArray& record, int offset, int width);
void write(QByteArray& record, int offset, int width, quint32 value);
inline quint8 u8(const QByteArray& r, int offset) { return quint8(read(r, offset, 1)); }
inline quint16 u16(const QByteArray& r, int offset) { return quint16(read(r, offset, 2)); }
inline quint32 u32(const QByteArray& r, int offset) { return read(r, offset, 4); }
quint32 read(const QByteArray& record, const RecordField& field);
void write(QByteArray& record, const RecordField& field, quint32 value);
inline quint8 u8(const QByteArray& r, const RecordField& field) { return quint8(read(r, field)); }
inline quint16 u16(const QByteArray& r, const RecordField& field) { return quint16(read(r, field)); }
inline quint32 u32(const QByteArray& r, const RecordField& field) { return read(r, field); }
// A text field of width bytes: read up to its first NUL and never past the
// field; written as UTF-8 of at most width - 1 bytes, cut on a character
// boundary, the rest of the field zeroed.
QString text(const QByteArray& record, int offset, int width);
void writeText(QByteArray& record, int offset, int width, const QString& text);
inline QString text(const QByteArray& r, const RecordField& field) { return text(r, field.offset, field.width); }
inline void writeText(QByteArray& r, const RecordField& field, const QString& text)
{
    writeText(r, field.offset, field.width, text);
}
} // namespace RecordBytes
