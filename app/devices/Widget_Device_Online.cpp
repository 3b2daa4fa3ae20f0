/*
 * Runs a network search and lets the operator pick from what it finds. refresh() empties the page
 * and starts the search; usable answers reach customEvent(), which stores each one twice, as a
 * detail entry here and as a row in the online devices model. An event without data ends the
 * search, attaches the model to the table and enables the buttons. Row n of the model and entry n
 * of the detail list describe the same device, so both are cleared and filled together. Clicks
 * read the entry for the detail fields, while select() takes its devices from the model.
 */
#include "Widget_Device_Online.h"

#include "DeviceWork.h"
#include "widget_device_modify.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQLogging.h>
#include <QDevDataEvent.h>
#include <QLineDelegate.h>
#include <QTQAdapterEvents.h>
#include <QTQAdapterRecords.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDevicesModel.h>
#include <TQOnlineDevicesModel.h>
#include <TQSeam.h>
#include <TqComboBox.h>
#include <TqTableView.h>

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Detail rows from the top: label object name, field object name.
struct DetailRow
{
    const char* label;
    // Null marks the row that gets the login type box instead of a line edit.
    const char* field;
};
// InitText() pairs its text numbers with these rows by position, so a row added, moved or removed
// here needs the same change there.
const DetailRow kRows[] = {
    {"label_2", "m_pEdtIP"},       {"m_pLabID", "m_pEditID"},   {"m_pLabLoginType", nullptr},
    {"label_3", "m_pPort"},        {"label_6", "m_pNetMask"},   {"label_8", "m_pMac"},
    {"label_7", "m_pIEPort"},      {"label_devName", "m_pDevName"}, {"label_12", "m_pChannelNum"},
    {"label_11", "m_pVersion"},    {"label_9", "m_pEdtPort_2"},
};

const char kSecondFamilyType[] = "JZ-DVR";

const TQAppSettings& settings()
{
    return *Model_ServiceLocator::getSettings();
}

} // namespace

Widget_Device_Online::Widget_Device_Online(int kind, QWidget* parent)
    : Widget_DialogBase(parent),
      m_kind(kind),
      m_adapter(&TQSeam<TQDeviceAdapter>::one()),
      m_model(Model_ServiceLocator::getOnlineDevsModel())
{
    // The order matters: Init() already calls refresh(), which clears the fields and disables the
    // buttons, so the widgets must exist by then. InitText() can follow SetStyle() because field()
    // still finds a renamed edit.
    CreateWidget();
    Init();
    SetStyle();
    InitText();
    m_loginKind = 0;
}

Widget_Device_Online::~Widget_Device_Online()
{
    // Detaches the page from a search that may still run: nothing is posted
    // to it once the adapter returns.
    StopSearchOnlineDevice();
    clearDevInfoList();
}

void Widget_Device_Online::CreateWidget()
{
    setFixedSize(770, 486);
    m_table = new TqTableView(this);
    m_table->setObjectName(QStringLiteral("OnlineTableView"));
    m_table->setGeometry(13, 7, 450, 427);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->setDefaultSectionSize(100);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("label_5"));
    heading->setGeometry(470, 10, 131, 16);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("layoutWidget"));
    column->setGeometry(471, 30, 281, 401);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const DetailRow& r : kRows) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(column);
        label->setObjectName(QLatin1String(r.label));
        label->setFixedHeight(25);
        line->addWidget(label);
        QWidget* field;
        if (r.field) {
            auto* edit = new QLineEdit(column);
            edit->setObjectName(QLatin1String(r.field));
            m_fields.append(edit);
            field = edit;
        } else {
            m_pComType = new TqComboBox(column);
            m_pComType->setObjectName(QStringLiteral("m_pComType"));
            field = m_pComType;
        }
        field->setFixedSize(150, 25);
        line->addWidget(field);
        rows->addLayout(line);
        // These three labels are kept as pointers because they are changed or handed out later;
        // the others are looked up by object name.
        if (qstrcmp(r.label, "label_devName") == 0)
            m_labelDevName = label;
        else if (qstrcmp(r.label, "m_pLabID") == 0)
            m_pLabID = label;
        else if (qstrcmp(r.label, "m_pLabLoginType") == 0)
            m_pLabLoginType = label;
    }

    m_pBtnRefresh = new QPushButton(this);
    m_pBtnRefresh->setGeometry(15, 450, 501, 25);
    m_pBtnSelect = new QPushButton(this);
    m_pBtnSelect->setGeometry(520, 450, 141, 25);
    m_pBtnExit = new QPushButton(this);
    m_pBtnExit->setGeometry(667, 450, 91, 25);
}

