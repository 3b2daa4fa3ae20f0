// The editing half of the user dialog: which view a row shows, how the
// views' check boxes reach the right records, and the Default button.
#include "Widget_Account_Add.h"
#include "ui_Widget_Account_Add.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQChannelRight.h>
#include <TQDeviceRight.h>
#include <TQUserBaseRight.h>
#include <TqRightListWidget.h>
#include <Widget_Playback_GroupTree.h>

#include <QSignalBlocker>

namespace {

// A partly checked item counts as not checked.
bool isChecked(const QListWidgetItem* item)
{
    return item->checkState() == Qt::Checked;
}

} // namespace

// Relies on m_rows and the rights list having the same order: the index of the matching entry is
// also the number of its list row.
QListWidgetItem* Widget_Account_Add::rowOfText(int textNumber) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].text == textNumber)
            return m_pUi->m_pListPrivilege->item(r);
    return nullptr;
}

// Gives the entry behind a list item, or null for a null item and for one outside m_rows. Callers
// take null as "nothing to do". The pointer leads into m_rows, so it must not be kept across a
// change of that list.
const Widget_Account_Add::Row* Widget_Account_Add::rowOf(const QListWidgetItem* item) const
{
    const int r = item ? m_pUi->m_pListPrivilege->row(item) : -1;
    return r >= 0 && r < m_rows.size() ? &m_rows[r] : nullptr;
}

// The three views share one place, and comparing each with the same kind leaves one of them
// visible. A user right has no boxes beyond its own row, so it gets the blank list.
void Widget_Account_Add::showView(RowKind kind)
{
    m_pUi->m_pTreeGroup->setVisible(kind == ChannelRight);
    m_pDeviceList->setVisible(kind == DeviceRight);
    m_pBlankList->setVisible(kind == UserRight);
}

// Loads the tree's boxes from the records for one channel right. The row carries a pointer to the
// record's member, so the same loop serves each channel right. m_channelItems and m_channelData
// are walked by one index and must stay in step.
void Widget_Account_Add::showChannels(const Row& row)
{
    showView(ChannelRight);
    Widget_Playback_GroupTree* tree = m_pUi->m_pTreeGroup;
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
            const ChannelItemData* data = m_channelData[size_t(i)].get();
            if (data->def->*row.channel) {
                // Password-only mode disables the device and the group above the channel too,
                // since their boxes could otherwise still be clicked. This needs each channel item
                // to have two levels of parents.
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
            // The box is on only where the limit and the user's own record both have the right.
            // With def false and cur true it shows unchecked, and saveCurState leaves that cur
            // value alone.
            const Qt::CheckState state =
                data->def->*row.channel && data->cur->*row.channel ? Qt::Checked : Qt::Unchecked;
            if (item->checkState(0) != state) {
                item->setCheckState(0, state);
                // Comparing with the last entry is enough while a device's channels lie next to
                // one another. Moves in devices A, A, B give the list A, B; the order A, B, A
                // would list A twice.
                if (movedDevices.isEmpty() || movedDevices.last() != item->parent())
                    movedDevices.append(item->parent());
                lastMoved = item;
            }
            if (item->isHidden())
                item->setHidden(false);
        }
    }
    // As the boxes' own changes would have left them: each device and its
    // group from their children, and the right's row from the device of the
    // last channel that moved.
    tree->updateFromChildren(movedDevices);
    // If no box moved, the row's own check mark is left as it was.
    if (lastMoved)
        itemChangedResponse(lastMoved, 0);
}

// Loads the view of the selected row from the records and overwrites what its boxes show. Edits
// not yet taken over by saveCurState are lost, so that has to run first for the row being left.
void Widget_Account_Add::refresh()
{
    QListWidgetItem* current = m_pUi->m_pListPrivilege->currentItem();
    const Row* row = rowOf(current);
    if (!row)
        return;
    m_pUi->m_pTreeGroup->expandAll();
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
            // The box can be used only if the limit allows the right and the dialog edits more
            // than the password. The state follows the records in either case.
            item->setFlags(grantable && !m_bPasswordOnly ? kEnabledFlags : kDisabledFlags);
            item->setCheckState(grantable && data->cur->*row->device ? Qt::Checked : Qt::Unchecked);
        }
        break;
    case UserRight: {
        showView(UserRight);
        // The row's own check box is the value here, so the flags and the state are set on the
        // list item itself.
        const bool grantable = m_pBaseRights->def->*row->user;
        current->setFlags(grantable ? kEnabledFlags : kDisabledFlags);
        current->setCheckState(grantable && m_pBaseRights->cur->*row->user ? Qt::Checked : Qt::Unchecked);
        break;
    }
    }
}

