#include "BindingLayout.h"

#include <DeviceConfig.h>
#include <PresetSeeds.h>
#include <MaskCodec.h>
#include <RecordPage.h>
#include <TextCodec.h>
#include <WeekCellsCodec.h>

#include <QStringList>

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace pagetest {

namespace {

using Part = RecordBinder::Part;

// What kind of codec a row has, for the messages and for which device
// fields it may cover.
enum class Kind { Choice, Check, Text, Number, Mask, Span, Custom, Other };

Kind kindOf(const RecordBinder::Binding& b)
{
    FieldCodec* c = b.codec.get();
    if (!c || dynamic_cast<FunctionCodec*>(c))
        return Kind::Custom;
    if (dynamic_cast<ChoiceCodec*>(c))
        return Kind::Choice;
    if (dynamic_cast<CheckCodec*>(c))
        return Kind::Check;
    if (dynamic_cast<TextCodec*>(c))
        return Kind::Text;
    if (dynamic_cast<NumberCodec*>(c))
        return Kind::Number;
    if (dynamic_cast<MaskCodec*>(c))
        return Kind::Mask;
    // A date, a time, a place, a week of cells: several fields of the
    // record, each whole.
    if (dynamic_cast<DateCodec*>(c) || dynamic_cast<TimeCodec*>(c) || dynamic_cast<PointCodec*>(c)
        || dynamic_cast<WeekCellsCodec*>(c))
        return Kind::Span;
    return Kind::Other;
}

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Choice:
        return "choice";
    case Kind::Check:
        return "check";
    case Kind::Text:
        return "text";
    case Kind::Number:
        return "number";
    case Kind::Mask:
        return "mask";
    case Kind::Span:
        return "span";
    case Kind::Custom:
        return "custom";
    case Kind::Other:
        return "codec";
    }
    return "?";
}

// One row of a page's table, with where it stands for the messages.
struct Row
{
    const RecordPage* page;
    int index; // in its page's table
    const RecordBinder::Binding* binding;

    quint32 type() const { return paramTypeNumber(binding->field.records->type()); }
    const RecordBinder::Field& field() const { return binding->field; }
    // A custom row without a control: a rule of the page's that writes its
    // bytes on every store (a byte normalised, a record's unowned bits
    // cleared), or with copied() a declaration of what a copy takes.
    bool rule() const { return !binding->control; }
    // Who changes these bytes: the control; for a mask (its boxes) and a
    // rule, the row itself; null for a copy's declaration, which writes
    // nothing.
    const void* owner() const
    {
        if (binding->control)
            return binding->control;
        return rule() && binding->copies ? nullptr : static_cast<const void*>(binding);
    }
    QString name() const
    {
        const RecordBinder::Field& f = field();
        QString where = f.part == Part::Block ? QStringLiteral("block") : QStringLiteral("item");
        if (f.part == Part::Item && f.item >= 0)
            where = QStringLiteral("slot %1").arg(f.item);
        return QStringLiteral("%1 row %2 (%3 at %4+%5 of type %6's %7)")
            .arg(QString::fromLatin1(page->metaObject()->className()))
            .arg(index)
            .arg(QString::fromLatin1(kindName(kindOf(*binding))))
            .arg(f.offset)
            .arg(f.width)
            .arg(type())
            .arg(where);
    }
    // The bits of byte `at` of the record the row writes: a mask holds the
    // bits of its controls (little-endian, as the records are), every other
    // encoding its bytes whole.
    quint8 bitsAt(int at) const
    {
        const RecordBinder::Field& f = field();
        if (at < f.offset || at >= f.offset + f.width)
            return 0;
        const int byte = at - f.offset;
        if (auto* mask = dynamic_cast<const MaskCodec*>(binding->codec.get())) {
            quint8 bits = 0;
            for (int k = 8 * byte; k < 8 * (byte + 1); ++k)
                if (mask->holds(k))
                    bits |= quint8(1u << (k % 8));
            return bits;
        }
        if (f.bits > 0 && f.width <= 4)
            return quint8((f.layout().mask() >> (8 * byte)) & 0xFF);
        return 0xFF;
    }
};

