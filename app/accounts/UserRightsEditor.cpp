/*
 * Edits one user's rights as a list of rows, one per right, beside a tree of channels or a list of
 * devices. Each channel and device has a limit (def) and an edited value (cur), and a box can be
 * ticked only where def grants the right. The constructor makes the items, initAdd() or
 * initModify() must read the records before initRows() shows them, and connectViews() then starts
 * the reactions. Changing rows stores the old row's boxes in cur and loads the new one's;
 * storeCurrentRow() must do so for the last row before collectRights().
 */
#include "UserRightsEditor.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQChannelRight.h>
#include <TQDevice.h>
#include <TQDeviceRight.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQUser.h>
#include <TQUserBaseRight.h>
#include <TqCheckedItemDelegate.h>
#include <TqRightListWidget.h>
#include <Widget_Playback_GroupTree.h>

#include <QSignalBlocker>

#include <optional>

namespace {

bool isChecked(const QListWidgetItem* item)
{
    return item->checkState() == Qt::Checked;
}

// A channel's row of the tree, which carries the channel's records itself:
// some 16,000 rows are made as the dialog opens, and records of their own
// beside the items, reached through a value of each item, would cost an
// allocation and a variant more per channel.
class ChannelItem : public QTreeWidgetItem
{
public:
    // Marks the items that channelData() may cast to ChannelItem.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    ChannelItem(QTreeWidgetItem* device, const QString& name)
        : QTreeWidgetItem(device, QStringList(name), kType)
    {
    }

    UserRightsEditor::ChannelItemData data;
    // The channel's record when the editor makes one: the item holds it, as
    // it holds data, rather than one more allocation per channel.
    std::optional<TQChannelRight> record;
};

} // namespace

// Builds a fresh record inside item i and returns its address, which holds as long as the item
// lives. A second call for the same i replaces the record in place and loses what it held.
TQChannelRight* UserRightsEditor::channelRecord(int i)
{
    return &static_cast<ChannelItem*>(m_channelItems[i])->record.emplace();
}

UserRightsEditor::UserRightsEditor(Widget_Playback_GroupTree* tree, TqRightListWidget* rows, QListWidget* devices,
                                   QListWidget* blank, QObject* parent)
    : QObject(parent)
    , m_pTreeGroup(tree)
    , m_pListPrivilege(rows)
    , m_pDeviceList(devices)
    , m_pBlankList(blank)
{
    // The items are made before any right has been read, so boxes start unticked. The tree's items
    // stay outside the tree until initRows() adds them.
    toListWidgetItems(true);
    toTreeWidgetItems(3, true);
}

UserRightsEditor::~UserRightsEditor() = default;

// Ticks the user makes in the current row reach the records only here or when another row becomes
// current; until then cur is behind the view.
void UserRightsEditor::storeCurrentRow()
{
    if (QListWidgetItem* current = m_pListPrivilege->currentItem())
        saveCurState(current);
}

void UserRightsEditor::toListWidgetItems(bool flag)
{
    m_deviceItems.clear();
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    if (!devices)
        return;
    for (TQDevice* device : devices->toDeviceList()) {
        auto* item = new QListWidgetItem(device->Name);
        // Grows in step with m_deviceItems, so index i means the same device in both; the loops
        // below rely on that.
        m_deviceData.push_back(std::make_unique<DeviceItemData>());
        m_deviceData.back()->object = device;
        // The item holds a bare pointer. m_deviceData owns the record, and the unique_ptr keeps
        // its address fixed when the vector grows.
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(m_deviceData.back().get()));
        item->setSizeHint(QSize(0, 20));
        if (flag) {
            item->setFlags(kDisabledFlags);
            item->setCheckState(Qt::Unchecked);
        }
        m_pDeviceList->insertItem(m_deviceItems.size(), item);
        m_deviceItems.append(item);
    }
}

