/*
 * Fills a QTableWidget from a set of records and writes the operator's edits back into their
 * bytes. The builder methods collect columns and row rules; show() then picks the items, builds
 * the cells through each column's codec and notes their values as a baseline. changed(), refused()
 * and store() compare the cells with that baseline, so a cell left alone never reaches its field.
 * m_rowItems and m_shown are indexed by widget row, and show(), addRow() and removeRow() keep them
 * in step with the widget. store() passes over input that does not fit without a message, so
 * refused() has to run first for the operator to hear of it.
 */
#include "RecordTable.h"

#include "ParamRecords.h"
#include "ParamDlg.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QIcon>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr Qt::ItemFlags kShownFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

class TextCell : public CellCodec
{
public:
    explicit TextCell(bool editable) : m_editable(editable) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace&) override { cell->setText(field.text()); }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    bool fits(const QTableWidgetItem* cell, const RecordField& field, const QString& name, QString* why) const override
    {
        // The length of the encoded bytes counts, not the number of characters, and one byte of
        // the width is held back: a field 32 wide takes at most 31 encoded bytes.
        if (FieldBytes::encoded(cell->text()).size() <= field.width - 1)
            return true;
        // store() passes a null pointer here because it needs only the verdict.
        if (why)
            *why = LoadStringFromID(4851).arg(name, QString::number(field.width - 1));
        return false;
    }
    void store(const QTableWidgetItem* cell, FieldBytes& field) override { field.setText(cell->text()); }
    bool editable() const override { return m_editable; }

private:
    bool m_editable;
};

class NumberCell : public CellCodec
{
public:
    NumberCell(bool editable, NumberRange range) : m_editable(editable), m_range(range) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace&) override
    {
        cell->setText(QString::number(field.value()));
    }
    // Compared as text, so retyping 7 as 07 counts as a change although the number stored is the
    // same.
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    bool fits(const QTableWidgetItem* cell, const RecordField& field, const QString& name, QString* why) const override
    {
        // The column's range is cut to what the field can hold: a range of 1 to 300 on a field
        // whose top is 255 allows 1 to 255. A negative lower bound is raised to 0, since number()
        // reads no sign.
        const qint64 low = m_range.set() ? std::max<qint64>(m_range.low, 0) : 0;
        const qint64 high = m_range.set() ? std::min<qint64>(m_range.high, field.top()) : field.top();
        qint64 v = 0;
        if (number(cell->text(), &v) && v >= low && v <= high)
            return true;
        if (why)
            *why = LoadStringFromID(4850).arg(name, QString::number(low), QString::number(high));
        return false;
    }
    void store(const QTableWidgetItem* cell, FieldBytes& field) override
    {
        // Parses again and leaves the field alone when the text is no number or exceeds the field.
        // The column's own range is not looked at here; RecordTable::store() has fits() check it
        // first.
        qint64 v = 0;
        if (number(cell->text(), &v) && v >= 0 && v <= qint64(field.field().top()))
            field.setValue(quint32(v));
    }
    bool editable() const override { return m_editable; }

private:
    // Reads blanks around plain ASCII digits: " 12 " gives 12, while an empty text, "-5", "+5" and
    // "1.5" are refused.
    static bool number(const QString& text, qint64* v)
    {
        const QString t = text.trimmed();
        bool ok = !t.isEmpty();
        // isDigit() is also true for the digits of other scripts, so the code point test keeps
        // those out.
        for (int i = 0; ok && i < t.size(); ++i)
            ok = t[i].isDigit() && t[i].unicode() < 128;
        // A run of digits too long for 64 bits makes toLongLong() clear ok, so an overflow is
        // refused like any other bad input.
        if (ok)
            *v = t.toLongLong(&ok);
        return ok;
    }

    bool m_editable;
    NumberRange m_range;
};

class CheckCell : public CellCodec
{
public:
    explicit CheckCell(bool editable) : m_editable(editable) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace&) override
    {
        // Any nonzero value shows as ticked, but a store writes only 0 or 1. A field holding 4
        // therefore keeps its 4 while the tick ends as it was shown, and becomes 0 once it is
        // cleared.
        cell->setCheckState(field.value() != 0 ? Qt::Checked : Qt::Unchecked);
        // A tick needs its own flag, not the text edit flag, so editable() keeps its default of
        // false for this codec. makeCell() takes this flag away again when the field did not come
        // whole.
        if (m_editable)
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
    }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->checkState() == Qt::Checked; }
    void store(const QTableWidgetItem* cell, FieldBytes& field) override
    {
        field.setValue(cell->checkState() == Qt::Checked ? 1 : 0);
    }

