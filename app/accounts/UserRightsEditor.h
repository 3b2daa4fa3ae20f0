// The rights half of the user dialog: three views of the records a user's
// rights are edited in (UserRightsRecords), chosen by the current row of the
// rights list: the channel tree for the eight channel rights, the device
// list for the two device rights, and the row itself for the seven user
// rights. The records follow the views only when the current row changes and
// when the dialog stores the current row before saving.
#pragma once

#include "UserRightsRecords.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QTreeWidgetItem;
class TQChannelRight;
class TQDeviceRight;
class TQUser;
class TQUserBaseRight;
class TqRightListWidget;
class Widget_Playback_GroupTree;

class UserRightsEditor : public QObject
{
    Q_OBJECT
public:
    enum RowKind { ChannelRight = 0, DeviceRight = 1, UserRight = 2 };
    enum curDefFlag { defFlag = 0, curFlag = 1 };
    // The flags of check box items a right may (49) or may not (17) be
    // changed on.
    static constexpr Qt::ItemFlags kDisabledFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    static constexpr Qt::ItemFlags kEnabledFlags = kDisabledFlags | Qt::ItemIsEnabled;

    template <class Object, class Right>
    using RightItemData = UserRightsRecords::RightItemData<Object, Right>;
    using ChannelItemData = UserRightsRecords::ChannelItemData;
    using DeviceItemData = UserRightsRecords::DeviceItemData;
    using BaseRightPair = UserRightsRecords::BaseRightPair;

    // Fills the tree with every group, placed device and channel and the
    // device list with every device, all unticked; the channels get their
    // boxes from the first right shown, and the items join the tree, in
    // initRows().
    UserRightsEditor(Widget_Playback_GroupTree* tree, TqRightListWidget* rows, QListWidget* devices,
                     QListWidget* blank, QObject* parent = nullptr);
    ~UserRightsEditor() override;

    // Only the password changes: the rights are shown, not edited (the
    // dual talk right aside, which is stored all the same).
    bool passwordOnly() const { return m_bPasswordOnly; }
    void setPasswordOnly(bool only) { m_bPasswordOnly = only; }

    // The records of a user made by granting (null: one who grants nothing).
    void initAdd(TQUser* granting);
    // The records of the edited user within its creator's limits; the
    // logged-in user editing itself changes its password only.
    void initModify(TQUser* edited);
    // The rights rows (with two levels without the device and group
    // management rights), ticked by the records, and the first one shown.
    void initRows(bool twoLevel);
    // From here on the views' changes reach the records.
    void connectViews();

    // Stores the views' boxes of the current row in the records.
    void storeCurrentRow();
    // Every record the user is granted within a limit, made the user's;
    // items outside the granting user's limit keep what is stored for them.
    void collectRights(qint64 userId, QList<TQChannelRight*>& channels, QList<TQDeviceRight*>& devices);

    static int typeFromItem(const QTreeWidgetItem* item);
    static ChannelItemData* channelData(const QTreeWidgetItem* item);
    static DeviceItemData* deviceData(const QListWidgetItem* item);
    const QList<QTreeWidgetItem*>& channelItems() const { return m_channelItems; }
    const QList<QListWidgetItem*>& deviceItems() const { return m_deviceItems; }
    const BaseRightPair& baseRights() const { return m_records.base(); }
    // The rights row showing the right of this text number, or null.
    QListWidgetItem* rowOfText(int textNumber) const;

public slots:
    // The Default button: every row as far as the limits reach.
    void defaultUserRight();

private slots:
    void itemChangedResponse(QListWidgetItem* item);
    void itemChangedResponse(QTreeWidgetItem* item, int column);
    void currentItemChangedResponse(QListWidgetItem* current, QListWidgetItem* previous);

private:
    // One row of the rights list: its text and the flag it shows.
    struct Row
    {
        int text;
        RowKind kind;
        bool TQChannelRight::*channel = nullptr;
        bool TQDeviceRight::*device = nullptr;
        bool TQUserBaseRight::*user = nullptr;
    };

    void toListWidgetItems(bool flag);
    void toTreeWidgetItems(int depth, bool flag);
    void InitRightList();
    void refresh();
    void saveCurState(QListWidgetItem* row);
    void initCurShow(Qt::CheckState state, QListWidgetItem* row, curDefFlag flag);
    void showView(RowKind kind);
    void showChannels(const Row& row);
    const Row* rowOf(const QListWidgetItem* item) const;

    // A new record of the channel of item i, which that item holds.
    TQChannelRight* channelRecord(int i);

    Widget_Playback_GroupTree* m_pTreeGroup;
    TqRightListWidget* m_pListPrivilege;
    QListWidget* m_pDeviceList;
    QListWidget* m_pBlankList;
    bool m_bPasswordOnly = false;
    bool m_channelBoxesSet = false; // the first right was shown on the channels
    QMap<int, int> m_rowKind;
    QList<Row> m_rows;
    QList<QTreeWidgetItem*> m_groupItems;
    QList<QListWidgetItem*> m_deviceItems;
    QList<QTreeWidgetItem*> m_channelItems;
    QList<QTreeWidgetItem*> m_groupDeviceItems;

    // Each channel item's records, which the item holds.
    std::vector<ChannelItemData*> m_channelData;
    std::vector<std::unique_ptr<DeviceItemData>> m_deviceData;
    UserRightsRecords m_records{m_channelData, m_deviceData, [this](int i) { return channelRecord(i); }};
};
