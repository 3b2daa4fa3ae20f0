/*
 * Joins a list of device items and a group tree to the application's shared device and group
 * models. When a device is added, the handler gives it to the device model, whose refresh signal
 * comes back to refresh(), and that creates or updates the item. Importing reads the items and the
 * tree's current index at the click and passes them to the group model. The user's rights enable
 * the buttons, and handlers such as addDevice() and import() ask for the right again. Report
 * requests go out to the devices, and the shared message hub or a timer then starts the export.
 */
#include "Widget_Wizard_ImportGroup.h"

#include "DeviceDialogs.h"
#include "DeviceLanSearch.h"
#include "DeviceListFile.h"
#include "DeviceListImport.h"
#include "DeviceListNotice.h"
#include "DeviceListReport.h"
#include "FoundDevicesAdd.h"
#include "GroupView.h"
#include "VirtualDeviceEditor.h"
#include "Widget_Device_Add.h"
#include "Widget_Device_Item.h"
#include "Widget_Device_Items.h"
#include "ui_Widget_Wizard_ImportGroup.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDevicesModel.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>
#include <TQUsersModel.h>
#include <TqItemDelegate.h>
#include <hub/DevMsgDistributor.h>

#include <TQLogging.h>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>

namespace {

// The time between two ticks of OnTimeOut(): five seconds.
constexpr int ReportPeriodMs = 5000;
// ExportReport() sends both of these commands to each listed device, with the same command type.
constexpr int StatusReportCmd = 614;
constexpr int LastReportCmd = 616;
constexpr int ReportCmdType = 890;

// Group tree item kinds of objectTypeFromindex().
constexpr int ChannelLevel = 3;
constexpr int GroupDeviceLevel = 2;

} // namespace

Widget_Wizard_ImportGroup::Widget_Wizard_ImportGroup(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_Wizard_ImportGroup)
{
    setHostWindow(parent);
    ui->setupUi(this);
    // The order of these calls matters. Init() creates the timer, the tree and the item list that
    // CreateConnection() connects, and it hides SortGroup_Btn, which InitText() may show again for
    // an edition.
    defaultAddGroup();
    Init();
    CreateConnection();
    ui->Device_comboBox->hide();
    InitText();
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    const bool virtualEdition = s->bool_support_company_Qelu || s->bool_support_company_Tivok
                                || s->bool_support_company_Tavol;
    // Both conditions must hold: in a listed edition the button still stays hidden if the editor
    // is not on offer.
    ui->Add_VirtualDev_Btn->setVisible(virtualEdition && TQSeam<VirtualDeviceEditor>::one().offered());
}

// Frees only the form's holder of pointers; the widgets themselves are children of this page, and
// Qt deletes them with it.
Widget_Wizard_ImportGroup::~Widget_Wizard_ImportGroup()
{
    delete ui;
}

// For the home folder /home/user this gives /home/user/Device.xml. exportDevice() writes there
// without asking for a name.
QString Widget_Wizard_ImportGroup::exportPath()
{
    return QDir::homePath() + QStringLiteral("/Device.xml");
}

// Adds one group when the model has none, because import() and importAll() need a valid target in
// the tree. Groups that exist already are left alone, so building a second page adds nothing more.
void Widget_Wizard_ImportGroup::defaultAddGroup()
{
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (groups && groups->toList().isEmpty())
        groups->addGroup(LoadStringFromID(1215));
}

