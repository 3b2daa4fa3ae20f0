/*
 * Shows the devices model in a table and lets the user add, modify, delete and remotely configure
 * devices. The selection and the current user's rights decide which buttons are enabled, and the
 * slots check the rights again before acting. Dialogs run modally and hand back device objects
 * that are either given to the model or freed here. Because a modal loop lets other events
 * through, state read before a dialog is checked or read again afterwards. A followed device's
 * login result switches the Remote button.
 */
#include "Widget_DeviceManagement.h"

#include "DeviceDialogs.h"
#include "DeviceLanSearch.h"
#include "DeviceListButtons.h"
#include "FoundDevicesAdd.h"
#include "Widget_Device_Add.h"
#include "ui_Widget_DeviceManagement.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <QLineDelegate.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQSeam.h>
#include <TQUsersModel.h>

#include <QHeaderView>

// The order of the steps matters. Init() sets m_selection, which CreateConnection() connects to,
// and it fills the search field before textChanged is connected, so that no search starts.
// SetStyle() comes after the rights check because it disables Modify and Delete, which that check
// may have enabled with nothing selected.
Widget_DeviceManagement::Widget_DeviceManagement(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_DeviceManagement)
{
    setHostWindow(parent);
    ui->setupUi(this);
    Init();
    CreateConnection();
    DeviceManagementRightCheck();
    SetStyle();
    ui->m_pEdtSearch->hide();
    InitText();
}

Widget_DeviceManagement::~Widget_DeviceManagement()
{
    delete ui;
}

void Widget_DeviceManagement::Init()
{
    ui->m_pEdtSearch->setText(LoadStringFromID(940));
    TqTableView* table = ui->m_pDeviceTable;
    table->setModel(Model_ServiceLocator::getDevices());
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    // The view does not take ownership of a delegate; the table as parent is what frees it.
    table->setItemDelegate(new QLineDelegate(table));
    table->verticalHeader()->setDefaultSectionSize(28);
    table->verticalHeader()->hide();
    table->setIconSize(QSize(25, 25));
    const int widths[] = {70, 220, 130, 90, 50};
    for (int c = 0; c < 5; ++c)
        table->setColumnWidth(c, widths[c]);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(false);
    // The model keeps its own order; the view only shows the sort arrow.
    table->setSortingEnabled(true);
    // Setting a model gives the view a new selection model, so the pointer is fetched after
    // setModel(). Were the model set again later, this pointer and its connections would still
    // refer to the old one.
    m_selection = table->selectionModel();
}

void Widget_DeviceManagement::CreateConnection()
{
    connect(ui->m_pBtnAdd, &QPushButton::clicked, this, &Widget_DeviceManagement::addDevice);
    connect(ui->m_pBtnModify, &QPushButton::clicked, this, &Widget_DeviceManagement::modifyDevice);
    connect(ui->m_pBtnDelete, &QPushButton::clicked, this, &Widget_DeviceManagement::deleteDevice);
    connect(ui->m_pBtnRemote, &QPushButton::clicked, this, &Widget_DeviceManagement::remoteConfiguration);
    connect(ui->m_pBtnOnlineDevice, &QPushButton::clicked, this, &Widget_DeviceManagement::showOnlineDevice);
    connect(ui->m_pEdtSearch, &QLineEdit::textChanged, this, &Widget_DeviceManagement::searchDevice);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this,
            &Widget_DeviceManagement::selectionChangedResponse);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_DeviceManagement::curuserChangeRes);
    // A double click reaches modifyDevice() even while the Modify button is disabled, so that slot
    // has to check the right itself.
    connect(ui->m_pDeviceTable, &QAbstractItemView::doubleClicked, this, &Widget_DeviceManagement::modifyDevice);
}

void Widget_DeviceManagement::SetStyle()
{
    const struct
    {
        QPushButton* button;
        const char* icon;
    } buttons[] = {{ui->m_pBtnAdd, "add"},
                   {ui->m_pBtnOnlineDevice, "add-online-device"},
                   {ui->m_pBtnModify, "modify"},
                   {ui->m_pBtnDelete, "delete"},
                   {ui->m_pBtnRemote, "remote-config"}};
    for (const auto& b : buttons) {
        b.button->setObjectName(QStringLiteral("pushbutton"));
        b.button->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(b.icon))));
        b.button->setIconSize(QSize(18, 18));
    }
    ui->m_pEdtSearch->setObjectName(QStringLiteral("lineedit"));
    // Nothing is selected yet, and these three need a device. selectionChangedResponse() sets them
    // again on the first selection.
    ui->m_pBtnModify->setEnabled(false);
    ui->m_pBtnDelete->setEnabled(false);
    ui->m_pBtnRemote->setEnabled(false);
    ui->horizontalLayout->setSpacing(15);
    // Without the dialogs of the subsystems that provide them, the buttons
    // that would open nothing are not shown.
    ui->m_pBtnRemote->setVisible(DeviceDialogs::remoteConfigOffered());
    ui->m_pBtnOnlineDevice->setVisible(TQSeam<DeviceLanSearch>::one().offered());
}

