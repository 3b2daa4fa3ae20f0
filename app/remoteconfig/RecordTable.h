// A table of a type's items on a QTableWidget: one row per item (of those a
// rule keeps: a slot in use, a disk that is there), one column per field of
// the item, each cell shown and taken back by a cell codec. The table binds
// into the page's binding table like a control (RecordBinder::table), so a
// page's tables are shown, stored, refused and checked with its other rows:
//
//   m_users = std::make_shared<RecordTable>(table, m_accounts);
//   m_users->text(0, UserRecord::Name, RecordTable::Editable)
//          .check(1, UserRecord::Enabled)
//          .shown(2, UserRecord::Rights, [](const FieldBytes& f) { return rightsText(f.value()); })
//          .rowsWhere(UserRecord::InUse, [](const FieldBytes& f) { return f.value() != 0; });
//   binder().table(m_users);
//
// A read-only cell may be made of several fields (a picture's width and
// height: its rule reads each of them in the bytes they span), read where
// its row stands (a channel's number decides its name), or be where the row
// stands alone (a channel's name, an entry's number: a cell of no field).
//
// A cell the operator did not change leaves its field as the device sent
// it; one whose input its field does not take (a number out of range, a
// text too long) refuses the Save, named by its column's header and row. A
// list's rows may be added (a new item, zero but for its size word, and the
// new row's own cells) and removed (its item goes): the records change at
// once, and a write sends the list as it then is. A new row's cells start
// as their codecs show a new item (blank, or what its zero bytes mean).
#pragma once

#include "FieldBytes.h"
#include "NumberCodec.h"
#include "RecordField.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class ParamRecords;
class QTableWidget;
class QTableWidgetItem;

// Where a row stands: the item it shows and its place among the rows.
struct RowPlace
{
    int item = -1;
    int row = -1;
};

// How one column shows its field in a cell and takes it back.
class CellCodec
{
public:
    virtual ~CellCodec();
    virtual void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace& place) = 0;
    // What the cell of a new item shows; by default what its blank bytes
    // show.
    virtual void showNew(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace& place)
    {
        show(cell, field, place);
    }
    // What the cell shows, for telling an edit.
    virtual QVariant value(const QTableWidgetItem* cell) const = 0;
    virtual bool fits(const QTableWidgetItem* cell, const RecordField& field, const QString& name, QString* why) const;
    // The fields of the record the cell is made of, each whole: by default
    // its one field.
    virtual QVector<RecordField> parts(const RecordField& field) const { return {field}; }
    virtual void store(const QTableWidgetItem* cell, FieldBytes& field) = 0;
    // Whether the operator edits the cell.
    virtual bool editable() const { return false; }
};

class RecordTable
{
public:
    enum Editing { ReadOnly, Editable };

    RecordTable(QTableWidget* table, ParamRecords& records);
    ~RecordTable();

    QTableWidget* widget() const { return m_table; }
    ParamRecords& records() const { return *m_records; }

    RecordTable& text(int column, RecordField field, Editing editing = ReadOnly);
    RecordTable& number(int column, RecordField field, Editing editing = ReadOnly, NumberRange range = {});
    RecordTable& check(int column, RecordField field, Editing editing = Editable);
    // A read-only cell made of the field (a size, a state, a name from a list).
    RecordTable& shown(int column, RecordField field, std::function<QString(const FieldBytes& field)> text);
    // The same, by a rule that also reads where the row stands.
    RecordTable& shown(int column, RecordField field,
                       std::function<QString(const FieldBytes& field, const RowPlace& place)> text);
    // A read-only cell made of several fields: the rule is handed the bytes
    // they span and reads each field there.
    RecordTable& shown(int column, const QVector<RecordField>& fields,
                       std::function<QString(const FieldBytes& fields)> text);
    RecordTable& shown(int column, const QVector<RecordField>& fields,
                       std::function<QString(const FieldBytes& fields, const RowPlace& place)> text);
    // The bytes from the first of the fields to the end of the last: what
    // a cell made of them is handed (one field: the field itself).
    static RecordField span(const QVector<RecordField>& fields);
    // A cell of no field, never stored: where the row stands, through a
    // rule (a channel's name, an entry's number). It is not selected with
    // its row unless the page asks for that.
    enum Selecting { NotSelected, Selected };
    RecordTable& place(int column, std::function<QString(const RowPlace& place)> text,
                       Selecting selecting = NotSelected);
    // A column of the family's own cell codec.
    RecordTable& cell(int column, RecordField field, std::shared_ptr<CellCodec> codec);
    // The items that are rows: those `keeps` answers true for by `field`;
    // every item the records hold by default.
    RecordTable& rowsWhere(RecordField field, std::function<bool(const FieldBytes& field)> keeps);
    // A list that ends at the first item `ends` answers true for by `field`
    // (the device's end mark): the items before it are the rows, and a
    // store leaves the rows' items alone in the list, in the rows' order.
    RecordTable& rowsUntil(RecordField field, std::function<bool(const FieldBytes& field)> ends);
    // No more rows than `rows`: the first items kept (an account of the
    // login's name: the first one). For a table shown only: a list up to its
    // end mark keeps no more than its rows' items when stored.
    RecordTable& atMostRows(int rows);
    // Every cell's text aligned so (left and centred vertically by default).
    RecordTable& aligned(Qt::Alignment alignment);