void Widget_Device_Online::Init()
{
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &Widget_Device_Online::refresh);
    connect(m_pBtnExit, &QPushButton::clicked, this, &Widget_Device_Online::exitOnLineDevice);
    connect(m_pBtnSelect, &QPushButton::clicked, this, &Widget_Device_Online::select);
    connect(m_table, &QAbstractItemView::clicked, this, &Widget_Device_Online::selectionChangedResponse);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &Widget_Device_Online::ModifyDeviceInfo);
    refresh();
}

void Widget_Device_Online::SetStyle()
{
    m_pBtnRefresh->setObjectName(QStringLiteral("pushbutton"));
    m_pBtnSelect->setObjectName(QStringLiteral("pushbutton"));
    m_pBtnExit->setObjectName(QStringLiteral("pushbutton"));
    for (QLineEdit* edit : std::as_const(m_fields)) {
        edit->setEnabled(false);
        // The generic names go on after every field was found by its own.
        edit->setProperty("formName", edit->objectName());
        // m_pEditID keeps its own object name; the other edits share one, and only their formName
        // property tells them apart.
        if (edit->objectName() != QLatin1String("m_pEditID"))
            edit->setObjectName(QStringLiteral("lineedit"));
    }
}

void Widget_Device_Online::InitText()
{
    const TQAppSettings& s = settings();
    findChild<QLabel*>(QStringLiteral("label_5"))->setText(LoadStringFromID(992));
    // One entry for each row of kRows, in the same order; -1 leaves the label empty. Index 7 is
    // label_devName, whose caption changes in edition Qelu together with the value
    // selectionChangedResponse() shows there. Of the two -1 rows, m_pLabID gets its fixed text
    // below and label_9 is hidden.
    const int labelTexts[] = {997, -1, 2169, 998, 999, 1000, 1001, s.bool_support_company_Qelu ? 1005 : 1002,
                              1003, 1004, -1};
    for (size_t i = 0; i < std::size(kRows); ++i) {
        auto* label = findChild<QLabel*>(QLatin1String(kRows[i].label));
        label->setText(labelTexts[i] >= 0 ? LoadStringFromID(labelTexts[i]) : QString());
    }
    m_pLabID->setText(QStringLiteral("P2P ID"));
    m_pBtnRefresh->setText(LoadStringFromID(993));
    m_pBtnSelect->setText(LoadStringFromID(995));
    m_pBtnExit->setText(LoadStringFromID(994));
    m_pComType->clear();
    m_pComType->addItem(QStringLiteral("P2P ID"));
    m_pComType->addItem(QStringLiteral("IP"));
    // The index is the login kind that select() reports: 0 for "P2P ID", 1 for "IP".
    m_pComType->setCurrentIndex(s.bool_support_company_FOSKEL || s.bool_support_company_MUDREK ? 1 : 0);

    findChild<QLabel*>(QStringLiteral("label_9"))->hide();
    field(QStringLiteral("m_pEdtPort_2"))->hide();
    const bool ids = idRowsShown();
    m_pLabID->setVisible(ids);
    field(QStringLiteral("m_pEditID"))->setVisible(ids);
    m_pLabLoginType->setVisible(ids);
    m_pComType->setVisible(ids);
}

// Decides both whether the ID and login type rows are visible and whether select() heeds the login
// type box, so a hidden box never sets the login kind.
bool Widget_Device_Online::idRowsShown() const
{
    const TQAppSettings& s = settings();
    return s.bool_support_company_Brelvane || s.bool_support_company_neutral;
}

// Matches the object name as well as formName, since refresh() runs from Init() before SetStyle()
// has set the property. Callers in this class use the result without a null check, so the names
// they pass must stand in kRows.
QLineEdit* Widget_Device_Online::field(const QString& objectName) const
{
    for (QLineEdit* edit : m_fields)
        if (edit->property("formName").toString() == objectName || edit->objectName() == objectName)
            return edit;
    return nullptr;
}

void Widget_Device_Online::refresh()
{
    clearAllText();
    // These pointers refer to devices the model owns, so they are dropped before the model is
    // cleared.
    m_selection.clear();
    m_currentOnlineDevice = nullptr;
    if (m_model)
        m_model->clearModel();
    m_pBtnRefresh->setEnabled(false);
    m_pBtnSelect->setEnabled(false);
    QTQUserParam receiver{};
    receiver.receiver = this;
    receiver.user = this;
    receiver.extra = settings().bool_support_company_BOMRIK ? 4 : 0;
    // A refusal (a search still held, a network library that cannot start)
    // sends no event: the buttons stay off and Exit still works.
    m_searching = true;
    m_adapter->SearchDev(m_kind, &receiver);
}

void Widget_Device_Online::StopSearchOnlineDevice()
{
    m_searching = false;
    m_adapter->StopSearch(m_kind);
}