// The reverse of refresh: takes the boxes on show into the cur records. It must be given the row
// those boxes were loaded for, because all rows of one kind share the same boxes.
void Widget_Account_Add::saveCurState(QListWidgetItem* rowItem)
{
    const Row* row = rowOf(rowItem);
    if (!row)
        return;
    // In password-only mode nothing is taken over except from the row whose device right is
    // Dualtalk.
    const bool dualtalk = row->device == &TQDeviceRight::Dualtalk;
    if (m_bPasswordOnly && !dualtalk)
        return;
    switch (row->kind) {
    case ChannelRight:
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            ChannelItemData* data = m_channelData[size_t(i)].get();
            // A channel outside the limit shows unchecked whatever its record says, so its box is
            // no evidence and the record keeps its value.
            if (data->def->*row->channel)
                data->cur->*row->channel = item->checkState(0) == Qt::Checked;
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
        if (m_pBaseRights->def->*row->user)
            m_pBaseRights->cur->*row->user = isChecked(rowItem);
        break;
    }
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // A second pass for the Playback row with this setting on. Checking a channel sets Playback
    // and, if def allows it, DownloadRecord; unchecking clears both in the same way. Where def
    // lacks DownloadRecord, cur keeps what it had.
    if (settings && settings->bool_support_company_VUPO && row->channel == &TQChannelRight::Playback) {
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            ChannelItemData* data = m_channelData[size_t(i)].get();
            if (!data->def->Playback)
                continue;
            // The joint row grants downloading too, within the limit.
            const bool on = item->checkState(0) == Qt::Checked;
            data->cur->Playback = on;
            if (data->def->DownloadRecord)
                data->cur->DownloadRecord = on;
        }
    }
}

// Works in two ways. With curFlag it spreads the row's state over the boxes within the limit and
// writes no record itself; saveCurState does that later. With defFlag it ignores state and grants
// all that def allows, in the boxes and in the records at once.
void Widget_Account_Add::initCurShow(Qt::CheckState state, QListWidgetItem* rowItem, curDefFlag flag)
{
    const Row* row = rowOf(rowItem);
    if (!row)
        return;
    showView(row->kind);
    switch (row->kind) {
    case ChannelRight:
        for (int i = 0; i < m_channelItems.size(); ++i) {
            QTreeWidgetItem* item = m_channelItems[i];
            ChannelItemData* data = m_channelData[size_t(i)].get();
            const bool grantable = data->def->*row->channel;
            if (flag == curFlag) {
                if (grantable)
                    item->setCheckState(0, state);
                continue;
            }
            {
                // Changing the flags also makes the tree report a changed item, so only that step
                // is silenced. The check state is set outside the block, so that the tree's signal
                // for it still goes out.
                const QSignalBlocker quiet(m_pUi->m_pTreeGroup);
                item->setFlags(grantable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
            }
            item->setCheckState(0, grantable ? Qt::Checked : Qt::Unchecked);
            // One channel within the limit is enough to check the row. For channels outside it
            // only the box is cleared, not the record.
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
        // With curFlag there are no further boxes to spread the state to. The GetReportOP row is
        // left as it stands by the Default button.
        if (flag == curFlag || row->user == &TQUserBaseRight::GetReportOP)
            break;
        if (m_pBaseRights->def->*row->user) {
            rowItem->setCheckState(Qt::Checked);
            m_pBaseRights->cur->*row->user = true;
        } else {
            rowItem->setCheckState(Qt::Unchecked);
        }
        break;
    }
}

// The row being left is saved first, since refresh reuses the same boxes for the new one. Either
// item can be null, as on the first selection or when the list is emptied.
void Widget_Account_Add::currentItemChangedResponse(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (previous)
        saveCurState(previous);
    if (current)
        refresh();
}

void Widget_Account_Add::itemChangedResponse(QListWidgetItem* item)
{
    if (!item)
        return;
    TqRightListWidget* list = m_pUi->m_pListPrivilege;
    // The row has to be current before its state is spread, because the boxes on show belong to
    // the current row.
    if (item != list->currentItem())
        list->setCurrentItem(item);
    initCurShow(item->checkState(), list->currentItem(), curFlag);
}

// Carries a channel's change up to the rights row. In password-only mode, for items of another
// type and while the current row is no channel right, nothing happens.
void Widget_Account_Add::itemChangedResponse(QTreeWidgetItem* item, int)
{
    if (m_bPasswordOnly || typeFromItem(item) != 2)
        return;
    QListWidgetItem* current = m_pUi->m_pListPrivilege->currentItem();
    const Row* row = rowOf(current);
    if (!row || row->kind != ChannelRight)
        return;
    // Only the channels of the changed channel's own device count.
    const QTreeWidgetItem* device = item->parent();
    // Counts the device's checked channels within the limit. With four channels and one still
    // checked, held is 1 and the row is checked; once that one is cleared, held is 0 and the row
    // is unchecked.
    int held = 0;
    for (int i = 0; i < device->childCount(); ++i) {
        const QTreeWidgetItem* channel = device->child(i);
        const ChannelItemData* data = channelData(channel);
        if (data && data->def->*row->channel && channel->checkState(0) == Qt::Checked)
            ++held;
    }
    if (held > 0 && current->checkState() != Qt::Checked)
        current->setCheckState(Qt::Checked);
    else if (held == 0 && current->checkState() != Qt::Unchecked)
        current->setCheckState(Qt::Unchecked);
}

// Each pass switches the view and refills the shared boxes for its own row, so after the loop they
// show the last row. Running the current row once more brings back its view and boxes; the records
// already hold the grants of all passes.
void Widget_Account_Add::defaultUserRight()
{
    TqRightListWidget* list = m_pUi->m_pListPrivilege;
    for (int r = 0; r < list->count(); ++r)
        initCurShow(Qt::Checked, list->item(r), defFlag);
    if (QListWidgetItem* current = list->currentItem())
        initCurShow(Qt::Checked, current, defFlag);
}

// Acts only for an existing user in password-only mode. It never disables the button again.
void Widget_Account_Add::myselfPassChange(const QString& pass)
{
    // Enabled by any typed text: the stored form is a hash, and comparing
    // would derive a key at every keystroke.
    if (m_pUser && m_bPasswordOnly && !pass.isEmpty())
        m_pUi->m_pBtnSave->setEnabled(true);
}