// A depth of 1 makes the groups, 2 adds their devices and 3 their channels. m_channelItems is
// filled in tree order, which showChannels() relies on.
void UserRightsEditor::toTreeWidgetItems(int depth, bool flag)
{
    m_groupItems.clear();
    m_channelItems.clear();
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (!groups)
        return;
    auto prepare = [flag](QTreeWidgetItem* item) {
        if (flag) {
            item->setFlags(kEnabledFlags);
            item->setCheckState(0, Qt::Unchecked);
        }
    };
    for (TQGroup* group : groups->toList()) {
        auto* groupItem = new QTreeWidgetItem(QStringList(group->Name));
        groupItem->setData(0, Qt::UserRole, QVariant::fromValue<void*>(group));
        prepare(groupItem);
        if (depth > 1) {
            for (TQGroupDevice* placed : *group->toList()) {
                auto* deviceItem = new QTreeWidgetItem(groupItem, QStringList(placed->Name));
                deviceItem->setData(0, Qt::UserRole, QVariant::fromValue<void*>(placed));
                prepare(deviceItem);
                m_groupDeviceItems.append(deviceItem);
                if (depth <= 2)
                    continue;
                for (TQGroupChannel* channel : *placed->getChannels()) {
                    auto* channelItem = new ChannelItem(deviceItem, channel->Name);
                    channelItem->data.object = channel;
                    // Points into the item itself, so the entry is good only while the item lives.
                    // Index i means the same channel here and in m_channelItems.
                    m_channelData.push_back(&channelItem->data);
                    // Its flags and box are set once, by the first right
                    // shown.
                    m_channelItems.append(channelItem);
                }
            }
        }
        m_groupItems.append(groupItem);
    }
}

// Gives null for a null item and for group and device rows, so callers can pass any item of the
// tree.
UserRightsEditor::ChannelItemData* UserRightsEditor::channelData(const QTreeWidgetItem* item)
{
    return item && item->type() == ChannelItem::kType ? &static_cast<ChannelItem*>(const_cast<QTreeWidgetItem*>(item))->data
                                                      : nullptr;
}