void Widget_DeviceManagement::InitText()
{
    ui->m_pBtnAdd->setText(LoadStringFromID(937));
    ui->m_pBtnOnlineDevice->setText(LoadStringFromID(938));
    ui->m_pBtnModify->setText(LoadStringFromID(1628));
    ui->m_pBtnDelete->setText(LoadStringFromID(1629));
    ui->m_pBtnRemote->setText(LoadStringFromID(939));
}

// Without a rights object the answer is no, so the actions stay closed rather than open.
bool Widget_DeviceManagement::mayOperate() const
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionDevOP();
}

// Accepts a null device and answers false, which selectionChangedResponse() uses when there is not
// exactly one selected row.
bool Widget_DeviceManagement::mayConfigure(TQDevice* device) const
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return device && rights && rights->isPermissionDevConfig(device);
}

// Goes by the current index, not by the set of selected rows. The result is null when there is no
// current index, and callers must test for it.
TQDevice* Widget_DeviceManagement::currentDevice() const
{
    const QModelIndex current = m_selection->currentIndex();
    if (!current.isValid())
        return nullptr;
    return Model_ServiceLocator::getDevices()->devFromIndex(current);
}

// Sets four buttons by the operating right alone, without regard to the selection. Callers must
// therefore disable Modify and Delete afterwards when nothing is selected; Remote is not touched.
void Widget_DeviceManagement::DeviceManagementRightCheck()
{
    const bool operate = mayOperate();
    for (QPushButton* b : {ui->m_pBtnAdd, ui->m_pBtnOnlineDevice, ui->m_pBtnModify, ui->m_pBtnDelete})
        b->setEnabled(operate);
}

void Widget_DeviceManagement::selectionChangedResponse(const QItemSelection&, const QItemSelection&)
{
    const int rows = m_selection->selectedRows().size();
    // A device is looked up for a single row only. With three rows selected, device is null, so
    // the configure right and the online state are both passed as false along with the count of 3.
    TQDevice* device = rows == 1 ? currentDevice() : nullptr;
    const DeviceListButtons b =
        DeviceListButtons::forSelection(rows, device != nullptr, mayOperate(), mayConfigure(device),
                                        device && device->devStatus() == TQDevice::DEV_ONLINE);
    ui->m_pBtnModify->setEnabled(b.modify);
    ui->m_pBtnDelete->setEnabled(b.remove);
    ui->m_pBtnRemote->setEnabled(b.remote);
}

// The same device can come here again after each edit. The unique connection keeps
// deviceLoginStatus() from running several times for one login; it works with member function
// slots, not with lambdas.
void Widget_DeviceManagement::followLogin(TQDevice* device)
{
    connect(device, &TQDevice::loginSuccessful, this, &Widget_DeviceManagement::deviceLoginStatus,
            Qt::UniqueConnection);
}

void Widget_DeviceManagement::addDevice()
{
    if (!mayOperate())
        return;
    auto* content = new Widget_Device_Add(nullptr, nullptr, Widget_Device_Add::SingleDevice);
    content->setDefaultFouce();
    QObject* result = nullptr;
    // Anything but acceptance ends here with nothing added. An accepted dialog may still return no
    // device, hence the test after the cast.
    if (DeviceDialogs::run(content, LoadStringFromID(937), &result) != ResultAccepted)
        return;
    auto* device = qobject_cast<TQDevice*>(result);
    if (!device)
        return;
    // Remote stays off until the new device reports a successful login through followLogin().
    ui->m_pBtnRemote->setEnabled(false);
    if (Model_ServiceLocator::getDevices()->addDevice(device, true) != 0) {
        // Refused (a duplicate the dialog could not see, or the table
        // refused the row): the object is still ours.
        delete device;
        return;
    }
    // Reached only when addDevice() returned 0. From here on the object is not deleted by this
    // method.
    device->tellIfUnreachable();
    if (mayConfigure(device))
        followLogin(device);
}