private:
    bool m_editable;
};

class ShownCell : public CellCodec
{
public:
    using Text = std::function<QString(const FieldBytes&, const RowPlace&)>;
    ShownCell(Text text, QVector<RecordField> parts) : m_text(std::move(text)), m_parts(std::move(parts)) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace& place) override
    {
        cell->setText(m_text ? m_text(field, place) : QString());
    }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    void store(const QTableWidgetItem*, FieldBytes&) override {}
    // The column itself carries only the joined span, so the separate fields have to be kept here
    // for whoever asks which ones the cell is made of.
    QVector<RecordField> parts(const RecordField& field) const override
    {
        return m_parts.isEmpty() ? QVector<RecordField>{field} : m_parts;
    }

private:
    Text m_text;
    QVector<RecordField> m_parts; // empty: the one field
};

class PlaceCell : public CellCodec
{
public:
    PlaceCell(std::function<QString(const RowPlace&)> text, bool selected)
        : m_text(std::move(text)), m_selected(selected)
    {
    }
    void show(QTableWidgetItem* cell, const FieldBytes&, const RowPlace& place) override
    {
        // Replaces the flags makeCell() set just before calling show(). Without ItemIsSelectable
        // the cell stays out of a row selection but still looks enabled.
        cell->setFlags(m_selected ? kShownFlags : Qt::ItemIsEnabled);
        cell->setText(m_text ? m_text(place) : QString());
    }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    void store(const QTableWidgetItem*, FieldBytes&) override {}

private:
    std::function<QString(const RowPlace&)> m_text;
    bool m_selected;
};

} // namespace

CellCodec::~CellCodec() = default;

// The default for codecs whose cells cannot hold bad input, such as a tick box; it leaves the
// message untouched.
bool CellCodec::fits(const QTableWidgetItem*, const RecordField&, const QString&, QString*) const
{
    return true;
}

// Both the widget and the records are kept as bare pointers and not owned, so they must stay alive
// while this object uses them.
RecordTable::RecordTable(QTableWidget* table, ParamRecords& records) : m_table(table), m_records(&records)
{
    // An operator's edit of a cell marks the page, as a change-signalling
    // control does; the table's own filling does not (edits are not counted
    // while a page shows its records), nor a cell of a column the page keeps
    // itself (a disk picked for a format).
    m_edits = QObject::connect(table, &QTableWidget::itemChanged, table, [this](QTableWidgetItem* cell) {
        if (cell && isColumn(cell->column()))
            ParamDlg::reportEdit(m_table);
    });
}

RecordTable::~RecordTable()
{
    // The connection's context is the widget, not this object, so without this the lambda would go
    // on using a destroyed RecordTable for as long as the widget lives.
    QObject::disconnect(m_edits);
}

bool RecordTable::isColumn(int column) const
{
    for (const Column& c : m_columns)
        if (c.column == column)
            return true;
    return false;
}

// The other column builders end here. The order of the calls fixes the index k used in m_columns
// and in each row of m_shown; it need not match the widget's column numbers. Declare the columns
// before show(), or they have no baseline to compare with.
RecordTable& RecordTable::cell(int column, RecordField field, std::shared_ptr<CellCodec> codec)
{
    m_columns.append({column, field, std::move(codec)});
    return *this;
}

RecordTable& RecordTable::text(int column, RecordField field, Editing editing)
{
    return cell(column, field, std::make_shared<TextCell>(editing == Editable));
}

RecordTable& RecordTable::number(int column, RecordField field, Editing editing, NumberRange range)
{
    return cell(column, field, std::make_shared<NumberCell>(editing == Editable, range));
}

RecordTable& RecordTable::check(int column, RecordField field, Editing editing)
{
    return cell(column, field, std::make_shared<CheckCell>(editing == Editable));
}