UserRightsEditor::DeviceItemData* UserRightsEditor::deviceData(const QListWidgetItem* item)
{
    return item ? static_cast<DeviceItemData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The type is the item's depth in the tree: 0 for a group, 1 for a device, 2 for a channel, and -1
// for null or anything deeper.
int UserRightsEditor::typeFromItem(const QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    if (!item->parent())
        return 0;
    if (!item->parent()->parent())
        return 1;
    if (!item->parent()->parent()->parent())
        return 2;
    return -1;
}

void UserRightsEditor::initAdd(TQUser* granting)
{
    m_records.readForNew(granting, m_bPasswordOnly);
}

void UserRightsEditor::initModify(TQUser* edited)
{
    const TQUser* current = Model_ServiceLocator::getCurUser();
    // When users edit themselves, they take the place of the granting user. The flag must be set
    // before initAdd(), which hands it on to the records.
    if (current && edited->ID == current->ID) {
        m_bPasswordOnly = true;
        initAdd(edited);
        return;
    }
    m_records.readForEdit(edited);
}

// Fills m_rows and makes one list item for each entry, at the same index. A row carries a text
// number, a kind and the member pointer that fits the kind; the pointers for other kinds are null.
// The order counts: row 0 must be a channel right, because InitRightList() shows it through
// showChannels(), and row 4 is addressed by its index below.
void UserRightsEditor::initRows(bool twoLevel)
{
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // The rights rows; with two levels the device and group management
    // rights are neither offered nor stored.
    m_rows = {
        {793, ChannelRight, &TQChannelRight::LiveView},
        {785, ChannelRight, &TQChannelRight::PTZControl},
        {801, ChannelRight, &TQChannelRight::Capture},
        {784, ChannelRight, &TQChannelRight::Record},
        {786, ChannelRight, &TQChannelRight::Playback},
        {797, ChannelRight, &TQChannelRight::DownloadRecord},
        {782, ChannelRight, &TQChannelRight::RemoteRecord},
        {792, ChannelRight, &TQChannelRight::LocalPlayBack},
        {799, DeviceRight, nullptr, &TQDeviceRight::DeviceConfig},
        {779, DeviceRight, nullptr, &TQDeviceRight::Dualtalk},
        {791, UserRight, nullptr, nullptr, &TQUserBaseRight::LogOP},
        {796, UserRight, nullptr, nullptr, &TQUserBaseRight::EmapOP},
        {783, UserRight, nullptr, nullptr, &TQUserBaseRight::LocalRecordSchuOP},
        {802, UserRight, nullptr, nullptr, &TQUserBaseRight::AlarmConfig},
    };
    if (!twoLevel) {
        m_rows.append({798, UserRight, nullptr, nullptr, &TQUserBaseRight::DeviceOP});
        m_rows.append({795, UserRight, nullptr, nullptr, &TQUserBaseRight::GroupOP});
    }
    m_rows.append({2092, UserRight, nullptr, nullptr, &TQUserBaseRight::GetReportOP});

    TqRightListWidget* list = m_pListPrivilege;
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        auto* item = new QListWidgetItem(LoadStringFromID(row.text));
        item->setSizeHint(QSize(0, 20));
        if (row.kind == UserRight) {
            // User rights form one record for the whole user, so the row's own box shows the
            // value. Channel and device rows get their tick in InitRightList(), from all their
            // items.
            const bool grantable = baseRights().def->*row.user;
            item->setFlags(grantable ? kEnabledFlags : kDisabledFlags);
            item->setCheckState(grantable && baseRights().cur->*row.user ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(r == 0 ? kDisabledFlags : kEnabledFlags);
            item->setCheckState(Qt::Unchecked);
        }
        list->addItem(item);
        m_rowKind.insert(r, row.kind);
    }

    Widget_Playback_GroupTree* tree = m_pTreeGroup;
    // Every row is one line of text with its box: the view need not lay out
    // a row's text again whenever a box changes, some 16,000 boxes at a
    // time when the right shown changes.
    tree->setUniformRowHeights(true);
    // Qt warns against sharing a delegate between views, so each view has its own and owns it as
    // parent.
    tree->setItemDelegate(new TqCheckedItemDelegate(tree));
    list->setItemDelegate(new TqCheckedItemDelegate(list));
    m_pDeviceList->setItemDelegate(new TqCheckedItemDelegate(m_pDeviceList));
    tree->setDragEnabled(false);

    // The report right is appended last in both forms: at index 16 with the device and group
    // management rows, at 14 without them.
    const int reportRow = m_rows.size() - 1;
    if (settings && settings->bool_support_company_VUPO) {
        if (list->count() >= 2) {
            // Row 4 stands for playing back and downloading together.
            for (int r = 0; r < list->count(); ++r)
                list->item(r)->setHidden(r != 4 && r != reportRow);
            // saveCurState() writes this row's boxes to both rights, since the row for downloading
            // is hidden here.
            list->item(4)->setText(LoadStringFromID(786) + QLatin1Char(',') + LoadStringFromID(797));
        }
    } else {
        // Hidden rather than removed, so that list and m_rows keep the same indices.
        list->item(reportRow)->setHidden(true);
    }
    // The boxes of the first right are set before the items join the tree,
    // where each change would reach the view.
    InitRightList();
    tree->addTopLevelItems(m_groupItems);
    tree->expandAll();
}

void UserRightsEditor::InitRightList()
{
    TqRightListWidget* list = m_pListPrivilege;
    // A channel or device row is ticked as soon as one item holds the right: values of false,
    // false and true tick it. With no items at all it stays unticked.
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        bool held = false;
        switch (row.kind) {
        case ChannelRight:
            for (int i = 0; i < m_channelItems.size(); ++i)
                held = held || m_channelData[size_t(i)]->cur->*row.channel;
            break;
        case DeviceRight:
            for (int i = 0; i < m_deviceItems.size(); ++i)
                held = held || m_deviceData[size_t(i)].get()->cur->*row.device;
            break;
        case UserRight:
            held = baseRights().cur->*row.user;
            break;
        }
        list->item(r)->setCheckState(held ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(0);
    // Called directly, because the change of row above reaches refresh() only once connectViews()
    // has run.
    showChannels(m_rows[0]);
}

// Belongs after initRows(): connected earlier, the slots would answer to the first row and boxes
// being set while the lists are still being built.
void UserRightsEditor::connectViews()
{
    connect(m_pListPrivilege, &TqRightListWidget::itemStateChanged, this,
            qOverload<QListWidgetItem*>(&UserRightsEditor::itemChangedResponse));
    connect(m_pListPrivilege, &QListWidget::currentItemChanged, this, &UserRightsEditor::currentItemChangedResponse);
    connect(m_pTreeGroup, &QTreeWidget::itemChanged, this,
            qOverload<QTreeWidgetItem*, int>(&UserRightsEditor::itemChangedResponse));
}

// Stamps the user and the channel or device into each edited record and appends the record's
// pointer, not a copy, so a later change of cur shows through the lists. The current row's ticks
// are included only if storeCurrentRow() ran before.
void UserRightsEditor::collectRights(qint64 userId, QList<TQChannelRight*>& channels,
                                       QList<TQDeviceRight*>& devices)
{
    // Items outside the granting user's limit (an empty limit) keep what is
    // stored for them.
    for (int i = 0; i < m_channelItems.size(); ++i) {
        ChannelItemData* data = m_channelData[size_t(i)];
        data->cur->UserID = userId;
        data->cur->GroupChannelID = data->object->ID;
        if (data->def->UserID != -1)
            channels.append(data->cur);
    }
    for (int i = 0; i < m_deviceItems.size(); ++i) {
        DeviceItemData* data = m_deviceData[size_t(i)].get();
        data->cur->UserID = userId;
        data->cur->DeviceID = data->object->ID;
        if (data->def->UserID != -1)
            devices.append(data->cur);
    }
}

// Searches by text number because a row's index depends on the two-level setting. A right that is
// not offered, such as 798 with two levels, gives null.
QListWidgetItem* UserRightsEditor::rowOfText(int textNumber) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].text == textNumber)
            return m_pListPrivilege->item(r);
    return nullptr;
}