void Widget_Device_Online::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::SearchResult)
        return;
    auto* data = dynamic_cast<QDevDataEvent*>(event);
    if (!data)
        return;
    // An event without data marks the end of the search. Only here do the buttons come back on,
    // and the first time round this is also where the table gets its model.
    if (!data->data()) {
        m_pBtnRefresh->setEnabled(true);
        m_pBtnSelect->setEnabled(true);
        StopSearchOnlineDevice();
        initTableView();
        return;
    }
    // Every field is read from a whole answer; a short record is no answer.
    if (data->length() < uint32_t(DevinceInfo::AnswerSize))
        return;
    // The bytes are copied out of the event, and the same copy feeds both the detail entry and the
    // model row.
    const QByteArray answer(data->data(), DevinceInfo::AnswerSize);
    const DevinceInfo entry = DevinceInfo::fromAnswer(answer);
    // An answer that reports no channels is dropped before it touches the buttons or either list.
    if (entry.channelCount == 0)
        return;
    m_pBtnRefresh->setEnabled(false);
    m_pBtnSelect->setEnabled(false);
    // This filter stands ahead of both stores, so a skipped device leaves no gap: if the second of
    // three answers is skipped, the third becomes row 1 in the list and in the model alike.
    if (entry.deviceType == QLatin1String(kSecondFamilyType) && !settings().bool_support_JZ_device)
        return;
    createDevInfoList(answer);
    if (m_model)
        m_model->addDevice(reinterpret_cast<const SearchDevRsp*>(answer.constData()));
}

// The new entry belongs to m_devInfoList and lives until clearDevInfoList() deletes it, at the
// next refresh() or with the page.
void Widget_Device_Online::createDevInfoList(const QByteArray& answer)
{
    auto* entry = new DevinceInfo(DevinceInfo::fromAnswer(answer));
    qCDebug(lcDevices) << "SearchDevRsp" << DevinceInfo::AnswerSize << "IP = " << entry->address << " ID = " << entry->p2pId;
    m_devInfoList.append(entry);
}

void Widget_Device_Online::initTableView()
{
    // The model has to be set first: the column widths below need its columns, and the selection
    // model fetched at the end is the one the view creates for it.
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Runs after every search, so a line delegate already in place is kept rather than replaced by
    // another.
    if (!m_table->itemDelegate() || !qobject_cast<QLineDelegate*>(m_table->itemDelegate()))
        m_table->setItemDelegate(new QLineDelegate(m_table));
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setColumnWidth(0, 40);
    m_table->setColumnWidth(1, 40);
    m_tableSelection = m_table->selectionModel();
}

// Also empties the detail list; refresh() clears the model right after it, which keeps the two in
// step.
void Widget_Device_Online::clearAllText()
{
    for (const char* name : {"m_pChannelNum", "m_pDevName", "m_pEdtIP", "m_pIEPort", "m_pMac", "m_pNetMask",
                             "m_pPort", "m_pVersion", "m_pEditID"})
        field(QLatin1String(name))->clear();
    clearDevInfoList();
}

void Widget_Device_Online::clearDevInfoList()
{
    qDeleteAll(m_devInfoList);
    m_devInfoList.clear();
    // The edited entry was one of those just deleted. ModifyDeviceInfo() tests this pointer after
    // its dialog closes, to learn whether there is still an entry to restore.
    m_editedEntry = nullptr;
}

// Also records the row's device in m_currentOnlineDevice, or null when there is none. The result
// is null as well when the row has no detail entry.
Widget_Device_Online::DevinceInfo* Widget_Device_Online::selectIndexToDevRsp(const QModelIndex& index)
{
    m_currentOnlineDevice = m_model ? m_model->devFromIndex(index) : nullptr;
    if (!m_currentOnlineDevice)
        return nullptr;
    // The detail list and the model's rows are filled together, in the
    // same order: the row names its entry. Two found devices may share
    // address, port and channel count (two factory-fresh devices), and a
    // search by those would always find the first.
    const int row = index.row();
    return row >= 0 && row < m_devInfoList.size() ? m_devInfoList.at(row) : nullptr;
}

void Widget_Device_Online::selectionChangedResponse(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const DevinceInfo* e = selectIndexToDevRsp(index);
    if (!e)
        return;
    field(QStringLiteral("m_pChannelNum"))->setText(QString::number(e->channelCount));
    field(QStringLiteral("m_pDevName"))->setText(settings().bool_support_company_Qelu ? e->description : e->deviceType);
    field(QStringLiteral("m_pEdtIP"))->setText(e->address);
    field(QStringLiteral("m_pIEPort"))->setText(e->webPort);
    field(QStringLiteral("m_pMac"))->setText(e->mac);
    field(QStringLiteral("m_pNetMask"))->setText(e->netmask);
    field(QStringLiteral("m_pPort"))->setText(QString::number(e->mediaPort));
    field(QStringLiteral("m_pVersion"))->setText(e->version);
    field(QStringLiteral("m_pEditID"))->setText(e->p2pId);
}

