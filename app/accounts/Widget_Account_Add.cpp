#include "Widget_Account_Add.h"
#include "LoginInputCheck.h"
#include "ui_Widget_Account_Add.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceRight.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQUser.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>
#include <TqCheckedItemDelegate.h>
#include <TqItemDelegate.h>
#include <TqRightListWidget.h>
#include <Widget_Playback_GroupTree.h>

#include <QHash>
#include <QPair>

namespace {


// Rights records by the channel or device they are about. The edited user's
// own record is its first row of a key; a creator's limit is its last.
template <class Right>
QHash<qint64, Right*> byKey(const QList<Right*>& rights, qint64 Right::*key, bool lastWins)
{
    QHash<qint64, Right*> out;
    out.reserve(rights.size());
    for (Right* r : rights) {
        if (lastWins || !out.contains(r->*key))
            out.insert(r->*key, r);
    }
    return out;
}

} // namespace

template <class T>
T* Widget_Account_Add::keep(T* record)
{
    if (record) {
        record->setParent(nullptr);
        m_records.emplace_back(record);
    }
    return record;
}

template <class T>
T* Widget_Account_Add::keepCopy(const T* record)
{
    // Made without a parent: taking the source's parent and leaving it again
    // would walk that parent's children, some 16,000 records, per copy.
    auto* copy = new T(*record, nullptr);
    m_records.emplace_back(copy);
    return copy;
}

Widget_Account_Add::Widget_Account_Add(TQUser* user, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_pUi(new Ui_Widget_Account_Add)
    , m_pUser(user ? std::make_unique<TQUser>(*user) : nullptr)
{
    m_pUi->setupUi(this);
    initTreeWidgetListwidget();
    m_pBaseRights = std::make_unique<BaseRightPair>();
    Init();
    CreateConnection();
    SetStyle();
    m_pUi->m_pTreeGroup->show();
    m_pDeviceList->hide();
    m_pBlankList->hide();
    InitText();
}

Widget_Account_Add::~Widget_Account_Add()
{
    delete m_pUi;
}

void Widget_Account_Add::initTreeWidgetListwidget()
{
    m_pDeviceList = new QListWidget(this);
    m_pBlankList = new QListWidget(this);
    toListWidgetItems(true);
    m_pUi->horizontalLayout_needChange->addWidget(m_pDeviceList);
    m_pUi->horizontalLayout_needChange->addWidget(m_pBlankList);
    m_pDeviceList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pBlankList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pUi->m_pCbUserType->setItemDelegate(new TqItemDelegate(m_pUi->m_pCbUserType));
    toTreeWidgetItems(3, true);
}

void Widget_Account_Add::toListWidgetItems(bool flag)
{
    m_deviceItems.clear();
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    if (!devices)
        return;
    for (TQDevice* device : devices->toDeviceList()) {
        auto* item = new QListWidgetItem(device->Name);
        m_deviceData.push_back(std::make_unique<DeviceItemData>());
        m_deviceData.back()->object = device;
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

void Widget_Account_Add::toTreeWidgetItems(int depth, bool flag)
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
                    auto* channelItem = new QTreeWidgetItem(deviceItem, QStringList(channel->Name));
                    m_channelData.push_back(std::make_unique<ChannelItemData>());
                    m_channelData.back()->object = channel;
                    channelItem->setData(0, Qt::UserRole, QVariant::fromValue<void*>(m_channelData.back().get()));
                    prepare(channelItem);
                    m_channelItems.append(channelItem);
                }
            }
        }
        m_groupItems.append(groupItem);
    }
}

Widget_Account_Add::ChannelItemData* Widget_Account_Add::channelData(const QTreeWidgetItem* item)
{
    return item && typeFromItem(item) == 2 ? static_cast<ChannelItemData*>(item->data(0, Qt::UserRole).value<void*>())
                                           : nullptr;
}

