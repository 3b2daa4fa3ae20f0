/*
 * Builds the log page, turns its filters into a query for the model, and moves rows between the
 * table and backup files. Position 0 of the user and place lists means "no filter"; other entries
 * are looked up by name each time they are needed, so the page keeps no pointers to users, groups
 * or devices. The place handlers refill the lists below them and end in applyLevel(), which
 * decides what stays enabled. The log right gates the controls through LogRightCheck(), at
 * construction and after a change of user.
 */
#include "Widget_Log.h"

#include <QSignalBlocker>
#include "ui_Widget_Log.h"

#include "LogBackupFile.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQLogging.h>
#include <QLineDelegate.h>
#include <TQCurUserRight.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLog.h>
#include <TQLogWriter.h>
#include <TQLogsModel.h>
#include <TQUser.h>
#include <TQUsersModel.h>
#include <TqItemDelegate.h>

#include <QAbstractItemView>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Runs a file dialog inside the application's frame, titled text 1028; the
// first chosen path, or nothing when the operator cancels.
QString chooseBackupFile(QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, const QString& filter)
{
    // Backups are the operator's files: the dialog opens in the home
    // folder, not in the program's.
    auto* files = new QFileDialog(nullptr, QString(), QDir::homePath());
    // As a plain widget the dialog can sit inside the frame. The native dialog must be off as
    // well: it could not be embedded and would offer no item views to the loop below.
    files->setWindowFlags(Qt::Widget);
    files->setOption(QFileDialog::DontUseNativeDialog, true);
    files->setFileMode(mode);
    files->setAcceptMode(accept);
    files->setNameFilter(filter);
    // Views do not take ownership of a delegate, so one on the stack can serve them all. It is
    // declared before the frame in order to outlive it.
    TqItemDelegate delegate;
    for (QAbstractItemView* view : files->findChildren<QAbstractItemView*>())
        view->setItemDelegate(&delegate);
    Dialog_Base frame(files, LoadStringFromID(1028), nullptr);
    frame.activateWindow();
    if (frame.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = files->selectedFiles();
    qCDebug(lcAlarms) << "log backup files chosen:" << chosen;
    // An empty selection gives an empty string, which the callers treat like a cancelled dialog.
    return chosen.value(0);
}

// No rights object counts as no right.
bool logRight()
{
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    return right && right->isPermissionLogOP();
}

} // namespace

Widget_Log::Widget_Log(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::Widget_Log)
{
    setHostWindow(parent);
    // The order matters: Init() needs the widgets made here, and it creates m_model, which must
    // exist before createConnect() makes searchLogs() reachable.
    ui->setupUi(this);
    Init();
    SetStyle();
    createConnect();
    InitText();
}

Widget_Log::~Widget_Log()
{
    delete ui;
}

void Widget_Log::Init()
{
    m_model = new TQLogsModel(this);

    // Main type values such as LogMainAlarm are used directly as positions in this list, so the
    // texts must stay in the order of those values.
    ui->m_pCbLogType->addItems({LoadStringFromID(1021), LoadStringFromID(1022), LoadStringFromID(1023)});
    ui->m_pCbLogType->setCurrentIndex(LogMainAlarm);
    ui->m_pCbMinorType->addItems(TQLog::getLogSubTypeList(LogMainAlarm));
    ui->m_pCbMinorType->setCurrentIndex(0);

    // Filled once: the operator logged in now and the users below it.
    ui->m_pCbUserName->addItem(LoadStringFromID(1024));
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        ui->m_pCbUserName->addItems(users->curuserDescendantName());

    // This class fills the group list only here. A group that can no longer be found by its name
    // makes searchArgs() return nothing.
    ui->m_pCbGroup->addItem(LoadStringFromID(1025));
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        for (const TQGroup* group : groups->toList())
            ui->m_pCbGroup->addItem(group->Name);
    ui->m_pCbGroupDevice->addItem(LoadStringFromID(1026));
    ui->m_pCbGroupDevice->setEnabled(false);
    ui->m_pCbGroupChannel->addItem(LoadStringFromID(1027));
    ui->m_pCbGroupChannel->setEnabled(false);

    ui->m_tableView->setModel(m_model);

    const QDate today = QDate::currentDate();
    for (TqDateTimeEdit* edit : {ui->m_pDateStart, ui->m_pDateEnd}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        edit->setCalendarPopup(true);
    }
    // The default span is the whole of today, from 00:00:00 to 23:59:59.
    ui->m_pDateStart->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    ui->m_pDateEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));

    ui->m_pBtnBackup->setEnabled(false);
    LogRightCheck();
}