void Widget_Wizard_ImportGroup::Init()
{
    m_reportTimer = new QTimer(this);
    ui->Device_comboBox->setItemDelegate(new TqItemDelegate(ui->Device_comboBox));

    m_pDeviceListItem = new Widget_Device_Items;
    // Queued, so the editor opens from the event loop after the emitting code has returned.
    // addVirtualDevice() goes on to update the item list, which would otherwise happen while the
    // sender is still in the middle of its own handler.
    connect(m_pDeviceListItem, &Widget_Device_Items::modifyVirtualDevRequest, this,
            &Widget_Wizard_ImportGroup::modifyVirtualDeviceRequest, Qt::QueuedConnection);
    m_pDeviceListItem->setObjectName(QStringLiteral("deviceitems"));
    // The list is created without a parent; the scroll area takes ownership of it here.
    ui->deviceScrollArea->setWidget(m_pDeviceListItem);

    m_tree = new GroupView(this);
    m_tree->setAcceptDrops(true);
    m_tree->setDragEnabled(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setAnimated(true);
    m_tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->groupLayout->addWidget(m_tree);
    // Read once and kept. A later setModel() on the tree would bring in a new selection model and
    // leave this pointer and its connection behind, so the tree must have its model by now.
    m_selection = m_tree->selectionModel();

    ui->ModifyGroup_Btn->setEnabled(false);
    ui->DeleteGroup_Btn->setEnabled(false);
    // This is the default for every edition: the first row of the table in InitText() does not
    // list this button, so only a later row can show it.
    ui->SortGroup_Btn->hide();
    // Also fills the item list, so m_pDeviceListItem must exist before this call.
    AddComboboxItem();
    Widget_Wizard_CreateIcon();
    ui->groupButtonsLayout->setSpacing(15);
    importDeviceMngRightCheck();
}

void Widget_Wizard_ImportGroup::CreateConnection()
{
    // Pairs each button with a slot that takes no arguments; connect() drops the checked flag that
    // clicked() carries. A new button of this kind needs just one more row.
    const struct
    {
        QPushButton* button;
        void (Widget_Wizard_ImportGroup::*slot)();
    } clicks[] = {{ui->Add_VirtualDev_Btn, &Widget_Wizard_ImportGroup::addVirtualDevice},
                  {ui->Add_dev_Btn, &Widget_Wizard_ImportGroup::addDevice},
                  {ui->m_pShowOnlineDev, &Widget_Wizard_ImportGroup::showOnlineDev},
                  {ui->AllShowBtn, &Widget_Wizard_ImportGroup::showall},
                  {ui->AllHideBtn, &Widget_Wizard_ImportGroup::hideall},
                  {ui->m_pImportBtn, &Widget_Wizard_ImportGroup::import},
                  {ui->m_pImporAllBtn, &Widget_Wizard_ImportGroup::importAll},
                  {ui->m_pExportDevice, &Widget_Wizard_ImportGroup::exportDevice},
                  {ui->m_pImportDevice, &Widget_Wizard_ImportGroup::importDevice},
                  {ui->m_pExportReport, &Widget_Wizard_ImportGroup::ExportReport},
                  {ui->m_pSort, &Widget_Wizard_ImportGroup::SortClicked},
                  {ui->SortGroup_Btn, &Widget_Wizard_ImportGroup::GroupSortClicked}};
    for (const auto& c : clicks)
        connect(c.button, &QPushButton::clicked, this, c.slot);
    connect(ui->AddGroup_Btn, &QPushButton::clicked, m_tree, &GroupView::addGroup);
    // modifyItem() is overloaded, so the version without arguments has to be picked by hand.
    connect(ui->ModifyGroup_Btn, &QPushButton::clicked, m_tree, qOverload<>(&GroupView::modifyItem));
    connect(ui->DeleteGroup_Btn, &QPushButton::clicked, m_tree, &GroupView::deleteItem);

    connect(ui->Device_comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_Wizard_ImportGroup::currentIndexChangedResponse);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this,
            &Widget_Wizard_ImportGroup::selectionChangedResponse);
    // The device model is used without a test and must exist before the page is built, while the
    // users model and the message hub may be absent; then their connections are left out.
    connect(Model_ServiceLocator::getDevices(), &TQDevicesModel::refresh, this, &Widget_Wizard_ImportGroup::refresh);
    // The tree announces the real devices it renamed.
    connect(m_tree, &GroupView::refresh, this, &Widget_Wizard_ImportGroup::refresh);
    connect(m_tree, &QAbstractItemView::clicked, this, &Widget_Wizard_ImportGroup::treeItemGroupDevMapToRealDev);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_Wizard_ImportGroup::curuserChangeRes);
    connect(m_reportTimer, &QTimer::timeout, this, &Widget_Wizard_ImportGroup::OnTimeOut);
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor()) {
        // Both signals lead to StopTimer(), since either set of reports may be the last to become
        // complete.
        connect(hub, &DevMsgDistributor::StatusReportAllGet, this, &Widget_Wizard_ImportGroup::StopTimer);
        connect(hub, &DevMsgDistributor::LastReportAllGet, this, &Widget_Wizard_ImportGroup::StopTimer);
    }
}