// An item that is not in the list has row -1 and gives null, as a null item does.
const UserRightsEditor::Row* UserRightsEditor::rowOf(const QListWidgetItem* item) const
{
    const int r = item ? m_pListPrivilege->row(item) : -1;
    return r >= 0 && r < m_rows.size() ? &m_rows[r] : nullptr;
}

void UserRightsEditor::showView(RowKind kind)
{
    m_pTreeGroup->setVisible(kind == ChannelRight);
    m_pDeviceList->setVisible(kind == DeviceRight);
    m_pBlankList->setVisible(kind == UserRight);
}

// Loads one right into the boxes of all channels. With def true and cur false a channel gets an
// enabled, empty box; with def false the box is disabled and empty even if cur is true, and cur
// itself is left alone.
void UserRightsEditor::showChannels(const Row& row)
{
    showView(ChannelRight);
    Widget_Playback_GroupTree* tree = m_pTreeGroup;
    // The boxes are set with the tree quiet, and each device whose channels
    // moved is brought up to date once afterwards: box by box, every channel
    // would walk its device's and its group's children again (some 16,000
    // channels). A change of flags alone moves no check box either.
    QList<QTreeWidgetItem*> movedDevices;
    QTreeWidgetItem* lastMoved = nullptr;
    {
        const QSignalBlocker quiet(tree);
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            const ChannelItemData* data = m_channelData[size_t(i)];
            if (data->def->*row.channel) {
                // In password-only mode the parents are switched off as well, so no box of the
                // branch can be ticked.
                if (m_bPasswordOnly) {
                    item->setFlags(kDisabledFlags);
                    item->parent()->setFlags(kDisabledFlags);
                    item->parent()->parent()->setFlags(kDisabledFlags);
                } else {
                    item->setFlags(kEnabledFlags);
                }
            } else {
                item->setFlags(kDisabledFlags);
            }
            const Qt::CheckState state =
                data->def->*row.channel && data->cur->*row.channel ? Qt::Checked : Qt::Unchecked;
            // A channel is made without a box, which reads as unticked (as
            // its device and group are made), and gets one here, once.
            const bool moved = m_channelBoxesSet ? Widget_Playback_GroupTree::checkStateOf(item) != state
                                                 : state != Qt::Unchecked;
            // The first pass writes every box but counts only the ticked ones as moved: with 3 of
            // 10 channels ticked, 10 boxes are set and 3 channels have moved. Later passes write
            // only what differs.
            if (moved || !m_channelBoxesSet)
                item->setCheckState(0, state);
            if (moved) {
                // Channels of one device follow each other in m_channelItems, so comparing with
                // the last entry is enough to list each device once.
                if (movedDevices.isEmpty() || movedDevices.last() != item->parent())
                    movedDevices.append(item->parent());
                lastMoved = item;
            }
            // Channels hidden earlier come back whenever a right is shown.
            if (item->isHidden())
                item->setHidden(false);
        }
        m_channelBoxesSet = true;
    }
    // As the boxes' own changes would have left them: each device and its
    // group from their children, and the right's row from the device of the
    // last channel that moved.
    tree->updateFromChildren(movedDevices);
    if (lastMoved)
        itemChangedResponse(lastMoved, 0);
}