RecordTable& RecordTable::shown(int column, RecordField field, std::function<QString(const FieldBytes&)> text)
{
    // The wrapper is itself a set function, so ShownCell's own test cannot notice an empty rule;
    // it has to be tested in here.
    return shown(column, field, [text = std::move(text)](const FieldBytes& f, const RowPlace&) {
        return text ? text(f) : QString();
    });
}

RecordTable& RecordTable::shown(int column, RecordField field,
                                std::function<QString(const FieldBytes&, const RowPlace&)> text)
{
    return cell(column, field, std::make_shared<ShownCell>(std::move(text), QVector<RecordField>()));
}

RecordTable& RecordTable::shown(int column, const QVector<RecordField>& fields,
                                std::function<QString(const FieldBytes&)> text)
{
    return shown(column, fields, [text = std::move(text)](const FieldBytes& f, const RowPlace&) {
        return text ? text(f) : QString();
    });
}

RecordTable& RecordTable::shown(int column, const QVector<RecordField>& fields,
                                std::function<QString(const FieldBytes&, const RowPlace&)> text)
{
    return cell(column, span(fields), std::make_shared<ShownCell>(std::move(text), fields));
}

RecordField RecordTable::span(const QVector<RecordField>& fields)
{
    // A width of 0 makes Column::ofField() false, so makeCell() does not ask whether such a field
    // came whole.
    if (fields.isEmpty())
        return RecordField::bytes(0, 0);
    if (fields.size() == 1)
        return fields.first(); // a bit field keeps its bits
    // Takes the lowest offset and the highest end, in whatever order the fields are given, and
    // includes gaps between them: one field from 4 to 8 and one from 12 to 14 give 10 bytes from
    // offset 4.
    int from = fields.first().offset;
    int to = fields.first().end();
    for (const RecordField& f : fields) {
        from = std::min(from, f.offset);
        to = std::max(to, f.end());
    }
    return RecordField::bytes(from, to - from);
}

RecordTable& RecordTable::place(int column, std::function<QString(const RowPlace&)> text, Selecting selecting)
{
    return cell(column, RecordField::bytes(0, 0), std::make_shared<PlaceCell>(std::move(text), selecting == Selected));
}

// A count of 0 shows no rows, and a negative one lifts the cap.
RecordTable& RecordTable::atMostRows(int rows)
{
    m_mostRows = rows;
    return *this;
}

RecordTable& RecordTable::rowsUntil(RecordField field, std::function<bool(const FieldBytes&)> ends)
{
    m_endField = field;
    m_ends = std::move(ends);
    return *this;
}

RecordTable& RecordTable::aligned(Qt::Alignment alignment)
{
    m_alignment = alignment;
    return *this;
}

RecordTable& RecordTable::rowsWhere(RecordField field, std::function<bool(const FieldBytes&)> keeps)
{
    m_keepField = field;
    m_keeps = std::move(keeps);
    return *this;
}

QTableWidgetItem* RecordTable::makeCell(int row, const Column& c, bool added)
{
    // The row's item must already stand in m_rowItems, which is why show() and addRow() fill that
    // list before they make cells.
    const int item = m_rowItems[row];
    QByteArray* record = m_records->item(item);
    const FieldBytes field(record, c.field, m_records->itemCame(item));
    // A field past what the device sent shows what came and takes no edit.
    const bool whole = !c.ofField() || field.whole();
    auto* cell = new QTableWidgetItem;
    // Set before the codec runs, so that a codec can add to these flags or replace them in its
    // show().
    cell->setFlags(c.codec->editable() && whole ? kShownFlags | Qt::ItemIsEditable
                   : whole                      ? kShownFlags
                                                : Qt::ItemIsSelectable);
    if (m_alignment)
        cell->setTextAlignment(m_alignment);
    if (added)
        c.codec->showNew(cell, field, {item, row});
    else
        c.codec->show(cell, field, {item, row});
    // Has to come after the codec, because CheckCell::show() adds its flag without knowing that
    // the field is cut short.
    if (!whole)
        cell->setFlags(cell->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsEnabled));
    return cell;
}