    struct Column
    {
        int column;
        RecordField field; // width 0: a cell of no field
        std::shared_ptr<CellCodec> codec;

        bool ofField() const { return field.width > 0; }
    };
    const QVector<Column>& columns() const { return m_columns; }

    // Rows from the records, their cells from the fields; then noted.
    void show();
    // Cells changed since the last show.
    bool changed() const;
    // The first changed cell whose input its field refuses: its message;
    // the cell is made current.
    bool refused(QString* why);
    // Writes the changed cells into their items.
    void store();
    // The item a row stands for; -1 for none.
    int itemOfRow(int row) const { return row >= 0 && row < m_rowItems.size() ? m_rowItems[row] : -1; }
    // A new item at the end of a list and its row; -1 when the records are
    // no list.
    int addRow();
    // Takes a row and its item out of a list; false when there is none.
    bool removeRow(int row);

    // ---- rows per place, icons, cells where a rule holds ----------------
    // A row for each of count() places (a recorder's channels): row r shows
    // the item item(r) when the records hold it, and no cells when they do
    // not. The rows stand as they are (no row is added or removed), and
    // rowsWhere and rowsUntil do not apply.
    RecordTable& fixedRows(std::function<int()> count, std::function<int(int row)> item);
    // A read-only cell of an icon, named by a rule over the field (an empty
    // name: no icon); the cell keeps the name in Qt::UserRole.
    RecordTable& icon(int column, RecordField field, std::function<QString(const FieldBytes& field)> name);
    // The columns' cells are there only in rows whose item `holds` answers
    // true for by `field` (a free channel has no address); elsewhere the
    // row has no cell in them.
    RecordTable& cellsWhere(const QVector<int>& columns, RecordField field,
                            std::function<bool(const FieldBytes& field)> holds);

private:
    QTableWidgetItem* makeCell(int row, const Column& c, bool added = false);
    QString cellName(int row, const Column& c) const;
    bool isColumn(int column) const;

    QTableWidget* m_table;
    ParamRecords* m_records;
    QVector<Column> m_columns;
    RecordField m_keepField;
    std::function<bool(const FieldBytes&)> m_keeps;
    RecordField m_endField;
    std::function<bool(const FieldBytes&)> m_ends;
    int m_mostRows = -1; // -1: no cap
    Qt::Alignment m_alignment;
    QMetaObject::Connection m_edits;
    QVector<int> m_rowItems;
    QVector<QVector<QVariant>> m_shown; // by row, then by column

    // ---- rows per place, icons, cells where a rule holds ----------------
    struct Where
    {
        QVector<int> columns;
        RecordField field;
        std::function<bool(const FieldBytes&)> holds;
    };
    // The items of the fixed rows, by row (-1: none).
    QVector<int> placedItems() const;
    // Whether row `row` has a cell in column c.
    bool cellThere(int row, const Column& c) const;

    std::function<int()> m_placeCount; // set: the rows are fixed
    std::function<int(int)> m_placeItem;
    QVector<Where> m_where;
};