void Widget_Log::SetStyle()
{
    // Both buttons share one object name from here on; reach them through ui, as findChild() no
    // longer finds them by their names in the form.
    ui->m_pBtnSerch->setObjectName(QStringLiteral("pushbutton"));
    ui->m_pBtnBackup->setObjectName(QStringLiteral("pushbutton"));
    setAutoFillBackground(true);

    QTableView* table = ui->m_tableView;
    table->verticalHeader()->setDefaultSectionSize(28);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The view does not own its delegate; the table as parent deletes it.
    table->setItemDelegate(new QLineDelegate(table));
    table->setShowGrid(false);
    // Six widths for the model's seven columns: the last one, the channel name, takes the
    // remaining space.
    const int widths[] = {50, 180, 200, 135, 135, 135};
    for (int column = 0; column < int(std::size(widths)); ++column)
        table->setColumnWidth(column, widths[column]);
    table->horizontalHeader()->setStretchLastSection(true);
}

void Widget_Log::createConnect()
{
    // activated() is emitted for the operator's choice only, not for setCurrentIndex() or clear().
    // The handlers can therefore reset other lists without setting each other off, and code that
    // changes a list must call its handler itself.
    connect(ui->m_pCbLogType, qOverload<int>(&QComboBox::activated), this,
            &Widget_Log::logTypeCurrentIndexChangedRes);
    connect(ui->m_pCbMinorType, qOverload<int>(&QComboBox::activated), this,
            &Widget_Log::logSubTypeCurrentIndexChangedRes);
    connect(ui->m_pCbGroup, qOverload<int>(&QComboBox::activated), this,
            &Widget_Log::groupCurrentIndexChangedRes);
    connect(ui->m_pCbGroupDevice, qOverload<int>(&QComboBox::activated), this,
            &Widget_Log::groupDeviceCurrentIndexChangedRes);
    connect(ui->m_pBtnSerch, &QPushButton::clicked, this, &Widget_Log::searchBtnOnClicked);
    connect(ui->m_pBtnBackup, &QPushButton::clicked, this, &Widget_Log::backupBtnOnClicked);
    connect(ui->m_pBtnImport, &QPushButton::clicked, this, &Widget_Log::importBtnOnClicked);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_Log::curuserChangeRes);
    // Emitted on the writer's thread once the search row is stored: queued.
    connect(TQLogWriter::instance(), &TQLogWriter::wrLogComplete, this, &Widget_Log::searchLogs);
}

void Widget_Log::InitText()
{
    const std::pair<QWidget*, int> texts[] = {
        {ui->label_8, 1010}, {ui->label, 1011},   {ui->label_2, 1012},    {ui->label_3, 1013},
        {ui->label_4, 1014}, {ui->label_5, 1015}, {ui->label_6, 1016},    {ui->label_7, 1017},
        {ui->m_pBtnSerch, 1018}, {ui->m_pBtnBackup, 1019}, {ui->m_pBtnImport, 1020},
    };
    for (const auto& [widget, number] : texts) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(LoadStringFromID(number));
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setText(LoadStringFromID(number));
    }
}

// Backup goes off even with the right, because it depends on rows: searchLogs() turns it on once
// some are found. Device and channel stay off until applyLevel() enables them.
void Widget_Log::LogRightCheck()
{
    const bool allowed = logRight();
    ui->m_pBtnBackup->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->m_pBtnSerch, ui->m_pCbLogType, ui->m_pCbMinorType, ui->m_pCbUserName, ui->m_pDateStart,
             ui->m_pDateEnd, ui->m_pCbGroup, ui->m_pBtnImport})
        w->setEnabled(allowed);
    ui->m_pCbGroupDevice->setEnabled(false);
    ui->m_pCbGroupChannel->setEnabled(false);
}

void Widget_Log::curuserChangeRes()
{
    // What the previous operator found, filtered and chose is not the next
    // one's to read, even with the log right (another user's rows, devices
    // and user names): the page starts as it was first shown, for the new
    // user.
    m_model->resetLogModel({});
    ui->m_pCbUserName->clear();
    ui->m_pCbUserName->addItem(LoadStringFromID(1024));
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        ui->m_pCbUserName->addItems(users->curuserDescendantName());
    {
        QSignalBlocker block(ui->m_pCbLogType);
        ui->m_pCbLogType->setCurrentIndex(LogMainAlarm);
    }
    // Called by hand, since setting the index does not emit activated(). It refills the sub types
    // and puts the place filters back to position 0.
    logTypeCurrentIndexChangedRes(LogMainAlarm);
    // Must come after the type handler, which enables the group list without looking at the right.
    LogRightCheck();
}