void RecordTable::show()
{
    QSignalBlocker block(m_table);
    // Dropping the rows deletes the old cells, so a place that gets no cell this time does not
    // keep one from the last filling.
    m_table->setRowCount(0);
    m_rowItems.clear();
    m_shown.clear();
    for (int i = 0; i < m_records->count(); ++i) {
        // The order of the tests matters: an item not held is skipped before a rule reads its
        // bytes, and the end mark stops the list even on an item that rowsWhere() would drop. With
        // items 0 to 4, item 1 not held and item 3 the end mark, the rows are items 0 and 2.
        if (m_mostRows >= 0 && m_rowItems.size() >= m_mostRows)
            break;
        if (!m_records->holds(i))
            continue;
        if (m_ends && m_ends(FieldBytes(m_records->item(i), m_endField, m_records->itemCame(i))))
            break;
        if (m_keeps && !m_keeps(FieldBytes(m_records->item(i), m_keepField, m_records->itemCame(i))))
            continue;
        m_rowItems.append(i);
    }
    // Replaces the list built above as a whole, so the cap of atMostRows() does not reach fixed
    // rows either.
    if (m_placeCount)
        m_rowItems = placedItems();
    m_table->setRowCount(m_rowItems.size());
    for (int row = 0; row < m_rowItems.size(); ++row) {
        QVector<QVariant> values;
        for (const Column& c : std::as_const(m_columns)) {
            if (!cellThere(row, c)) {
                // An invalid value holds the place of the absent cell, so that index k still means
                // the same column in each row of m_shown.
                values.append(QVariant());
                continue;
            }
            QTableWidgetItem* cell = makeCell(row, c);
            m_table->setItem(row, c.column, cell);
            values.append(c.codec->value(cell));
        }
        m_shown.append(values);
    }
}

bool RecordTable::changed() const
{
    // addRow() and removeRow() move the baseline along with the widget and report their edit
    // through ParamDlg, so a differing count means rows were changed past this class.
    if (m_table->rowCount() != m_rowItems.size())
        return true;
    for (int row = 0; row < m_rowItems.size(); ++row)
        for (int k = 0; k < m_columns.size(); ++k) {
            const QTableWidgetItem* cell = m_table->item(row, m_columns[k].column);
            if (cell && m_columns[k].codec->value(cell) != m_shown.value(row).value(k))
                return true;
        }
    return false;
}

// Rows and columns are counted from 1 for the operator: column 0 without a header, in row 2, is
// named "1 3".
QString RecordTable::cellName(int row, const Column& c) const
{
    const QTableWidgetItem* header = m_table->horizontalHeaderItem(c.column);
    const QString column = header ? header->text() : QString::number(c.column + 1);
    return QStringLiteral("%1 %2").arg(column).arg(row + 1);
}

bool RecordTable::refused(QString* why)
{
    for (int row = 0; row < m_rowItems.size() && row < m_table->rowCount(); ++row)
        for (int k = 0; k < m_columns.size(); ++k) {
            const Column& c = m_columns[k];
            const QTableWidgetItem* cell = m_table->item(row, c.column);
            // Cells left alone are not checked, so a value the device itself sent outside the
            // column's range does not block a Save.
            if (!cell || c.codec->value(cell) == m_shown.value(row).value(k))
                continue;
            if (!c.codec->fits(cell, c.field, cellName(row, c), why)) {
                m_table->setCurrentCell(row, c.column);
                return true;
            }
        }
    return false;
}

// Leaves m_shown as it is, so edited cells still count as changed until the next show().
void RecordTable::store()
{
    for (int row = 0; row < m_rowItems.size() && row < m_table->rowCount(); ++row) {
        const int item = m_rowItems[row];
        QByteArray* record = m_records->item(item);
        if (!record)
            continue;
        for (int k = 0; k < m_columns.size(); ++k) {
            const Column& c = m_columns[k];
            const QTableWidgetItem* cell = m_table->item(row, c.column);
            if (!cell || c.codec->value(cell) == m_shown.value(row).value(k))
                continue;
            FieldBytes field(record, c.field, m_records->itemCame(item));
            // Checked again so that a short field or input that does not fit leaves the record's
            // bytes alone even when refused() was not asked first.
            if (field.whole() && c.codec->fits(cell, c.field, QString(), nullptr))
                c.codec->store(cell, field);
        }
    }
    // Only a list with an end mark is trimmed. In other tables the items without a row, such as
    // those rowsWhere() left out, stay in the records.
    if (!m_ends || m_records->fixedSlots())
        return;
    // The items from the list's end on are no part of it. Rows keep their
    // items' order (a new one goes last), so row n is then item n.
    for (int i = m_records->count() - 1; i >= 0; --i)
        if (!m_rowItems.contains(i))
            m_records->remove(i);
    for (int row = 0; row < m_rowItems.size(); ++row)
        m_rowItems[row] = row;
}