// Shows the current row's right from the records and overwrites the boxes of the one shown before,
// so saveCurState() must have stored those first.
void UserRightsEditor::refresh()
{
    QListWidgetItem* current = m_pListPrivilege->currentItem();
    const Row* row = rowOf(current);
    if (!row)
        return;
    m_pTreeGroup->expandAll();
    switch (row->kind) {
    case ChannelRight:
        showChannels(*row);
        break;
    case DeviceRight:
        showView(DeviceRight);
        for (int i = 0; i < m_deviceItems.size(); ++i) {
            QListWidgetItem* item = m_deviceItems[i];
            const DeviceItemData* data = m_deviceData[size_t(i)].get();
            const bool grantable = data->def->*row->device;
            item->setFlags(grantable && !m_bPasswordOnly ? kEnabledFlags : kDisabledFlags);
            item->setCheckState(grantable && data->cur->*row->device ? Qt::Checked : Qt::Unchecked);
        }
        break;
    // A user right has no items beside it; its value is the box of the row itself.
    case UserRight: {
        showView(UserRight);
        const bool grantable = baseRights().def->*row->user;
        current->setFlags(grantable ? kEnabledFlags : kDisabledFlags);
        current->setCheckState(grantable && baseRights().cur->*row->user ? Qt::Checked : Qt::Unchecked);
        break;
    }
    }
}

// The reverse of refresh(): copies the boxes into cur, but only where def grants the right. A
// value outside the limit survives that way: with def false and cur true the box reads unticked,
// yet cur stays true.
void UserRightsEditor::saveCurState(QListWidgetItem* rowItem)
{
    const Row* row = rowOf(rowItem);
    if (!row)
        return;
    // In password-only mode just the Dualtalk row is stored. For channel and user rights
    // row->device is null, so the comparison is false and they are skipped.
    const bool dualtalk = row->device == &TQDeviceRight::Dualtalk;
    if (m_bPasswordOnly && !dualtalk)
        return;
    switch (row->kind) {
    case ChannelRight:
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            ChannelItemData* data = m_channelData[size_t(i)];
            if (data->def->*row->channel)
                data->cur->*row->channel = Widget_Playback_GroupTree::checkStateOf(item) == Qt::Checked;
        }
        break;
    case DeviceRight:
        for (int i = 0; i < m_deviceItems.size(); ++i) {
            QListWidgetItem* item = m_deviceItems[i];
            DeviceItemData* data = m_deviceData[size_t(i)].get();
            if (data->def->*row->device)
                data->cur->*row->device = isChecked(item);
        }
        break;
    case UserRight:
        if (baseRights().def->*row->user)
            baseRights().cur->*row->user = isChecked(rowItem);
        break;
    }
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // The channel case above has already stored Playback; this pass carries the same box over to
    // DownloadRecord. A channel whose limit allows playback but not downloading gets playback
    // alone.
    if (settings && settings->bool_support_company_VUPO && row->channel == &TQChannelRight::Playback) {
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            ChannelItemData* data = m_channelData[size_t(i)];
            if (!data->def->Playback)
                continue;
            // The joint row grants downloading too, within the limit.
            const bool on = Widget_Playback_GroupTree::checkStateOf(item) == Qt::Checked;
            data->cur->Playback = on;
            if (data->def->DownloadRecord)
                data->cur->DownloadRecord = on;
        }
    }
}