void Widget_Log::logTypeCurrentIndexChangedRes(int index)
{
    ui->m_pCbMinorType->clear();
    ui->m_pCbGroup->setCurrentIndex(0);
    // The group list is set directly here, as selecting sub type 0 below does not run
    // applyLevel().
    ui->m_pCbGroup->setEnabled(index != LogMainSystem);
    for (QComboBox* combo : {ui->m_pCbGroupDevice, ui->m_pCbGroupChannel}) {
        combo->setCurrentIndex(0);
        combo->setEnabled(false);
    }
    ui->m_pCbMinorType->addItems(TQLog::getLogSubTypeList(index));
    ui->m_pCbMinorType->setCurrentIndex(0);
}

void Widget_Log::logSubTypeCurrentIndexChangedRes(int)
{
    applyLevel();
}

// Rebuilds the device list for the chosen group and empties the channel list, whose entries
// belonged to a device of the former choice.
void Widget_Log::groupCurrentIndexChangedRes(int)
{
    ui->m_pCbGroupDevice->clear();
    ui->m_pCbGroupDevice->addItem(LoadStringFromID(1026));
    const QString text = ui->m_pCbGroup->currentText();
    if (text != LoadStringFromID(1025)) {
        TQGroup* group = groupNamed(text);
        if (!group)
            return;
        for (const TQGroupDevice* device : *group->toList())
            ui->m_pCbGroupDevice->addItem(device->Name);
    }
    ui->m_pCbGroupChannel->clear();
    ui->m_pCbGroupChannel->addItem(LoadStringFromID(1027));
    // Comes last, because it works on the refilled lists: those the sub type does not use go back
    // to position 0 and are disabled.
    applyLevel();
}

void Widget_Log::groupDeviceCurrentIndexChangedRes(int)
{
    ui->m_pCbGroupChannel->clear();
    ui->m_pCbGroupChannel->addItem(LoadStringFromID(1027));
    const QString text = ui->m_pCbGroupDevice->currentText();
    if (text != LoadStringFromID(1026)) {
        // Looked up within the chosen group, so a device name used in two groups gives the right
        // one. A missing group passes through as null and ends in the return below.
        TQGroupDevice* device = deviceNamed(groupNamed(ui->m_pCbGroup->currentText()), text);
        if (!device)
            return;
        for (const TQGroupChannel* channel : *device->getChannels())
            ui->m_pCbGroupChannel->addItem(channel->Name);
    }
    applyLevel();
}

// The level is a bit mask: bit 0 for the group, bit 1 for the device, bit 2 for the channel. A
// level of 3 (binary 011) enables group and device and puts the channel back to "no filter", so
// that a disabled list cannot narrow the search.
void Widget_Log::applyLevel()
{
    const int level = TQLog::getSubTypeLevel(ui->m_pCbLogType->currentIndex(), ui->m_pCbMinorType->currentIndex());
    QComboBox* const combos[] = {ui->m_pCbGroup, ui->m_pCbGroupDevice, ui->m_pCbGroupChannel};
    for (int bit = 0; bit < 3; ++bit) {
        QComboBox* combo = combos[bit];
        const bool applies = level & (1 << bit);
        if (!applies)
            combo->setCurrentIndex(0);
        combo->setEnabled(applies);
    }
}

// With duplicate names the first group in the model's order wins.
TQGroup* Widget_Log::groupNamed(const QString& name)
{
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        for (TQGroup* group : groups->toList())
            if (group->Name == name)
                return group;
    return nullptr;
}

// Accepts a null group and then finds nothing, so the result of groupNamed() can be passed in
// unchecked.
TQGroupDevice* Widget_Log::deviceNamed(TQGroup* group, const QString& name)
{
    if (group)
        for (TQGroupDevice* device : *group->toList())
            if (device->Name == name)
                return device;
    return nullptr;
}

void Widget_Log::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The button's state carries the log right, so the key cannot start a search that the button
    // would refuse.
    if (enter && ui->m_pBtnSerch->isEnabled())
        searchBtnOnClicked();
    // Left unaccepted: the parent sees every key too.
    event->ignore();
}

void Widget_Log::searchBtnOnClicked()
{
    // No filter is read here. searchLogs() reads them when the row is stored, so a change made in
    // between still counts.
    TQLog::LogSearchOperation();
}