int RecordTable::addRow()
{
    // Fixed rows are tested first, so that append() does not change the records for a table that
    // cannot grow.
    if (m_placeCount || !m_records->append())
        return -1;
    const int row = m_table->rowCount();
    m_rowItems.append(m_records->count() - 1);
    QVector<QVariant> values;
    {
        QSignalBlocker block(m_table);
        m_table->setRowCount(row + 1);
        for (const Column& c : std::as_const(m_columns)) {
            QTableWidgetItem* cell = makeCell(row, c, true);
            m_table->setItem(row, c.column, cell);
            values.append(c.codec->value(cell));
        }
    }
    m_shown.append(values);
    ParamDlg::postEdited(m_table);
    return row;
}

bool RecordTable::removeRow(int row)
{
    const int item = itemOfRow(row);
    // The records change first; when they refuse, the widget and the baseline are still untouched
    // and agree.
    if (m_placeCount || item < 0 || !m_records->remove(item))
        return false;
    {
        QSignalBlocker block(m_table);
        m_table->removeRow(row);
    }
    m_rowItems.removeAt(row);
    m_shown.removeAt(row);
    // The items behind the removed one have moved down by one: rows for items 0, 2 and 5 become 0
    // and 4 when item 2 goes.
    for (int& i : m_rowItems)
        if (i > item)
            --i;
    ParamDlg::postEdited(m_table);
    return true;
}

// ---- rows per place, icons, cells where a rule holds ------------------------

namespace {

class IconCell : public CellCodec
{
public:
    explicit IconCell(std::function<QString(const FieldBytes&)> name) : m_name(std::move(name)) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace&) override
    {
        const QString name = m_name ? m_name(field) : QString();
        if (name.isEmpty())
            return;
        cell->setIcon(QIcon(Model_IconProvider::GetByName(name)));
        cell->setData(Qt::UserRole, name);
    }
    // The name stands for the icon, as QIcon has no comparison; a cell without a name gives an
    // invalid value each time and so shows no change.
    QVariant value(const QTableWidgetItem* cell) const override { return cell->data(Qt::UserRole); }
    void store(const QTableWidgetItem*, FieldBytes&) override {}

private:
    std::function<QString(const FieldBytes&)> m_name;
};

} // namespace

// A set count function is what switches the table to fixed rows. Without an item function, row r
// stands for item r.
RecordTable& RecordTable::fixedRows(std::function<int()> count, std::function<int(int row)> item)
{
    m_placeCount = std::move(count);
    m_placeItem = std::move(item);
    return *this;
}

RecordTable& RecordTable::icon(int column, RecordField field, std::function<QString(const FieldBytes&)> name)
{
    return cell(column, field, std::make_shared<IconCell>(std::move(name)));
}

// Calls add up: a column named in two rules has its cell only where both hold.
RecordTable& RecordTable::cellsWhere(const QVector<int>& columns, RecordField field,
                                     std::function<bool(const FieldBytes&)> holds)
{
    m_where.append({columns, field, std::move(holds)});
    return *this;
}

QVector<int> RecordTable::placedItems() const
{
    QVector<int> items;
    // A negative count is taken as no rows.
    const int count = std::max(0, m_placeCount());
    for (int row = 0; row < count; ++row) {
        const int item = m_placeItem ? m_placeItem(row) : row;
        // The -1 keeps the row but leaves it empty: three places with item 1 not held give 0, -1,
        // 2.
        items.append(m_records->holds(item) ? item : -1);
    }
    return items;
}

bool RecordTable::cellThere(int row, const Column& c) const
{
    // A row without an item gets no cells at all, not even in place() columns, and no rule is
    // asked about it.
    const int item = itemOfRow(row);
    if (item < 0)
        return false;
    for (const Where& w : m_where)
        if (w.columns.contains(c.column) && w.holds
            && !w.holds(FieldBytes(m_records->item(item), w.field, m_records->itemCame(item))))
            return false;
    return true;
}