void Widget_Wizard_ImportGroup::InitText()
{
    const struct
    {
        QWidget* widget;
        int text;
    } texts[] = {{ui->label_2, 1199},       {ui->Add_VirtualDev_Btn, 1200}, {ui->Add_dev_Btn, 1201},
                 {ui->m_pShowOnlineDev, 1202}, {ui->m_pImportBtn, 1203},     {ui->m_pImporAllBtn, 1204},
                 {ui->m_pExportDevice, 2090},  {ui->m_pImportDevice, 2091},  {ui->m_pExportReport, 2092},
                 {ui->m_pSort, 2133},          {ui->label, 1205},            {ui->AddGroup_Btn, 1627},
                 {ui->ModifyGroup_Btn, 1628},  {ui->DeleteGroup_Btn, 1629},  {ui->SortGroup_Btn, 2133}};
    // Set through the "text" property because the table mixes labels and buttons, which have no
    // common setText() in QWidget.
    for (const auto& t : texts)
        t.widget->setProperty("text", LoadStringFromID(t.text));

    // The edition steps in order; a later one overrides an earlier one.
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    // Each row whose flag is set is applied in turn. With the neutral and VUPOLM flags both set,
    // the neutral row shows four buttons and the VUPOLM row hides the same four again; if Tavol is
    // set too, export and import come back. With no flag set only the first row counts.
    const struct
    {
        bool when;
        QList<QWidget*> shown;
        QList<QWidget*> hidden;
    } steps[] = {
        {true, {}, {ui->m_pExportDevice, ui->m_pImportDevice, ui->m_pExportReport, ui->m_pSort}},
        {s->bool_support_company_VUPO, {ui->m_pExportDevice, ui->m_pImportDevice, ui->m_pExportReport}, {}},
        {s->bool_support_company_KQ, {ui->m_pExportDevice, ui->m_pImportDevice, ui->m_pSort, ui->SortGroup_Btn}, {}},
        {s->bool_support_company_QJ, {ui->SortGroup_Btn}, {ui->m_pExportReport}},
        {s->bool_support_company_neutral,
         {ui->m_pExportDevice, ui->m_pImportDevice, ui->SortGroup_Btn, ui->m_pSort},
         {}},
        {s->bool_support_company_VUPOLM,
         {},
         {ui->m_pExportDevice, ui->m_pImportDevice, ui->SortGroup_Btn, ui->m_pSort}},
        {s->bool_support_company_Tavol, {ui->m_pExportDevice, ui->m_pImportDevice}, {}},
    };
    for (const auto& step : steps) {
        if (!step.when)
            continue;
        for (QWidget* w : step.shown)
            w->setVisible(true);
        for (QWidget* w : step.hidden)
            w->setVisible(false);
    }
}

void Widget_Wizard_ImportGroup::AddComboboxItem()
{
    // Entry 0 stands for all devices, so the model's row n is entry n + 1 of the box;
    // currentIndexChangedResponse() relies on this shift.
    ui->Device_comboBox->addItem(LoadStringFromID(1206));
    for (TQDevice* device : Model_ServiceLocator::getDevices()->toDeviceList())
        ui->Device_comboBox->addItem(device->Name);
    // Qt makes the first entry added to an empty box current, so the index is normally 0 already.
    // During construction the box's signal is not connected yet, hence the direct call that fills
    // the list.
    if (ui->Device_comboBox->currentIndex() == 0)
        currentIndexChangedResponse(0);
    else
        ui->Device_comboBox->setCurrentIndex(0);
}