void Widget_DeviceManagement::showOnlineDevice()
{
    if (!mayOperate())
        return;
    DeviceLanSearch& search = TQSeam<DeviceLanSearch>::one();
    QList<TQDevice*> found;
    // A confirmed choice without devices counts as none, so the add step never gets an empty list.
    const bool chosen = search.choose(LoadStringFromID(944), found) && !found.isEmpty();
    if (chosen) {
        FoundDevicesAdd add;
        add.title = LoadStringFromID(937);
        add.run(found);
    }
    // Runs whether or not something was chosen, so the search does not go on after the dialog has
    // closed.
    search.stop();
}

void Widget_DeviceManagement::modifyDevice()
{
    if (!mayOperate()) {
        Msg() << LoadStringFromID(941);
        return;
    }
    TQDevice* device = currentDevice();
    if (!device)
        return;
    // Taken before the dialog because the status can change while its modal loop runs; the test
    // further down needs the state from before the edit.
    const TQDevice::STATUS before = device->devStatus();
    auto* content = new Widget_Device_Add(device, nullptr, Widget_Device_Add::SingleDevice);
    content->setDefaultFouce();
    QObject* result = nullptr;
    if (DeviceDialogs::run(content, LoadStringFromID(942), &result) != ResultAccepted)
        return;
    auto* copy = qobject_cast<TQDevice*>(result);
    if (!copy)
        return;
    // The dialog ran a modal loop: the device may have been deleted meanwhile.
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    // Compares pointers without touching the object, so it is sound even if the device is already
    // gone. The result copy belongs to this method and has to be freed on this way out too.
    if (!devices->toDeviceList().contains(device)) {
        delete copy;
        return;
    }
    if (mayConfigure(device)) {
        ui->m_pBtnRemote->setEnabled(true);
        // A device that logs in again tells when Remote may work.
        if (before != TQDevice::DEV_ONLINE || copy->User != device->User || copy->Password != device->Password) {
            // Changing just the name of an online device leaves Remote enabled. A new user or
            // password, or a device that was not online before, turns it off until loginSuccessful
            // arrives. The connection is made before modifyDevice(), so a login that call sets off
            // is not missed.
            ui->m_pBtnRemote->setEnabled(false);
            followLogin(device);
        }
    } else {
        ui->m_pBtnRemote->setEnabled(false);
    }
    // The model gets the edited values while the original object stays the one in the list; the
    // copy is freed right after.
    devices->modifyDevice(*copy);
    delete copy;
}

void Widget_DeviceManagement::deleteDevice()
{
    if (!mayOperate())
        return;
    if (!DeviceDialogs::confirm(LoadStringFromID(943), LoadStringFromID(944)))
        return;
    // The question took a modal loop: take the selection as it is now.
    const QModelIndexList rows = m_selection->selectedRows(0);
    // The selection may have been emptied while the question was open, and then there is nothing
    // to delete. Otherwise the list holds one index of column 0 for each fully selected row.
    if (rows.isEmpty())
        return;
    Model_ServiceLocator::getDevices()->deleteDevices(rows);
}

void Widget_DeviceManagement::remoteConfiguration()
{
    TQDevice* device = currentDevice();
    if (!device || !mayConfigure(device))
        return;
    // The status is read again at the click, as the device may have gone offline since the button
    // was enabled.
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        Msg() << LoadStringFromID(945);
        return;
    }
    DeviceDialogs::runRemoteConfig(device);
}

void Widget_DeviceManagement::deviceLoginStatus(bool ok)
{
    ui->m_pBtnRemote->setEnabled(ok);
}

void Widget_DeviceManagement::curuserChangeRes()
{
    // Clearing drops the current index as well as the selection, so currentDevice() returns null
    // for the new user until a row is picked. The rights check then enables buttons by the new
    // user's right, and Delete and Modify are turned off after it because no row is selected.
    m_selection->clear();
    DeviceManagementRightCheck();
    ui->m_pBtnDelete->setEnabled(false);
    ui->m_pBtnModify->setEnabled(false);
}

void Widget_DeviceManagement::searchDevice(const QString& text)
{
    // Putting string 940 into the emptied field emits textChanged again, so this slot runs nested
    // with that text before the outer call goes on.
    if (text.isEmpty())
        ui->m_pEdtSearch->setText(LoadStringFromID(940));
    // Reads the field instead of the parameter, which is still empty after the replacement above.
    Model_ServiceLocator::getDevices()->searchDevForName(ui->m_pEdtSearch->text());
}
