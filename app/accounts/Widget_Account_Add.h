// The add and modify user dialog content: the user's type, name and
// password, and its rights in three views chosen by the current row of the
// rights list: the channel tree for the eight channel rights, the device
// list for the two device rights, and the row itself for the seven user
// rights. Every channel and device carries two records: cur, what is stored
// for the user, and def, the limit of what may be granted and what the
// Default button grants. The records follow the view only when the current
// row changes and when saving.
#pragma once

#include <Widget_DialogBase.h>

#include <QList>
#include <QMap>

#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QTreeWidgetItem;
class TQChannelRight;
class TQDevice;
class TQDeviceRight;
class TQGroupChannel;
class TQUser;
class TQUserBaseRight;
class Ui_Widget_Account_Add;

class Widget_Account_Add : public Widget_DialogBase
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
    struct RightItemData
    {
        Object* object = nullptr;
        Right* cur = nullptr;
        Right* def = nullptr;
    };
    using ChannelItemData = RightItemData<TQGroupChannel, TQChannelRight>;
    using DeviceItemData = RightItemData<TQDevice, TQDeviceRight>;

    struct BaseRightPair
    {
        TQUserBaseRight* cur = nullptr;
        TQUserBaseRight* def = nullptr;
    };

    // A null user opens the add dialog, another the modify dialog of that
    // user (the dialog works on a copy; the users model's record is changed
    // through the model).
    explicit Widget_Account_Add(TQUser* user, QWidget* parent = nullptr);
    ~Widget_Account_Add() override;

    void setDefaultFouce();

    static int typeFromItem(const QTreeWidgetItem* item);

    Ui_Widget_Account_Add* form() const { return m_pUi; }
    bool passwordOnly() const { return m_bPasswordOnly; }
    QListWidget* deviceList() const { return m_pDeviceList; }
    QListWidget* blankList() const { return m_pBlankList; }
    const QList<QTreeWidgetItem*>& channelItems() const { return m_channelItems; }
    const QList<QListWidgetItem*>& deviceItems() const { return m_deviceItems; }
    static ChannelItemData* channelData(const QTreeWidgetItem* item);
    static DeviceItemData* deviceData(const QListWidgetItem* item);
    const BaseRightPair& baseRights() const { return *m_pBaseRights; }
    // The rights row showing the right of this text number, or null.
    QListWidgetItem* rowOfText(int textNumber) const;

private slots:
    void save();
    void itemChangedResponse(QListWidgetItem* item);
    void itemChangedResponse(QTreeWidgetItem* item, int column);
    void currentItemChangedResponse(QListWidgetItem* current, QListWidgetItem* previous);
    void defaultUserRight();
    void myselfPassChange(const QString& pass);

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

    void initTreeWidgetListwidget();
    void toListWidgetItems(bool flag);
    void toTreeWidgetItems(int depth, bool flag);
    void Init();
    void initAdd(TQUser* granting);
    void initModify(TQUser* edited);
    void InitRightList();
    void CreateConnection();
    void SetStyle();
    void InitText();

    void refresh();
    void saveCurState(QListWidgetItem* row);
    void initCurShow(Qt::CheckState state, QListWidgetItem* row, curDefFlag flag);
    void showView(RowKind kind);
    void showChannels(const Row& row);
    const Row* rowOf(const QListWidgetItem* item) const;
    bool saveAdd(const QString& name, const QString& password);
    bool saveModify(const QString& password);
    void collectRights(qint64 userId, QList<TQChannelRight*>& channels, QList<TQDeviceRight*>& devices);
    void refuse(QWidget* focus, QWidget* at, int text);

    // The records the dialog made or was handed by the rights getters.
    template <class T>
    T* keep(T* record);
    template <class T>
    T* keepCopy(const T* record);

    Ui_Widget_Account_Add* m_pUi;
    std::unique_ptr<TQUser> m_pUser; // the edited user's copy; null when adding
    bool m_bPasswordOnly = false;
    bool m_twoLevel = false;
    QMap<int, int> m_rowKind;
    QList<Row> m_rows;
    QList<QTreeWidgetItem*> m_groupItems;
    QList<QListWidgetItem*> m_deviceItems;
    QList<QTreeWidgetItem*> m_channelItems;
    QList<QTreeWidgetItem*> m_groupDeviceItems;
    std::unique_ptr<BaseRightPair> m_pBaseRights;
    QListWidget* m_pDeviceList = nullptr;
    QListWidget* m_pBlankList = nullptr;

    std::vector<std::unique_ptr<ChannelItemData>> m_channelData;
    std::vector<std::unique_ptr<DeviceItemData>> m_deviceData;
    std::vector<std::unique_ptr<QObject>> m_records;
};