// Works in two modes. With curFlag it copies state to every item the limit allows and leaves cur
// to a later saveCurState(). With defFlag it ignores state, ticks all that def grants and writes
// cur at once.
void UserRightsEditor::initCurShow(Qt::CheckState state, QListWidgetItem* rowItem, curDefFlag flag)
{
    const Row* row = rowOf(rowItem);
    if (!row)
        return;
    showView(row->kind);
    switch (row->kind) {
    case ChannelRight:
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            ChannelItemData* data = m_channelData[size_t(i)];
            const bool grantable = data->def->*row->channel;
            // state is a copy, which matters because the row's own box can flip during the loop:
            // each changed channel reaches itemChangedResponse(). When the row is unticked over a
            // device with three ticked channels, the first change leaves two held and ticks the
            // row again; the third leaves none and unticks it.
            if (flag == curFlag) {
                if (grantable)
                    item->setCheckState(0, state);
                continue;
            }
            {
                // A change of flags emits itemChanged too. The tree is kept quiet for it, so only
                // the change of the box below is reported.
                const QSignalBlocker quiet(m_pTreeGroup);
                item->setFlags(grantable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
            }
            item->setCheckState(0, grantable ? Qt::Checked : Qt::Unchecked);
            if (grantable) {
                rowItem->setCheckState(Qt::Checked);
                data->cur->*row->channel = true;
            }
        }
        break;
    case DeviceRight:
        for (int i = 0; i < m_deviceItems.size(); ++i) {
            QListWidgetItem* item = m_deviceItems[i];
            DeviceItemData* data = m_deviceData[size_t(i)].get();
            const bool grantable = data->def->*row->device;
            if (flag == curFlag) {
                if (grantable)
                    item->setCheckState(state);
                continue;
            }
            item->setFlags(grantable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
            item->setCheckState(grantable ? Qt::Checked : Qt::Unchecked);
            if (grantable) {
                rowItem->setCheckState(Qt::Checked);
                data->cur->*row->device = true;
            }
        }
        break;
    case UserRight:
        // With curFlag there is nothing to spread, as the row's box is the value. The report right
        // is left out of the defaults and keeps what it had.
        if (flag == curFlag || row->user == &TQUserBaseRight::GetReportOP)
            break;
        if (baseRights().def->*row->user) {
            rowItem->setCheckState(Qt::Checked);
            baseRights().cur->*row->user = true;
        } else {
            rowItem->setCheckState(Qt::Unchecked);
        }
        break;
    }
}

// All channel rights share one set of boxes and all device rights another, so the old row has to
// be saved before refresh() loads the new one. previous is null when no row was current before.
void UserRightsEditor::currentItemChangedResponse(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (previous)
        saveCurState(previous);
    if (current)
        refresh();
}

void UserRightsEditor::itemChangedResponse(QListWidgetItem* item)
{
    if (!item)
        return;
    TqRightListWidget* list = m_pListPrivilege;
    // A mouse press has already made the row current in TqRightListWidget, so this matters only
    // when the slot is reached in another way.
    if (item != list->currentItem())
        list->setCurrentItem(item);
    initCurShow(item->checkState(), list->currentItem(), curFlag);
}

void UserRightsEditor::itemChangedResponse(QTreeWidgetItem* item, int)
{
    // Type 2 means a channel, which also guarantees the parent that is used below.
    if (m_bPasswordOnly || typeFromItem(item) != 2)
        return;
    QListWidgetItem* current = m_pListPrivilege->currentItem();
    const Row* row = rowOf(current);
    if (!row || row->kind != ChannelRight)
        return;
    // Only the channels of the changed channel's own device count.
    const QTreeWidgetItem* device = item->parent();
    // For a channel right the row's box is only a display: saveCurState() reads the boxes of the
    // tree, not this one.
    int held = 0;
    for (int i = 0; i < device->childCount(); ++i) {
        const QTreeWidgetItem* channel = device->child(i);
        const ChannelItemData* data = channelData(channel);
        if (data && data->def->*row->channel && Widget_Playback_GroupTree::checkStateOf(channel) == Qt::Checked)
            ++held;
    }
    // Setting the row's box from here does not spread back to the channels, since itemStateChanged
    // is emitted only from a mouse release.
    if (held > 0 && current->checkState() != Qt::Checked)
        current->setCheckState(Qt::Checked);
    else if (held == 0 && current->checkState() != Qt::Unchecked)
        current->setCheckState(Qt::Unchecked);
}

// Grants all that the limit allows in every row except the report right, hidden rows included.
void UserRightsEditor::defaultUserRight()
{
    TqRightListWidget* list = m_pListPrivilege;
    for (int r = 0; r < list->count(); ++r)
        initCurShow(Qt::Checked, list->item(r), defFlag);
    // The loop leaves the view and boxes of the last rows behind, while the current row is still
    // the old one. Showing the current right again brings them back in step; otherwise the next
    // saveCurState() would store another right's boxes under it.
    if (QListWidgetItem* current = list->currentItem())
        initCurShow(Qt::Checked, current, defFlag);
}