void Widget_Wizard_ImportGroup::Widget_Wizard_CreateIcon()
{
    const struct
    {
        QPushButton* button;
        const char* icon;
    } icons[] = {{ui->AddGroup_Btn, "add"},           {ui->ModifyGroup_Btn, "modify"},
                 {ui->DeleteGroup_Btn, "delete"},     {ui->Add_VirtualDev_Btn, "add"},
                 {ui->Add_dev_Btn, "add"},            {ui->m_pShowOnlineDev, "add-online-device"},
                 {ui->AllShowBtn, "statusbarhide"},   {ui->AllHideBtn, "doubel_up"}};
    for (const auto& i : icons) {
        i.button->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(i.icon))));
        i.button->setIconSize(QSize(18, 18));
    }
    // These seven buttons give up their own object names for a shared one, which a style sheet can
    // address as a single group. Looking one of them up by its form name no longer works; reach
    // them through ui.
    for (QPushButton* b : {ui->AddGroup_Btn, ui->ModifyGroup_Btn, ui->DeleteGroup_Btn, ui->Add_VirtualDev_Btn,
                           ui->Add_dev_Btn, ui->m_pImportBtn, ui->m_pImporAllBtn})
        b->setObjectName(QStringLiteral("pushbutton"));
}

// Without a rights object the answer is no, so the buttons stay disabled and the handlers that ask
// return early.
bool Widget_Wizard_ImportGroup::mayOperateDevices() const
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionDevOP();
}

bool Widget_Wizard_ImportGroup::mayOperateGroups() const
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionGroupOP();
}

void Widget_Wizard_ImportGroup::importDeviceMngRightCheck()
{
    const bool devices = mayOperateDevices();
    const bool groups = mayOperateGroups();
    // The device list file carries every password and adds devices: it
    // follows the device-operation right like Add.
    for (QPushButton* b : {ui->Add_VirtualDev_Btn, ui->Add_dev_Btn, ui->m_pShowOnlineDev, ui->m_pExportDevice,
                           ui->m_pImportDevice})
        b->setEnabled(devices);
    for (QPushButton* b : {ui->AddGroup_Btn, ui->ModifyGroup_Btn, ui->DeleteGroup_Btn, ui->m_pImportBtn,
                           ui->m_pImporAllBtn})
        b->setEnabled(groups);
}

// Another user may have other rights, so the buttons are set again on each change of user.
void Widget_Wizard_ImportGroup::curuserChangeRes()
{
    importDeviceMngRightCheck();
}

void Widget_Wizard_ImportGroup::currentIndexChangedResponse(int index)
{
    // A combo box reports -1 when it has no current entry; the items shown are kept then.
    if (index < 0)
        return;
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    m_pDeviceListItem->clear();
    if (index == 0) {
        m_pDeviceListItem->addItems(devices->toDeviceList());
        return;
    }
    // Entry 3 means row 2 of the model. The test keeps a box entry that has no row behind it from
    // reaching getDevice(); the list then stays empty.
    if (index - 1 < devices->rowCount())
        m_pDeviceListItem->addItem(devices->getDevice(index - 1));
}

// Brings the items in line with a change in the device model or a rename in the tree. Code -3
// removes the items of the given devices. Of the other codes, -1 and those below -3 are ignored,
// so -2, 0 and positive codes update or add items.
void Widget_Wizard_ImportGroup::refresh(QList<TQDevice*> devices, int code)
{
    if (code == -3) {
        m_pDeviceListItem->deleteItems(devices);
        return;
    }
    if (code < -3 || code == -1 || devices.isEmpty())
        return;
    // Taken before the loop, so it holds only the virtual items already listed, not those added at
    // the end.
    const QList<Widget_Device_Item*> virtuals = m_pDeviceListItem->virtualItems();
    QList<TQDevice*> unlisted;
    for (TQDevice* listed : devices) {
        if (Widget_Device_Item* item = m_pDeviceListItem->itemOf(listed->ID))
            item->updateItem();
        else
            unlisted.append(listed);
        // A virtual item is told of each changed device other than itself, so its icon can follow
        // that device's state.
        for (Widget_Device_Item* item : virtuals)
            if (item->getDevice() && item->deviceId() != listed->ID)
                item->updateVirtualDeviceIcon(listed);
    }
    // Devices without an item are gathered first and added in one call, after the lookups are
    // done.
    m_pDeviceListItem->addItems(unlisted);
}