// Takes over the selected rows, or shows a message and leaves m_selection as it was. Only a
// selection made up wholly of stored devices is refused: with three rows of which two are stored,
// all three are passed on, the stored ones included.
void Widget_Device_Online::select()
{
    // Until a search has ended there is no selection model, which counts as nothing selected.
    QModelIndexList rows = m_tableSelection ? m_tableSelection->selectedRows(0) : QModelIndexList();
    // The selection model does not promise row order; sorting hands the devices over as the table
    // shows them, so rows picked as 5, 2, 3 go out as 2, 3, 5.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    if (rows.isEmpty()) {
        Msg() << LoadStringFromID(1007);
        return;
    }
    TQDevicesModel* stored = Model_ServiceLocator::getDevices();
    QList<TQDevice*> devices;
    int storedCount = 0;
    for (const QModelIndex& row : std::as_const(rows)) {
        TQDevice* d = m_model ? m_model->devFromIndex(row) : nullptr;
        if (!d)
            continue;
        devices.append(d);
        if (stored && stored->checkDevice(d, false) == 1)
            ++storedCount;
    }
    if (devices.isEmpty()) {
        Msg() << LoadStringFromID(1007);
        return;
    }
    if (storedCount == devices.size()) {
        Msg() << LoadStringFromID(1006);
        return;
    }
    // Both results are stored before the signal, so that whoever handles it can read selection()
    // and loginKind() at once.
    m_selection = devices;
    m_loginKind = idRowsShown() ? m_pComType->currentIndex() : 1;
    emit doneRequest(ResultAccepted, nullptr);
}

// Ends with ResultYes, which sets it apart from the ResultAccepted of select().
void Widget_Device_Online::exitOnLineDevice()
{
    emit doneRequest(ResultYes, nullptr);
}

void Widget_Device_Online::ModifyDeviceInfo(const QModelIndex& index)
{
    if (!index.isValid() || !index.model())
        return;
    if (!settings().bool_support_company_Tavol)
        return;
    DevinceInfo* entry = selectIndexToDevRsp(index);
    if (!entry)
        return;
    // The editor gets the list's own entry, not a copy. The backup allows a failed change to be
    // undone, and the old address is kept apart because the request needs it after the entry has
    // changed.
    m_editedEntry = entry;
    m_entryBackup = *entry;
    m_addressBeforeChange = entry->address;

    auto* content = new widget_device_modify(this, entry);
    Dialog_Base frame(content, LoadStringFromID(937));
    m_modifyDialog = content;
    connect(content, &widget_device_modify::ModifyClicked, this, &Widget_Device_Online::sendModifyInfo);
    frame.activateWindow();
    frame.raise();
    const int result = frame.exec();
    // From here sendModifyInfo() would disable the page instead of the dialog, which is about to
    // go.
    m_modifyDialog = nullptr;
    // After a success the entries are gone with the new search (the edited
    // one was cleared with them).
    if (result == ResultCancel && m_changeFailed && m_editedEntry)
        *m_editedEntry = m_entryBackup;
}

// Expects the DevinceInfo under edit; null is ignored. A failure leaves the dialog open for
// another try, while a success starts a new search and closes it.
void Widget_Device_Online::sendModifyInfo(void* p)
{
    auto* entry = static_cast<DevinceInfo*>(p);
    if (!entry)
        return;
    // The request is built here, before the work leaves the GUI thread. The lambda holds its own
    // copy of the bytes and the adapter pointer, so it touches neither the page nor the entry.
    const QByteArray request = entry->request(m_addressBeforeChange);
    TQDeviceAdapter* adapter = m_adapter;
    // The exchange waits up to ten seconds for the device: off the GUI
    // thread, with the dialog's window (or this page) disabled meanwhile.
    QWidget* busy = m_modifyDialog ? static_cast<QWidget*>(m_modifyDialog) : this;
    const bool ok = DeviceWork::run<bool>(busy, [adapter, request] {
        return adapter->SetNewDevInfo(reinterpret_cast<const _NewNetMDevInfoReq_*>(request.constData()));
    });
    if (!ok) {
        m_changeFailed = true;
        Msg() << LoadStringFromID(1778);
        return;
    }
    // Lowered before the dialog is cancelled below, so that ModifyDeviceInfo() does not take this
    // for a failed change and restore the backup.
    m_changeFailed = false;
    // This deletes the detail entries, the edited one among them, so entry must not be read after
    // this call.
    refresh();
    Msg() << LoadStringFromID(649);
    if (m_modifyDialog)
        m_modifyDialog->cancel();
}