QVector<Row> rowsOf(const QVector<RecordPage*>& pages)
{
    QVector<Row> rows;
    for (const RecordPage* page : pages) {
        int index = 0;
        for (const RecordBinder::Binding& b : page->binder().bindings()) {
            if (b.field.records)
                rows.append({page, index, &b});
            ++index;
        }
    }
    return rows;
}

// Whether two rows can write the same record: the same type and part, and
// for items the same one (a row of the shown item meets every slot).
bool sameRecord(const Row& a, const Row& b)
{
    const RecordBinder::Field& x = a.field();
    const RecordBinder::Field& y = b.field();
    return a.type() == b.type() && x.part == y.part
           && (x.part == Part::Block || x.item < 0 || y.item < 0 || x.item == y.item);
}

// Bytes that two controls hold on purpose: page class, type, part and the
// bytes [from, to). Each entry says why; any other shared byte is a binding
// on its neighbour's field.
struct Shared
{
    const char* pageClass;
    quint32 type;
    Part part;
    int from, to;
};
const Shared kSharedOnPurpose[] = {
    // The DST start and end times: the date rule's and the weekday rule's
    // time editors show the same bytes, and the rule chosen stores them.
    {"GeneralPage", 524, Part::Block, 36, 39},
    {"GeneralPage", 524, Part::Block, 44, 47},
    // The restart hour, which the 12-hour form's AM/PM choice writes too.
    {"MaintainPage", 525, Part::Block, 4, 5},
    // Date order in the high nibble, clock kind in the low one.
    {"NewNVRLivePage", 573, Part::Item, 58, 59},
    // The preview row's switch: a camera shows it as box 615, in place of
    // the channel rows it has not.
    {"UsersPage", 505, Part::Item, 60, 61},
    // The name, edited in both the type editor and the action editor.
    {"AlarmKit", 595, Part::Item, 4, 28},
    // Bitrate mode, listed code and typed Kbps: one rule stores the three
    // from the mode, the list and the edit together.
    {"NewNVRMainStreamPage", 570, Part::Item, 8, 12},
    {"NewNVRSubStreamPage", 571, Part::Item, 8, 12},
    {"NewNVRMobileStreamPage", 572, Part::Item, 8, 12},
    // The single forms: quarter turns of the rotation above bit 0, box 2157
    // in bit 0.
    {"ImageControl", 583, Part::Block, 13, 14},
    {"ImageControl", 587, Part::Item, 13, 14},
    // The three rows stand for the entries of the shown channel and weekday,
    // which move with the two lists: each declares the whole record.
    {"EmailSchedulePage", 528, Part::Block, 0, 3112},
    // The single output's row declares 12 to 16 to take in both places the
    // device reads it (12 and 16); 13 between them is the delay's.
    {"EventsPage", 517, Part::Item, 13, 14},
    // The set-up holds the action's fields for kinds 0 to 2 and a siren's
    // week for kind 4, whose rule stores the week for that kind only.
    {"AlarmKit", 595, Part::Item, 40, 376},
    // The region's rule declares 20 to 271 whole (its cells and areas lie
    // there by grid kind); the list, delay, outputs (one byte each from 56)
    // and area levels inside are their own controls'.
    {"MotionPage", 516, Part::Item, 54, 64},
    {"MotionPage", 516, Part::Item, 108, 112},
    // The rows' rule declares 8 to 219 whole (the words it writes move with
    // mode and weekday); the mode and the two values inside are their
    // controls'.
    {"SchedulePage", 520, Part::Item, 137, 156},
    // The rights word: the boxes hold bits 0 to 9, a rule clears 10 to 31.
    {"UsersPage", 505, Part::Item, 40, 44},
    // The name and the two switches: the administrator's editor holds them,
    // the other logins' table only shows them, and a login sees one of the
    // two.
    {"UsersPage", 505, Part::Item, 24, 36},
    // The switch, which a rule writes back as 0 or 1 whatever non-zero the
    // device sent.
    {"GB28181", 1002, Part::Block, 4, 5},
    // The frame rate, which the one-resolution recorder's rule writes
    // whatever the list shows.
    {"MainStreamPage", 507, Part::Item, 13, 14},
};