std::optional<Widget_Log::SearchArgs> Widget_Log::searchArgs() const
{
    SearchArgs args;
    if (ui->m_pCbUserName->currentIndex() > 0) {
        // The list was filled for whoever was logged in when the page was
        // built; only the present operator's own scope may be searched.
        const QString name = ui->m_pCbUserName->currentText();
        TQUsersModel* users = Model_ServiceLocator::getUsers();
        if (!users || !users->curuserDescendantName().contains(name))
            return std::nullopt;
        // The scope check above works on names only; the query needs the ID, which comes from the
        // full user list.
        const TQUser* user = nullptr;
        for (const TQUser* u : users->tolist())
            if (u->Name == name) {
                user = u;
                break;
            }
        if (!user)
            return std::nullopt;
        args.userId = user->ID;
    }

    TQGroup* group = nullptr;
    // At position 0 the ID stays TQLogNoId, and the search is not limited to a group.
    if (ui->m_pCbGroup->currentIndex() > 0) {
        group = groupNamed(ui->m_pCbGroup->currentText());
        if (!group)
            return std::nullopt;
        args.groupId = group->ID;
    }
    TQGroupDevice* device = nullptr;
    if (ui->m_pCbGroupDevice->currentIndex() > 0) {
        // A device chosen without a group fails here, because a null group finds nothing.
        device = deviceNamed(group, ui->m_pCbGroupDevice->currentText());
        if (!device)
            return std::nullopt;
        args.groupDeviceId = device->ID;
    }
    // Channels are searched only in the device found above; the same name under another device
    // does not count.
    if (ui->m_pCbGroupChannel->currentIndex() > 0) {
        if (!device)
            return std::nullopt;
        const TQGroupChannel* found = nullptr;
        for (const TQGroupChannel* channel : *device->getChannels())
            if (channel->Name == ui->m_pCbGroupChannel->currentText()) {
                found = channel;
                break;
            }
        if (!found)
            return std::nullopt;
        args.groupChannelId = found->ID;
    }

    // This position has a meaning only together with mainType, whose sub type list it was chosen
    // from.
    args.subTypeIndex = ui->m_pCbMinorType->currentIndex();
    args.start = ui->m_pDateStart->dateTime();
    args.end = ui->m_pDateEnd->dateTime();
    args.mainType = ui->m_pCbLogType->currentIndex();
    return args;
}

void Widget_Log::searchLogs()
{
    // Cleared before the filters are checked, so a filter that cannot be resolved leaves an empty
    // table and not the rows of the last search.
    m_model->resetLogModel({});
    const std::optional<SearchArgs> args = searchArgs();
    if (!args)
        return;
    m_model->getLogs(args->userId, args->groupId, args->groupDeviceId, args->groupChannelId, args->subTypeIndex,
                     args->start, args->end, args->mainType);
    // Only the first page is loaded at this point, which is enough to tell whether there is
    // anything to back up.
    ui->m_pBtnBackup->setEnabled(m_model->rowCount() > 0);
}

void Widget_Log::backupBtnOnClicked()
{
    const QString chosen = chooseBackupFile(QFileDialog::AnyFile, QFileDialog::AcceptSave, QStringLiteral(".xml"));
    if (chosen.isEmpty())
        return;
    // The backup is logged as an operation only after the file has been written.
    if (backupTo(LogBackupFile::pathForChoice(chosen)))
        TQLog::LogBackupOperation();
}

bool Widget_Log::backupTo(const QString& path)
{
    // The model loads rows as the view asks for them; without this the file would hold only the
    // pages fetched so far.
    m_model->fetchAll();
    if (LogBackupFile::save(path, LogBackupFile::write(m_model->rows()))) {
        Msg() << LoadStringFromID(4312).arg(QDir::toNativeSeparators(path));
        return true;
    }
    Msg() << LoadStringFromID(1029);
    return false;
}

void Widget_Log::importBtnOnClicked()
{
    const QString chosen =
        chooseBackupFile(QFileDialog::ExistingFile, QFileDialog::AcceptOpen, QStringLiteral("*.xml"));
    if (!chosen.isEmpty())
        viewBackup(chosen);
}

bool Widget_Log::viewBackup(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Parsed in full before the table is touched, so a malformed file changes nothing. Well-formed
    // XML with a root other than "Logs" gives an empty set of rows: the table is then cleared and
    // the result is true.
    std::optional<TQLogRows> rows = LogBackupFile::read(file.readAll());
    file.close();
    if (!rows)
        return false;
    m_model->resetLogModel(std::move(*rows));
    return true;
}