void Widget_Wizard_ImportGroup::showall()
{
    m_pDeviceListItem->showAllDevice();
}

void Widget_Wizard_ImportGroup::hideall()
{
    m_pDeviceListItem->hideAllDevice();
}

void Widget_Wizard_ImportGroup::addDevice()
{
    if (!mayOperateDevices())
        return;
    auto* content = new Widget_Device_Add(nullptr, nullptr, Widget_Device_Add::SingleDevice);
    content->setDefaultFouce();
    QObject* result = nullptr;
    if (DeviceDialogs::run(content, LoadStringFromID(1201), &result) != ResultAccepted)
        return;
    // The dialog hands its result back as a plain QObject; if it is missing or not a device,
    // nothing is stored.
    auto* device = qobject_cast<TQDevice*>(result);
    if (!device)
        return;
    // The item comes with the model's announcement of the stored device, so
    // a device the model refuses never gets one.
    if (Model_ServiceLocator::getDevices()->addDevice(device, true) != 0) {
        // A result other than 0 means the model did not take the device, so it still belongs to
        // this method and is deleted here.
        delete device;
        return;
    }
    device->tellIfUnreachable();
}

void Widget_Wizard_ImportGroup::showOnlineDev()
{
    if (!mayOperateDevices())
        return;
    DeviceLanSearch& search = TQSeam<DeviceLanSearch>::one();
    QList<TQDevice*> found;
    if (search.choose(LoadStringFromID(1212), found)) {
        FoundDevicesAdd add;
        add.title = LoadStringFromID(1201);
        add.loginKind = search.loginKind();
        add.takeDialogDevice = true;
        add.anyFactory = true;
        add.run(found);
    }
    // Reached after a choice and after a cancel alike, and only once run() has returned, so the
    // search is stopped in both cases.
    search.stop();
}

void Widget_Wizard_ImportGroup::import()
{
    if (!mayOperateGroups())
        return;
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    // The target is the tree's current item, read once for the whole run. A channel cannot receive
    // anything, so it ends the import before any item is looked at.
    const QModelIndex target = m_selection->currentIndex();
    if (groups->objectTypeFromindex(target) == ChannelLevel) {
        Msg() << LoadStringFromID(1210);
        return;
    }
    // The model may change the items while it imports (a refresh): walk a
    // copy and skip items gone meanwhile.
    const QList<Widget_Device_Item*> items = m_pDeviceListItem->items();
    for (int i = 0; i < items.size(); ++i) {
        Widget_Device_Item* item = items[i];
        if (!m_pDeviceListItem->holds(item))
            continue;
        TQDevice* device = item->getDevice();
        // With nothing current in the tree the target is invalid. The loop goes on after the
        // message, so three listed items give three messages, whereas importAll() stops at the
        // first.
        if (!device || !target.isValid()) {
            Msg() << LoadStringFromID(1210);
            continue;
        }
        qCDebug(lcDevices) << "m_pDeviceListItem->m_DeviceItems[i]->m_bDevIsChecked " << (item->isDevChecked() ? "true" : "false");
        if (!item->isDevChecked())
            continue;
        // Channel objects are made only for an item that imports them.
        const QList<TQGroupChannel*> channels = item->getCurrentGroupChannel();
        // An item with no channels selected goes in as a whole device; otherwise only its selected
        // channels do, one by one. Either way the item must be checked.
        if (channels.isEmpty()) {
            // The two calls report in opposite senses: 1 from importDevice() brings up a message,
            // while from importChannel() it is 0.
            if (groups->importDevice(device, target) == 1)
                Msg() << LoadStringFromID(1208);
            continue;
        }
        for (TQGroupChannel* channel : channels) {
            if (groups->importChannel(channel, target) == 0)
                Msg() << LoadStringFromID(1207);
        }
    }
}

