#include "RecordTable.h"

#include "ParamRecords.h"
#include "ParamDlg.h"

#include <CXmlLanguage.h>

#include <QSignalBlocker>
#include <QTableWidget>

namespace {

constexpr Qt::ItemFlags kShownFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

class TextCell : public CellCodec
{
public:
    explicit TextCell(bool editable) : m_editable(editable) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field) override { cell->setText(field.text()); }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    bool fits(const QTableWidgetItem* cell, const RecordField& field, const QString& name, QString* why) const override
    {
        if (FieldBytes::encoded(cell->text()).size() <= field.width - 1)
            return true;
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
    void show(QTableWidgetItem* cell, const FieldBytes& field) override { cell->setText(QString::number(field.value())); }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    bool fits(const QTableWidgetItem* cell, const RecordField& field, const QString& name, QString* why) const override
    {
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
        qint64 v = 0;
        if (number(cell->text(), &v) && v >= 0 && v <= qint64(field.field().top()))
            field.setValue(quint32(v));
    }
    bool editable() const override { return m_editable; }

private:
    static bool number(const QString& text, qint64* v)
    {
        const QString t = text.trimmed();
        bool ok = !t.isEmpty();
        for (int i = 0; ok && i < t.size(); ++i)
            ok = t[i].isDigit() && t[i].unicode() < 128;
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
    void show(QTableWidgetItem* cell, const FieldBytes& field) override
    {
        cell->setCheckState(field.value() != 0 ? Qt::Checked : Qt::Unchecked);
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
    explicit ShownCell(std::function<QString(const FieldBytes&)> text) : m_text(std::move(text)) {}
    void show(QTableWidgetItem* cell, const FieldBytes& field) override { cell->setText(m_text ? m_text(field) : QString()); }
    QVariant value(const QTableWidgetItem* cell) const override { return cell->text(); }
    void store(const QTableWidgetItem*, FieldBytes&) override {}

private:
    std::function<QString(const FieldBytes&)> m_text;
};

} // namespace

CellCodec::~CellCodec() = default;

bool CellCodec::fits(const QTableWidgetItem*, const RecordField&, const QString&, QString*) const
{
    return true;
}

RecordTable::RecordTable(QTableWidget* table, ParamRecords& records) : m_table(table), m_records(&records)
{
    // An operator's edit of a cell marks the page, as a change-signalling
    // control does; the table's own filling does not (edits are not counted
    // while a page shows its records).
    QObject::connect(table, &QTableWidget::itemChanged, table, [table](QTableWidgetItem*) {
        ParamDlg::reportEdit(table);
    });
}

RecordTable::~RecordTable() = default;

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
    return cell(column, field, std::make_shared<ShownCell>(std::move(text)));
}

RecordTable& RecordTable::rowsWhere(RecordField field, std::function<bool(const FieldBytes&)> keeps)
{
    m_keepField = field;
    m_keeps = std::move(keeps);
    return *this;
}

QTableWidgetItem* RecordTable::makeCell(int row, const Column& c)
{
    const int item = m_rowItems[row];
    QByteArray* record = m_records->item(item);
    const FieldBytes field(record, c.field, m_records->itemCame(item));
    auto* cell = new QTableWidgetItem;
    // A field past what the device sent shows what came and takes no edit.
    cell->setFlags(c.codec->editable() && field.whole() ? kShownFlags | Qt::ItemIsEditable
                   : field.whole()                      ? kShownFlags
                                                        : Qt::ItemIsSelectable);
    c.codec->show(cell, field);
    if (!field.whole())
        cell->setFlags(cell->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsEnabled));
    return cell;
}

void RecordTable::show()
{
    QSignalBlocker block(m_table);
    m_table->setRowCount(0);
    m_rowItems.clear();
    m_shown.clear();
    for (int i = 0; i < m_records->count(); ++i) {
        if (!m_records->holds(i))
            continue;
        if (m_keeps && !m_keeps(FieldBytes(m_records->item(i), m_keepField, m_records->itemCame(i))))
            continue;
        m_rowItems.append(i);
    }
    m_table->setRowCount(m_rowItems.size());
    for (int row = 0; row < m_rowItems.size(); ++row) {
        QVector<QVariant> values;
        for (const Column& c : std::as_const(m_columns)) {
            QTableWidgetItem* cell = makeCell(row, c);
            m_table->setItem(row, c.column, cell);
            values.append(c.codec->value(cell));
        }
        m_shown.append(values);
    }
}

bool RecordTable::changed() const
{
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
            if (!cell || c.codec->value(cell) == m_shown.value(row).value(k))
                continue;
            if (!c.codec->fits(cell, c.field, cellName(row, c), why)) {
                m_table->setCurrentCell(row, c.column);
                return true;
            }
        }
    return false;
}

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
            if (field.whole() && c.codec->fits(cell, c.field, QString(), nullptr))
                c.codec->store(cell, field);
        }
    }
}

int RecordTable::addRow()
{
    if (!m_records->append())
        return -1;
    const int row = m_table->rowCount();
    m_rowItems.append(m_records->count() - 1);
    QVector<QVariant> values;
    {
        QSignalBlocker block(m_table);
        m_table->setRowCount(row + 1);
        for (const Column& c : std::as_const(m_columns)) {
            QTableWidgetItem* cell = makeCell(row, c);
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
    if (item < 0 || !m_records->remove(item))
        return false;
    {
        QSignalBlocker block(m_table);
        m_table->removeRow(row);
    }
    m_rowItems.removeAt(row);
    m_shown.removeAt(row);
    for (int& i : m_rowItems)
        if (i > item)
            --i;
    ParamDlg::postEdited(m_table);
    return true;
}
