/*
 * Presents the device items as a two-level tree and owns them. A device row's index has a null
 * internal pointer and finds its item by row in m_items; a channel row's index points at the item
 * itself, from which its parent is looked up. m_position mirrors m_items for quick lookup and must
 * change along with it. An item's rows are replaced between rowsAboutToChange and rowsChanged, and
 * meanwhile rowCount answers from m_changingRows. Removed items live on until the event loop runs
 * again.
 */
#include "DeviceItemsModel.h"

#include "Widget_Device_Item.h"

#include <Model_IconProvider.h>

#include <QIcon>
#include <QTimer>

namespace {

// An icon by name, made once: made from its file it decodes the picture,
// and the rows' icons are asked for at every paint. GUI thread only.
QIcon namedIcon(const QString& name)
{
    static QHash<QString, QIcon> made;
    auto it = made.find(name);
    if (it == made.end())
        it = made.insert(name, QIcon(Model_IconProvider::GetByName(name)));
    return *it;
}

// A channel row's index points at its item; a device row's at nothing.
Widget_Device_Item* rowItem(const QModelIndex& index)
{
    return static_cast<Widget_Device_Item*>(index.internalPointer());
}

} // namespace

DeviceItemsModel::DeviceItemsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

DeviceItemsModel::~DeviceItemsModel()
{
    qDeleteAll(m_items);
}

void DeviceItemsModel::append(const QList<Widget_Device_Item*>& items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    // The range is inclusive: two items added to three are rows 3 to 4. An item must not be held
    // already, since m_position keeps one position for each.
    beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    for (Widget_Device_Item* item : items) {
        m_position.insert(item, int(m_items.size()));
        m_items.append(item);
    }
    endInsertRows();
}

void DeviceItemsModel::renumberFrom(int position)
{
    for (int i = position; i < m_items.size(); ++i)
        m_position[m_items.at(i)] = i;
}

void DeviceItemsModel::destroyLater(Widget_Device_Item* item)
{
    // The first item of a batch starts the timer; later ones join m_gone and go in the same
    // clear(). With this as context, the timer does not fire once the model is gone.
    const bool first = m_gone.empty();
    m_gone.emplace_back(item);
    if (first)
        QTimer::singleShot(0, this, [this] { m_gone.clear(); });
}

void DeviceItemsModel::remove(Widget_Device_Item* item)
{
    const int at = positionOf(item);
    if (at < 0)
        return;
    beginRemoveRows(QModelIndex(), at, at);
    m_items.removeAt(at);
    m_position.remove(item);
    // Closes the gap: with A, B, C, D and B taken out, C becomes 1 and D becomes 2. Views may
    // query the model from endRemoveRows on, so the positions must be right by then.
    renumberFrom(at);
    endRemoveRows();
    destroyLater(item);
}

void DeviceItemsModel::removeAll()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    // The copy keeps the pointers past the clearing; the items go to destroyLater only after the
    // views have been reset.
    const QList<Widget_Device_Item*> gone = m_items;
    m_items.clear();
    m_position.clear();
    endResetModel();
    for (Widget_Device_Item* item : gone)
        destroyLater(item);
}

QModelIndex DeviceItemsModel::indexOf(const Widget_Device_Item* item) const
{
    const int at = positionOf(item);
    return at < 0 ? QModelIndex() : createIndex(at, 0, nullptr);
}

QModelIndex DeviceItemsModel::rowIndex(const Widget_Device_Item* item, int row) const
{
    if (!holds(item) || row < 0 || row >= rowCount(indexOf(item)))
        return QModelIndex();
    return createIndex(row, 0, const_cast<Widget_Device_Item*>(item));
}

Widget_Device_Item* DeviceItemsModel::itemOf(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    if (Widget_Device_Item* item = rowItem(index))
        return item;
    // Holds only for an index made by this model, not for one of a proxy on top of it.
    auto* model = static_cast<const DeviceItemsModel*>(index.model());
    return model->m_items.value(index.row());
}

void DeviceItemsModel::rowsAboutToChange(const Widget_Device_Item* item, int)
{
    const QModelIndex parent = indexOf(item);
    if (!parent.isValid())
        return;
    const int old = item->rowCount();
    // The old rows are announced as removed while the item still has them, and the count drops to
    // 0 between begin and end. The caller must therefore come here before it touches its rows, and
    // call rowsChanged afterwards.
    if (old > 0) {
        beginRemoveRows(parent, 0, old - 1);
        m_changing = item;
        m_changingRows = 0;
        endRemoveRows();
    }
    // Set for an item without rows too, so that rows it gains meanwhile stay hidden until
    // rowsChanged.
    m_changing = item;
    m_changingRows = 0;
}

void DeviceItemsModel::rowsChanged(const Widget_Device_Item* item)
{
    const QModelIndex parent = indexOf(item);
    if (!parent.isValid() || m_changing != item) {
        m_changing = nullptr;
        return;
    }
    const int now = item->rowCount();
    if (now > 0)
        beginInsertRows(parent, 0, now - 1);
    // Lets rowCount read the item again, after beginInsertRows saw 0 rows and before endInsertRows
    // makes views ask for the new ones.
    m_changing = nullptr;
    if (now > 0)
        endInsertRows();
}

void DeviceItemsModel::itemChanged(const Widget_Device_Item* item)
{
    const QModelIndex at = indexOf(item);
    // While the item's rows change the model reports 0 of them, so rowIndex below would give
    // invalid indexes.
    if (!at.isValid() || m_changing == item)
        return;
    emit dataChanged(at, at);
    const int rows = item->rowCount();
    if (rows > 0)
        emit dataChanged(rowIndex(item, 0), rowIndex(item, rows - 1));
}

QModelIndex DeviceItemsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_items.size() ? createIndex(row, 0, nullptr) : QModelIndex();
    if (rowItem(parent))
        return QModelIndex();
    Widget_Device_Item* item = m_items.value(parent.row());
    return item && row < rowCount(parent) ? createIndex(row, 0, item) : QModelIndex();
}

QModelIndex DeviceItemsModel::parent(const QModelIndex& child) const
{
    Widget_Device_Item* item = child.isValid() ? rowItem(child) : nullptr;
    return item ? indexOf(item) : QModelIndex();
}

int DeviceItemsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_items.size());
    if (rowItem(parent))
        return 0;
    const Widget_Device_Item* item = m_items.value(parent.row());
    if (!item)
        return 0;
    return item == m_changing ? m_changingRows : item->rowCount();
}

int DeviceItemsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant DeviceItemsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (Widget_Device_Item* item = rowItem(index)) {
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return item->rowText(row);
        case Qt::DecorationRole:
            return namedIcon(item->rowConnected(row) ? QStringLiteral("channel") : QStringLiteral("channel-disconnect"));
        case ConnectedRole:
            return item->rowConnected(row);
        case ItemRole:
            return QVariant::fromValue<void*>(item);
        default:
            return QVariant();
        }
    }
    Widget_Device_Item* item = m_items.value(index.row());
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return item->nameText();
    case Qt::ToolTipRole:
        return item->toolTip();
    case StateIconRole:
        return item->stateIcon();
    case SelectedRole:
        return item->isSelected();
    case ItemRole:
        return QVariant::fromValue<void*>(item);
    default:
        return QVariant();
    }
}

Qt::ItemFlags DeviceItemsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The title bar is chosen by its own rules, not by the view's selection.
    if (!rowItem(index))
        return Qt::ItemIsEnabled;
    // ItemNeverHasChildren agrees with rowCount, which gives 0 below a channel row.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