// Imports the listed devices whole, whatever their check marks or channel selection, and does not
// look at the result of each import.
void Widget_Wizard_ImportGroup::importAll()
{
    if (!mayOperateGroups())
        return;
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    const QModelIndex target = m_selection->currentIndex();
    if (groups->objectTypeFromindex(target) == ChannelLevel) {
        Msg() << LoadStringFromID(1210);
        return;
    }
    const QList<Widget_Device_Item*> items = m_pDeviceListItem->items();
    for (Widget_Device_Item* item : items) {
        // holds() must be asked before getDevice(), because the copied list may still point at an
        // item deleted meanwhile. If the third of five items has no device, the first two stay
        // imported, text 1210 is shown and the closing message is left out.
        TQDevice* device = m_pDeviceListItem->holds(item) ? item->getDevice() : nullptr;
        if (!device || !target.isValid()) {
            Msg() << LoadStringFromID(1210);
            return;
        }
        groups->importDevice(device, target);
    }
    Msg() << LoadStringFromID(1211);
}

void Widget_Wizard_ImportGroup::selectionChangedResponse(const QItemSelection&, const QItemSelection&)
{
    // Asks the selection model for the whole selection; the two arguments carry only what changed.
    const bool one = m_selection->selectedRows(0).size() == 1;
    ui->ModifyGroup_Btn->setEnabled(one && mayOperateGroups());
    ui->DeleteGroup_Btn->setEnabled(one && mayOperateGroups());
}

// Clicking a device in the tree, or one of its channels, selects the matching item in the device
// list. A click on any other kind of tree item does nothing.
void Widget_Wizard_ImportGroup::treeItemGroupDevMapToRealDev(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    const int level = groups->objectTypeFromindex(index);
    QModelIndex deviceIndex;
    if (level == GroupDeviceLevel)
        deviceIndex = index;
    else if (level == ChannelLevel)
        deviceIndex = index.parent();
    else
        return;
    // The model returns an untyped pointer. The cast holds only because the level test above lets
    // through nothing but the index of a group device, taking the parent when a channel was
    // clicked.
    auto* shown = static_cast<TQGroupDevice*>(groups->objectPointFromIndex(deviceIndex));
    if (shown && shown->getRealDevice())
        m_pDeviceListItem->itemSelectedFromDev(shown->getRealDevice(), -1);
}

// Runs addVirtualDevice() in its modify form. The flag is good for one call, which clears it.
void Widget_Wizard_ImportGroup::modifyVirtualDeviceRequest()
{
    m_modify = true;
    addVirtualDevice();
}

void Widget_Wizard_ImportGroup::addVirtualDevice()
{
    QString title;
    if (m_modify) {
        title = LoadStringFromID(1214);
        // Cleared before the editor opens, so that cancelling the edit cannot turn the next click
        // on the add button into a modify.
        m_modify = false;
    } else {
        if (!mayOperateDevices())
            return;
        // Adding needs at least one real device with channels. A list of one virtual device and
        // one real device with ChannelNum 0 ends in text 1213.
        bool suitable = false;
        for (TQDevice* d : Model_ServiceLocator::getDevices()->toDeviceList())
            suitable = suitable || (!d->IsVirtualDevice && d->ChannelNum != 0);
        if (!suitable) {
            Msg() << LoadStringFromID(1213);
            return;
        }
        title = LoadStringFromID(1200);
    }
    QList<TQDevice*> result;
    if (!TQSeam<VirtualDeviceEditor>::one().edit(title, result))
        return;
    // The devices in the result belong to this method and are deleted right after this call, so
    // the item list must not keep pointers to them.
    m_pDeviceListItem->UpdateVirtualDevices(result);
    for (TQDevice* d : result) {
        d->setParent(nullptr);
        delete d;
    }
}

