/*
 * Presents a deque of alarm pointers as a read-only table whose cells are computed on request. A
 * view's call to data() finds the alarm by row and passes it to cellText(); sort() uses that same
 * text as its key, so the order follows what is displayed. Rows change through prepend(),
 * takeLast(), reset() and sort(), each announcing the change so that views and persistent indexes
 * stay in step. The model deletes no alarm, so the supplier must keep each one alive while its row
 * exists.
 */
#include "AlarmTableModel.h"

#include "Model_Alarm.h"

#include <CXmlLanguage.h>

#include <QBrush>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// Text ids indexed by column. The order must match the cases in cellText(), because both are
// addressed by the same column number.
const int headerTexts[AlarmTableModel::ColumnCount] = {335, 336, 337, 1487, 338, 5304, 339, 340};

// Shows only the file name of a stored path, so "/a/b/c.jpg" reads "c.jpg"; an empty path gives
// the text with the id emptyText.
QString fileCell(const QString& path, int emptyText)
{
    return path.isEmpty() ? LoadStringFromID(emptyText) : QFileInfo(path).fileName();
}

} // namespace

AlarmTableModel::AlarmTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int AlarmTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AlarmTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AlarmTableModel::cellText(const Model_Alarm* alarm, int column)
{
    switch (column) {
    // Year first and zero-padded, so that comparing the texts in sort() also orders the rows by
    // time.
    case 0: return alarm->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case 1: return alarm->groupName;
    case 2: return alarm->deviceName;
    case 3: return alarm->channelName;
    case 4:
        switch (alarm->type) {
        case ALARM_MOTION: return LoadStringFromID(330);
        case ALARM_INPUT: return LoadStringFromID(331);
        case ALARM_VIDEOLOSS: return LoadStringFromID(328);
        case ALARM_DISK: return QStringLiteral("HDD Errror!");
        default: return LoadStringFromID(332);
        }
    case 5: return alarm->description;
    case Model_Alarm::SnapshotColumn: return fileCell(alarm->snapshotPath, 333);
    case Model_Alarm::RecordColumn: return fileCell(alarm->recordPath, 334);
    default: return QString();
    }
}

QVariant AlarmTableModel::data(const QModelIndex& index, int role) const
{
    // alarmAt() checks the range, so an index to a row that no longer exists gives an empty value.
    const Model_Alarm* alarm = index.isValid() ? alarmAt(index.row()) : nullptr;
    if (!alarm || index.column() >= ColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cellText(alarm, index.column());
    case Qt::ForegroundRole:
        if ((index.column() == Model_Alarm::SnapshotColumn && !alarm->snapshotPath.isEmpty())
            || (index.column() == Model_Alarm::RecordColumn && !alarm->recordPath.isEmpty()))
            // The theme's link colour: the dock's ground is dark.
            return QBrush(QGuiApplication::palette().color(QPalette::Link));
        return QVariant();
    case Model_Alarm::AlarmRole:
        // The pointer travels as void*, so the reader must cast it back to Model_Alarm*. Other
        // columns give nothing for this role.
        return index.column() == 0 ? QVariant::fromValue(static_cast<void*>(const_cast<Model_Alarm*>(alarm)))
                                   : QVariant();
    default: return QVariant();
    }
}

QVariant AlarmTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return LoadStringFromID(headerTexts[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft);
    return QVariant();
}

Qt::ItemFlags AlarmTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void AlarmTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // This must come before the persistent indexes are read, since a receiver may create more of
    // them in response.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Rows are remembered by alarm, because the row numbers stop being valid once m_rows is
    // reordered.
    QList<Model_Alarm*> persistent;
    for (const QModelIndex& index : before)
        persistent.append(alarmAt(index.row()));

    // Each text is built once here rather than again in every comparison.
    std::vector<std::pair<QString, Model_Alarm*>> keyed;
    keyed.reserve(m_rows.size());
    for (Model_Alarm* alarm : m_rows)
        keyed.emplace_back(cellText(alarm, column), alarm);
    // Rows with equal text keep their present order in both directions, so sorting by time and
    // then by device leaves each device's alarms in time order.
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
        const int c = a.first.localeAwareCompare(b.first);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_rows[i] = keyed[i].second;

    // Must line up with before entry by entry, so an alarm that isn't found still adds an invalid
    // index.
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        const auto it = std::find(m_rows.cbegin(), m_rows.cend(), persistent.at(i));
        after.append(it == m_rows.cend() ? QModelIndex() : index(int(it - m_rows.cbegin()), before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Model_Alarm* AlarmTableModel::alarmAt(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)] : nullptr;
}

void AlarmTableModel::prepend(Model_Alarm* alarm)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.push_front(alarm);
    endInsertRows();
}

Model_Alarm* AlarmTableModel::takeLast()
{
    if (m_rows.empty())
        return nullptr;
    // The bottom row is whichever alarm stands there now; after a sort it need not be the oldest.
    const int last = int(m_rows.size()) - 1;
    beginRemoveRows(QModelIndex(), last, last);
    Model_Alarm* alarm = m_rows.back();
    m_rows.pop_back();
    endRemoveRows();
    return alarm;
}

void AlarmTableModel::reset(const QList<Model_Alarm*>& newestFirst)
{
    beginResetModel();
    m_rows.assign(newestFirst.cbegin(), newestFirst.cend());
    endResetModel();
}