Widget_Account_Add::DeviceItemData* Widget_Account_Add::deviceData(const QListWidgetItem* item)
{
    return item ? static_cast<DeviceItemData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

int Widget_Account_Add::typeFromItem(const QTreeWidgetItem* item)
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

void Widget_Account_Add::Init()
{
    m_bPasswordOnly = false;
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    m_twoLevel = settings && settings->twoLevelPermission.value();
    TQUser* current = Model_ServiceLocator::getCurUser();
    const int currentType = current ? int(current->Type) : int(TQUser::Operator);
    TqComboBox* types = m_pUi->m_pCbUserType;

    if (m_pUser) {
        const int t = m_pUser->Type;
        if (m_twoLevel && t != TQUser::SuperUser) {
            types->addItem(LoadStringFromID(778));
            if (currentType != TQUser::SuperUser)
                m_bPasswordOnly = true;
        } else if (m_twoLevel) {
            types->addItem(LoadStringFromID(804));
        } else {
            types->addItem(LoadStringFromID(t == TQUser::Administrator ? 803 : t == TQUser::SuperUser ? 780 : 790));
        }
        initModify(m_pUser.get());
        if (m_bPasswordOnly)
            m_pUi->m_pBtnSave->setEnabled(false);
        types->setEnabled(false);
        m_pUi->m_pEdtUserName->setText(m_pUser->Name);
        m_pUi->m_pEdtUserName->setEnabled(false);
        // The stored form is a salted hash: the boxes start empty, and left
        // empty they keep the password.
        m_pUi->m_pEdtPassword->clear();
        m_pUi->m_pEdtConfirm->clear();
    } else {
        initAdd(current);
        if (m_twoLevel) {
            if (currentType == TQUser::SuperUser)
                types->addItem(LoadStringFromID(778));
        } else if (currentType == TQUser::SuperUser) {
            types->addItem(LoadStringFromID(803));
            types->addItem(LoadStringFromID(790));
        } else if (currentType == TQUser::Administrator) {
            types->addItem(LoadStringFromID(790));
        }
        types->setCurrentIndex(types->count() > 0 ? 0 : -1);
    }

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
    if (!m_twoLevel) {
        m_rows.append({798, UserRight, nullptr, nullptr, &TQUserBaseRight::DeviceOP});
        m_rows.append({795, UserRight, nullptr, nullptr, &TQUserBaseRight::GroupOP});
    }
    m_rows.append({2092, UserRight, nullptr, nullptr, &TQUserBaseRight::GetReportOP});

    TqRightListWidget* list = m_pUi->m_pListPrivilege;
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        auto* item = new QListWidgetItem(LoadStringFromID(row.text));
        item->setSizeHint(QSize(0, 20));
        if (row.kind == UserRight) {
            const bool grantable = m_pBaseRights->def->*row.user;
            item->setFlags(grantable ? kEnabledFlags : kDisabledFlags);
            item->setCheckState(grantable && m_pBaseRights->cur->*row.user ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(r == 0 ? kDisabledFlags : kEnabledFlags);
            item->setCheckState(Qt::Unchecked);
        }
        list->addItem(item);
        m_rowKind.insert(r, row.kind);
    }

    Widget_Playback_GroupTree* tree = m_pUi->m_pTreeGroup;
    // Every row is one line of text with its box: the view need not lay out
    // a row's text again whenever a box changes, some 16,000 boxes at a
    // time when the right shown changes.
    tree->setUniformRowHeights(true);
    tree->setItemDelegate(new TqCheckedItemDelegate(tree));
    list->setItemDelegate(new TqCheckedItemDelegate(list));
    m_pDeviceList->setItemDelegate(new TqCheckedItemDelegate(m_pDeviceList));
    tree->setDragEnabled(false);

    const int reportRow = m_rows.size() - 1;
    if (settings && settings->bool_support_company_VUPO) {
        if (list->count() >= 2) {
            // Row 4 stands for playing back and downloading together.
            for (int r = 0; r < list->count(); ++r)
                list->item(r)->setHidden(r != 4 && r != reportRow);
            list->item(4)->setText(LoadStringFromID(786) + QLatin1Char(',') + LoadStringFromID(797));
        }
    } else {
        list->item(reportRow)->setHidden(true);
    }
    // The boxes of the first right are set before the items join the tree,
    // where each change would reach the view.
    InitRightList();
    tree->addTopLevelItems(m_groupItems);
    tree->expandAll();
}

void Widget_Account_Add::initAdd(TQUser* granting)
{
    const qint64 grantingId = granting ? granting->ID : -1;
    if (granting && granting->Type == TQUser::SuperUser) {
        for (int i = 0; i < m_channelItems.size(); ++i) {
            ChannelItemData* data = m_channelData[size_t(i)].get();
            data->cur = keep(new TQChannelRight);
            data->cur->initSuperRight(grantingId, data->object->ID);
            data->def = keepCopy(data->cur);
        }
        for (int i = 0; i < m_deviceItems.size(); ++i) {
            DeviceItemData* data = m_deviceData[size_t(i)].get();
            data->cur = keep(new TQDeviceRight);
            data->cur->initSuperRight(grantingId, data->object->ID);
            data->def = keepCopy(data->cur);
        }
    } else {
        QList<TQChannelRight*> channelRights;
        QList<TQDeviceRight*> deviceRights;
        const TQUser* current = Model_ServiceLocator::getCurUser();
        TQCurUserRight* heldRights = Model_ServiceLocator::getCurUserRight();
        // The logged-in user's rows are held in memory already. They are
        // read here and copied, never pointed at afterwards: the held records
        // are freed when their channel or device is deleted while the dialog
        // is open.
        const bool fromHeld =
            granting && heldRights && current && current->ID == granting->ID && !heldRights->isSuperUser();
        if (fromHeld) {
            channelRights = heldRights->getchannlesRight();
            deviceRights = heldRights->getdevSRight();
        } else if (granting) {
            channelRights = granting->getChannelRights();
            deviceRights = granting->getDeviceRights();
            for (TQChannelRight* r : std::as_const(channelRights))
                keep(r);
            for (TQDeviceRight* r : std::as_const(deviceRights))
                keep(r);
        }
        // The limits are only read: channels with the same limit share one
        // record (an administrator's 16,000 channels mostly have one).
        QHash<QPair<qint64, int>, TQChannelRight*> limits;
        auto limitOf = [&](const TQChannelRight* held) {
            const int flags = held->LiveView | held->PTZControl << 1 | held->Capture << 2 | held->Record << 3
                              | held->Playback << 4 | held->DownloadRecord << 5 | held->RemoteRecord << 6
                              | held->LocalPlayBack << 7;
            TQChannelRight*& limit = limits[qMakePair(held->UserID, flags)];
            if (!limit)
                limit = keepCopy(held);
            return limit;
        };
        const auto channelsById = byKey(channelRights, &TQChannelRight::GroupChannelID, false);
        const auto devicesById = byKey(deviceRights, &TQDeviceRight::DeviceID, false);
        for (int i = 0; i < m_channelItems.size(); ++i) {
            ChannelItemData* data = m_channelData[size_t(i)].get();
            TQChannelRight* held = channelsById.value(data->object->ID);
            if (held && m_bPasswordOnly) {
                data->cur = fromHeld ? keepCopy(held) : held;
                data->def = keep(new TQChannelRight);
                data->def->initSuperRight(grantingId, data->object->ID);
            } else if (held) {
                data->def = fromHeld ? limitOf(held) : held;
                data->cur = keepCopy(held);
            } else {
                // Nothing the granting user lacks can be granted: an empty
                // limit, which Save also leaves unwritten.
                data->cur = keep(new TQChannelRight);
                data->cur->initDefaultRight(grantingId, data->object->ID);
                data->def = keep(new TQChannelRight);
                data->def->initDefaultRight(-1, data->object->ID);
            }
        }
        for (int i = 0; i < m_deviceItems.size(); ++i) {
            DeviceItemData* data = m_deviceData[size_t(i)].get();
            if (TQDeviceRight* held = devicesById.value(data->object->ID)) {
                data->def = fromHeld ? keepCopy(held) : held;
                data->cur = keepCopy(held);
            } else {
                data->cur = keep(new TQDeviceRight);
                data->cur->initDefaultRight(grantingId, data->object->ID);
                data->def = keep(new TQDeviceRight);
                data->def->initDefaultRight(-1, data->object->ID);
            }
        }
    }
    TQUserBaseRight* base = nullptr;
    if (granting) {
        TQUserBaseRightTable table;
        base = table.getUserBaseRight(granting);
    }
    // A user whose row cannot be read holds no user right.
    m_pBaseRights->cur = keep(base ? base : new TQUserBaseRight);
    m_pBaseRights->def = keepCopy(m_pBaseRights->cur);
}

void Widget_Account_Add::initModify(TQUser* edited)
{
    const TQUser* current = Model_ServiceLocator::getCurUser();
    if (current && edited->ID == current->ID) {
        m_bPasswordOnly = true;
        initAdd(edited);
        return;
    }
    std::unique_ptr<TQUser> creator(edited->getParentUser());
    const bool superCreator = creator && creator->Type == TQUser::SuperUser;

    QList<TQChannelRight*> ownChannels = edited->getChannelRights();
    QList<TQDeviceRight*> ownDevices = edited->getDeviceRights();
    QList<TQChannelRight*> creatorChannels;
    QList<TQDeviceRight*> creatorDevices;
    if (creator && !superCreator) {
        creatorChannels = creator->getChannelRights();
        creatorDevices = creator->getDeviceRights();
    }
    for (QObject* r : ownChannels)
        keep(r);
    for (QObject* r : ownDevices)
        keep(r);
    for (QObject* r : creatorChannels)
        keep(r);
    for (QObject* r : creatorDevices)
        keep(r);
    const auto ownChannelById = byKey(ownChannels, &TQChannelRight::GroupChannelID, false);
    const auto ownDeviceById = byKey(ownDevices, &TQDeviceRight::DeviceID, false);
    const auto creatorChannelById = byKey(creatorChannels, &TQChannelRight::GroupChannelID, true);
    const auto creatorDeviceById = byKey(creatorDevices, &TQDeviceRight::DeviceID, true);
    const qint64 creatorId = creator ? creator->ID : -1;

    for (int i = 0; i < m_channelItems.size(); ++i) {
        ChannelItemData* data = m_channelData[size_t(i)].get();
        const qint64 id = data->object->ID;
        if (superCreator) {
            data->def = keep(new TQChannelRight);
            data->def->initSuperRight(creatorId, id);
        } else if (!(data->def = creatorChannelById.value(id))) {
            data->def = keep(new TQChannelRight);
            data->def->initDefaultRight(-1, id);
        }
        if (!(data->cur = ownChannelById.value(id))) {
            data->cur = keep(new TQChannelRight);
            data->cur->initDefaultRight(edited->ID, id);
        }
    }
    for (int i = 0; i < m_deviceItems.size(); ++i) {
        DeviceItemData* data = m_deviceData[size_t(i)].get();
        const qint64 id = data->object->ID;
        if (superCreator) {
            data->def = keep(new TQDeviceRight);
            data->def->initSuperRight(creatorId, id);
        } else if (!(data->def = creatorDeviceById.value(id))) {
            data->def = keep(new TQDeviceRight);
            data->def->initDefaultRight(-1, id);
        }
        if (!(data->cur = ownDeviceById.value(id))) {
            data->cur = keep(new TQDeviceRight);
            data->cur->initDefaultRight(edited->ID, id);
        }
    }
    TQUserBaseRightTable table;
    TQUserBaseRight* own = table.getUserBaseRight(edited);
    TQUserBaseRight* limit = creator ? table.getUserBaseRight(creator.get()) : nullptr;
    m_pBaseRights->cur = keep(own ? own : new TQUserBaseRight);
    m_pBaseRights->def = keep(limit ? limit : new TQUserBaseRight);
}

void Widget_Account_Add::InitRightList()
{
    TqRightListWidget* list = m_pUi->m_pListPrivilege;
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        bool held = false;
        switch (row.kind) {
        case ChannelRight:
            for (int i = 0; i < m_channelItems.size(); ++i)
                held = held || m_channelData[size_t(i)].get()->cur->*row.channel;
            break;
        case DeviceRight:
            for (int i = 0; i < m_deviceItems.size(); ++i)
                held = held || m_deviceData[size_t(i)].get()->cur->*row.device;
            break;
        case UserRight:
            held = m_pBaseRights->cur->*row.user;
            break;
        }
        list->item(r)->setCheckState(held ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(0);
    showChannels(m_rows[0]);
    if (m_pUser && m_bPasswordOnly)
        list->setItemEnabled(false);
}

void Widget_Account_Add::CreateConnection()
{
    connect(m_pUi->m_pBtnSave, &QPushButton::clicked, this, &Widget_Account_Add::save);
    connect(m_pUi->m_pListPrivilege, &TqRightListWidget::itemStateChanged, this,
            qOverload<QListWidgetItem*>(&Widget_Account_Add::itemChangedResponse));
    connect(m_pUi->m_pListPrivilege, &QListWidget::currentItemChanged, this,
            &Widget_Account_Add::currentItemChangedResponse);
    connect(m_pUi->m_pTreeGroup, &QTreeWidget::itemChanged, this,
            qOverload<QTreeWidgetItem*, int>(&Widget_Account_Add::itemChangedResponse));
    connect(m_pUi->m_pDefault, &QPushButton::clicked, this, &Widget_Account_Add::defaultUserRight);
    connect(m_pUi->m_pEdtPassword, &QLineEdit::textChanged, this, &Widget_Account_Add::myselfPassChange);
}

void Widget_Account_Add::SetStyle()
{
    m_pUi->m_pBtnSave->setObjectName(QStringLiteral("pushbutton"));
    m_pUi->m_pDefault->setObjectName(QStringLiteral("pushbutton"));
    m_pUi->m_pEdtUserName->setObjectName(QStringLiteral("lineedit"));
    m_pUi->m_pEdtPassword->setObjectName(QStringLiteral("lineedit"));
    m_pUi->m_pEdtConfirm->setObjectName(QStringLiteral("lineedit"));
}

void Widget_Account_Add::InitText()
{
    m_pUi->label->setText(LoadStringFromID(777));
    m_pUi->label_2->setText(LoadStringFromID(774));
    m_pUi->label_4->setText(LoadStringFromID(776));
    m_pUi->label_3->setText(LoadStringFromID(789));
    m_pUi->label_5->setText(LoadStringFromID(1633));
    m_pUi->label_6->setText(LoadStringFromID(775));
    m_pUi->m_pBtnSave->setText(LoadStringFromID(781));
    m_pUi->m_pDefault->setText(LoadStringFromID(800));
}

void Widget_Account_Add::setDefaultFouce()
{
    if (m_pUser)
        m_pUi->m_pEdtPassword->setFocus(Qt::OtherFocusReason);
    else
        m_pUi->m_pCbUserType->setFocus(Qt::OtherFocusReason);
}

void Widget_Account_Add::refuse(QWidget* focus, QWidget* at, int text)
{
    LoginInputCheck::refuse(focus, at, LoadStringFromID(text));
}

void Widget_Account_Add::save()
{
    const QString name = m_pUi->m_pEdtUserName->text();
    const QString password = m_pUi->m_pEdtPassword->text();
    QLineEdit* nameBox = m_pUi->m_pEdtUserName;
    QLineEdit* passwordBox = m_pUi->m_pEdtPassword;
    if (name.isEmpty()) {
        refuse(nameBox, nameBox, 773);
        return;
    }
    // When modifying all rights, empty boxes keep the stored password.
    const bool passwordNeeded = !m_pUser || m_bPasswordOnly;
    if (password.isEmpty() && passwordNeeded) {
        refuse(passwordBox, passwordBox, 788);
        return;
    }
    if (!password.isEmpty() && password.size() < LoginInputCheck::kMinPasswordLength) {
        refuse(passwordBox, passwordBox, 787);
        return;
    }
    if (password != m_pUi->m_pEdtConfirm->text()) {
        refuse(passwordBox, m_pUi->m_pEdtConfirm, 794);
        return;
    }
    if (!(m_pUser ? saveModify(password) : saveAdd(name, password)))
        return;
    emit doneRequest(ResultYes, nullptr);
}

void Widget_Account_Add::collectRights(qint64 userId, QList<TQChannelRight*>& channels,
                                       QList<TQDeviceRight*>& devices)
{
    // Items outside the granting user's limit (an empty limit) keep what is
    // stored for them.
    for (int i = 0; i < m_channelItems.size(); ++i) {
        ChannelItemData* data = m_channelData[size_t(i)].get();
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

bool Widget_Account_Add::saveModify(const QString& password)
{
    TQUsersModel* users = Model_ServiceLocator::getUsers();
    bool inModel = false;
    if (users) {
        for (const TQUser* u : users->tolist())
            inModel = inModel || u->ID == m_pUser->ID;
    }
    // The user left the list while the dialog was open (deleted, or another
    // user logged in): nothing of it is written.
    if (!inModel)
        return true;
    if (!password.isEmpty())
        m_pUser->setPlainPassword(password);
    if (m_bPasswordOnly) {
        if (users->checkuser(m_pUser.get()) == 1) {
            refuse(m_pUi->m_pEdtUserName, m_pUi->m_pEdtUserName, 772);
            return false;
        }
        users->modifyUser(*m_pUser);
        return true;
    }
    if (QListWidgetItem* current = m_pUi->m_pListPrivilege->currentItem())
        saveCurState(current);
    QList<TQChannelRight*> channels;
    QList<TQDeviceRight*> devices;
    collectRights(m_pUser->ID, channels, devices);
    users->modifyUser(*m_pUser);
    if (m_twoLevel)
        m_pBaseRights->cur->DeviceOP = m_pBaseRights->cur->GroupOP = false;
    TQUserBaseRightTable table;
    table.setUserBaseRight(m_pUser.get(), m_pBaseRights->cur);
    m_pUser->setChannelRights(channels);
    m_pUser->setDeviceRights(devices);
    return true;
}

bool Widget_Account_Add::saveAdd(const QString& name, const QString& password)
{
    TQUsersModel* users = Model_ServiceLocator::getUsers();
    TQUser* current = Model_ServiceLocator::getCurUser();
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!users || !current || !rights || !rights->isPermissionAddUser()
        || (m_twoLevel && current->Type != TQUser::SuperUser))
        return false;
    // The model holds only the current user's subtree; a name is unique in
    // the whole table.
    if (users->checkuser(name) == 1 || std::unique_ptr<TQUser>(TQUserTable().getUser(name))) {
        refuse(m_pUi->m_pEdtUserName, m_pUi->m_pEdtUserName, 772);
        return false;
    }
    const int entry = m_pUi->m_pCbUserType->currentIndex();
    int type;
    if (m_twoLevel && entry == 0)
        type = TQUser::Operator;
    else if (!m_twoLevel && entry == 0)
        type = current->Type == TQUser::SuperUser ? TQUser::Administrator : TQUser::Operator;
    else if (!m_twoLevel && entry == 1)
        type = TQUser::Operator;
    else
        return false;
    if (QListWidgetItem* row = m_pUi->m_pListPrivilege->currentItem())
        saveCurState(row);

    auto* user = new TQUser;
    user->Name = name;
    user->setPlainPassword(password);
    user->Type = quint8(type);
    user->ParentUserID = current->ID;
    // A refused record is already released by the model.
    if (users->adduser(user) != 0) {
        refuse(m_pUi->m_pEdtUserName, m_pUi->m_pEdtUserName, 772);
        return false;
    }
    if (m_twoLevel)
        m_pBaseRights->cur->DeviceOP = m_pBaseRights->cur->GroupOP = false;
    TQUserBaseRightTable table;
    table.setUserBaseRight(user, m_pBaseRights->cur);
    QList<TQChannelRight*> channels;
    QList<TQDeviceRight*> devices;
    collectRights(user->ID, channels, devices);
    user->setChannelRights(channels);
    user->setDeviceRights(devices);
    return true;
}