bool sharedOnPurpose(const Row& a, int at)
{
    for (const Shared& s : kSharedOnPurpose)
        if (a.page->metaObject()->className() == QLatin1String(s.pageClass) && a.type() == s.type
            && a.field().part == s.part && at >= s.from && at < s.to)
            return true;
    return false;
}

// Pages whose records are laid out by the test itself, not by a device: the
// toolkit's example page.
bool layoutOfItsOwn(const RecordPage* page)
{
    return page->metaObject()->className() == QLatin1String("ExamplePage");
}

// The fields the simulator writes in one part of a type's records on this
// device: every item, current and factory records alike.
using Fields = std::set<std::pair<int, int>>;

Fields deviceFields(quint32 type, Part part, const devsim::DeviceConfig& device)
{
    Fields fields;
    const unsigned kind = devsim::PresetSeeds::kindOf(device.preset);
    const devsim::SeedPlace place;
    for (const devsim::SeedRow& row : devsim::PresetSeeds::rows()) {
        if (row.paramType != type || !(row.kinds & kind) || !row.fill)
            continue;
        const bool block = part == Part::Block;
        const uint32_t size = block ? row.blockSize : row.itemSize;
        const uint32_t count = block ? (size ? 1 : 0) : (size && row.count ? row.count(device) : 0);
        for (uint32_t i = 0; i < count; ++i) {
            for (bool factory : {false, true}) {
                devsim::Bytes bytes(size, 0);
                std::vector<std::pair<size_t, size_t>> noted;
                devsim::SeedRecord r{bytes, block, block ? 0 : i, factory, device, place};
                r.fields = &noted;
                row.fill(r);
                for (const auto& [at, width] : noted)
                    fields.insert({int(at), int(width)});
            }
        }
    }
    return fields;
}

} // namespace

QString BindingLayout::sharedBytes(const QVector<RecordPage*>& pages)
{
    const QVector<Row> rows = rowsOf(pages);
    QStringList problems;
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = i + 1; j < rows.size(); ++j) {
            const Row& a = rows[i];
            const Row& b = rows[j];
            if (!a.owner() || !b.owner() || a.owner() == b.owner() || (a.rule() && b.rule()) || !sameRecord(a, b))
                continue;
            const int from = std::max(a.field().offset, b.field().offset);
            const int to = std::min(a.field().offset + a.field().width, b.field().offset + b.field().width);
            for (int at = from; at < to; ++at) {
                if ((a.bitsAt(at) & b.bitsAt(at)) == 0 || sharedOnPurpose(a, at))
                    continue;
                problems << QStringLiteral("%1 and %2 share byte %3").arg(a.name(), b.name()).arg(at);
                break;
            }
        }
    }
    return problems.join(QStringLiteral("; "));
}

QString BindingLayout::againstDevice(const QVector<RecordPage*>& pages, const devsim::DeviceConfig& device)
{
    std::map<std::pair<quint32, Part>, Fields> known;
    QStringList problems;
    for (const Row& row : rowsOf(pages)) {
        // A rule's bytes may be part of a field (the high bytes of a word it
        // clears).
        if (row.rule() || layoutOfItsOwn(row.page))
            continue;
        const RecordBinder::Field& f = row.field();
        const auto key = std::make_pair(row.type(), f.part);
        auto it = known.find(key);
        if (it == known.end())
            it = known.emplace(key, deviceFields(row.type(), f.part, device)).first;
        const Kind k = kindOf(*row.binding);
        for (const auto& [at, width] : it->second) {
            const bool overlaps = at < f.offset + f.width && f.offset < at + width;
            if (!overlaps)
                continue;
            // A custom or span row may cover several fields whole; a mask
            // may hold the low bytes of a wider word; any other row is one
            // field.
            const bool holds = k == Kind::Custom || k == Kind::Span ? at >= f.offset && at + width <= f.offset + f.width
                               : k == Kind::Mask                    ? at == f.offset && f.width <= width
                                                                    : at == f.offset && width == f.width;
            if (holds)
                continue;
            problems << QStringLiteral("%1 cuts the device's field at %2+%3").arg(row.name()).arg(at).arg(width);
            break;
        }
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace pagetest