void Widget_Wizard_ImportGroup::exportDevice()
{
    if (!mayOperateDevices())
        return;
    QList<TQDevice*> devices;
    for (Widget_Device_Item* item : m_pDeviceListItem->items())
        devices.append(item->getDevice());
    const QString path = exportPath();
    // The plan pairs the listed devices with the groups and settles what is written; it is kept
    // because the text on left-out entries is made from it after writing.
    const DeviceListExport plan = DeviceListFile::plan(devices, Model_ServiceLocator::getGroups()->toList());
    QString reason;
    if (!DeviceListFile::write(path, plan.entries, &reason)) {
        qWarning() << "device list not written:" << path << reason;
        TQSeam<DeviceListNotice>::one().tell(LoadStringFromID(2090), DeviceListReport::exportFailedText(path, reason));
        return;
    }
    Msg()->Popup(path, 3, 3000);
    // A file written without error may still lack some devices, and the operator is told when it
    // does.
    const QString leftOut = DeviceListReport::exportLeftOutText(path, plan);
    if (!leftOut.isEmpty())
        TQSeam<DeviceListNotice>::one().tell(LoadStringFromID(2090), leftOut);
}

// Returns the chosen path, or an empty one when the operator cancels, which importDevice() takes
// as nothing to do. A chooser that has been set replaces the dialog entirely.
QString Widget_Wizard_ImportGroup::chooseImportFile()
{
    if (m_chooseFile)
        return m_chooseFile();
    auto* dialog = new QFileDialog(nullptr, QString(), QString(), QString());
    // Qt's own dialog is needed here: a native one is not a widget that Dialog_Base could frame,
    // nor would it use the item delegate set below.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("*.xml"));
    dialog->setDirectory(QDir::homePath());
    dialog->setItemDelegate(new TqItemDelegate(dialog));
    Dialog_Base frame(dialog, QString());
    const int result = frame.exec();
    const QStringList files = dialog->selectedFiles();
    // The dialog can name a path even after a cancel, so the result is tested as well as the list.
    return result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
}

void Widget_Wizard_ImportGroup::importDevice()
{
    if (!mayOperateDevices())
        return;
    const QString path = chooseImportFile();
    if (path.isEmpty())
        return;
    DeviceListImport job(path);
    job.run();
    // The report is shown whatever the outcome, so a failed import is announced here too.
    TQSeam<DeviceListNotice>::one().tell(LoadStringFromID(2091), job.report());
}

// Asks the listed devices for two kinds of report and returns without waiting. The answers are
// gathered by the message hub, and the export follows from StopTimer() or OnTimeOut().
void Widget_Wizard_ImportGroup::ExportReport()
{
    qCDebug(lcDevices) << "ExportReport Response";
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionGetReport()) {
        Msg() << QStringLiteral("You have no permition!");
        return;
    }
    const QList<Widget_Device_Item*> items = m_pDeviceListItem->items();
    TQDeviceAdapter& adapter = TQSeam<TQDeviceAdapter>::one();
    for (Widget_Device_Item* item : items) {
        TQDevice* device = item->getDevice();
        if (!device)
            continue;
        adapter.SimpleCmd(device->devConnection(), StatusReportCmd, ReportCmdType, nullptr, 0);
        adapter.SimpleCmd(device->devConnection(), LastReportCmd, ReportCmdType, nullptr, 0);
    }
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->QueryDeviceCount(int(items.size()));
    // Starting a timer that is already running begins its period anew, so a second click puts off
    // the next tick.
    m_reportTimer->start(ReportPeriodMs);
}

// Exports only if both sets of reports are complete at this tick; otherwise it does nothing and
// waits for the next one.
void Widget_Wizard_ImportGroup::OnTimeOut()
{
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    if (hub && hub->statusReportsComplete() && hub->lastRecordReportsComplete())
        hub->ExportStatusReportToFile();
}

// Called when either set is complete. If the status reports finish first, the call returns and the
// timer runs on; when the last-record reports finish, the second call stops it and exports.
void Widget_Wizard_ImportGroup::StopTimer()
{
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    if (!hub || !hub->statusReportsComplete() || !hub->lastRecordReportsComplete())
        return;
    // Stopped before the export, so that no further tick exports the same reports again.
    m_reportTimer->stop();
    hub->ExportStatusReportToFile();
}

void Widget_Wizard_ImportGroup::SortClicked()
{
    m_pDeviceListItem->Sorting();
    // Only queues a repaint; the page is drawn once control is back in the event loop.
    update();
}

void Widget_Wizard_ImportGroup::GroupSortClicked()
{
    m_tree->SortGroup();
    update();
}
