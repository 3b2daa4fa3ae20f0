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
// A cell the operator did not change leaves its field as the device sent
// it; one whose input its field does not take (a number out of range, a
// text too long) refuses the Save, named by its column's header and row. A
// list's rows may be added (a new item, zero but for its size word, and the
// new row's own cells) and removed (its item goes): the records change at
// once, and a write sends the list as it then is.
#pragma once

#include "FieldBytes.h"
#include "NumberCodec.h"
#include "RecordField.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class ParamRecords;
class QTableWidget;
class QTableWidgetItem;

// How one column shows its field in a cell and takes it back.
class CellCodec
{
public:
    virtual ~CellCodec();
    virtual void show(QTableWidgetItem* cell, const FieldBytes& field) = 0;
    // What the cell shows, for telling an edit.
    virtual QVariant value(const QTableWidgetItem* cell) const = 0;
    virtual bool fits(const QTableWidgetItem* cell, const RecordField& field, const QString& name, QString* why) const;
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
    // A column of the family's own cell codec.
    RecordTable& cell(int column, RecordField field, std::shared_ptr<CellCodec> codec);
    // The items that are rows: those `keeps` answers true for by `field`;
    // every item the records hold by default.
    RecordTable& rowsWhere(RecordField field, std::function<bool(const FieldBytes& field)> keeps);

    struct Column
    {
        int column;
        RecordField field;
        std::shared_ptr<CellCodec> codec;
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

private:
    QTableWidgetItem* makeCell(int row, const Column& c);
    QString cellName(int row, const Column& c) const;

    QTableWidget* m_table;
    ParamRecords* m_records;
    QVector<Column> m_columns;
    RecordField m_keepField;
    std::function<bool(const FieldBytes&)> m_keeps;
    QVector<int> m_rowItems;
    QVector<QVector<QVariant>> m_shown; // by row, then by column
};
