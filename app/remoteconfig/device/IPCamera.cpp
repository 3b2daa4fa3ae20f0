/*
 * Shows a recorder's IP channels as table rows and runs the operations that add, edit and remove
 * their cameras. A click on a row icon becomes a tableRequest, which tableReponse checks and
 * passes to add, edit or remove; the two buttons have their own slots. Operations are chains of
 * callbacks: optional reads of the analog channels and custom protocols, a dialog or question,
 * then writeRecords, which writes and reads the list again. m_busy spans such a chain and keeps a
 * second one from using the same record sets, so a path that leaves a chain after a read has set
 * it must go through end(). After a read, recordsShown rebuilds the ticks and m_configured, on
 * which the choice between add and delete depends.
 */
#include "IPCamera.h"

#include "IPCAdd.h"
#include "IPCAddQuick.h"
#include "IPCEdit.h"
#include "IpcRecordHolder.h"
#include "IpcRules.h"

#include <AnalogChannelRecord.h>
#include <CXmlLanguage.h>
#include <CustomProtocolRecord.h>
#include <Model_MsgHelper.h>
#include <PageQuestions.h>
#include <RecordTable.h>
#include <ResultType.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

namespace C = IpcChannelRecord;

// Must agree with the header labels in OnInitDlg and the column numbers given to the RecordTable,
// 0 to 12.
constexpr int kIpcColumns = 13;
// The first widths of the tick, name and icon columns: the least each takes.
constexpr int kLeastWidths[] = {32, 60, 80, 32, 50};
// "Tick the channels to delete first."
constexpr int kNothingTicked = 4943;

bool ipcInUse(const FieldBytes& inUse)
{
    return inUse.value() != 0;
}

// The record a dialog handed back with its answer.
QByteArray ipcCameraRecord(const PageQuestions::FormAnswer& answer)
{
    // The cast gives null for a cancelled dialog, which hands over nothing. The empty array
    // returned then fails the callers' size test.
    auto* holder = qobject_cast<IpcRecordHolder*>(answer.handed.get());
    return holder ? holder->record : QByteArray();
}

} // namespace

// Two record sets share the parameter IpcSet: m_list holds the device's whole list, while m_write
// carries just the records of the current change.
IPCamera::IPCamera(QWidget* parent)
    : RecordPage(parent),
      table(new QTableWidget(this)),
      deleteButton(new QPushButton(LoadStringFromID(1629), this)),
      quickAddButton(new QPushButton(LoadStringFromID(180), this)),
      m_list(addRecords(ParamType::IpcSet, ParamRecords::list(C::Size))),
      m_write(addRecords(ParamType::IpcSet, ParamRecords::list(C::Size))),
      m_customProtocols(addRecords(ParamType::CustomProtocol,
                                   ParamRecords::fixed(CustomProtocolRecord::Size, CustomProtocolRecord::Count))),
      m_analog(addRecords(ParamType::AnalogChannel, ParamRecords::fixed(AnalogChannelRecord::Size, 64)))
{
    infoLabel->setText(LoadStringFromID(172));
    setObjectName(QStringLiteral("pageWidget"));
    m_list.setWritten(false);
    // These sets take no part in the page's general read and write. readAnalog, readProtocols and
    // writeRecords run them through exchange() when an operation needs them.
    for (ParamRecords* own : {&m_write, &m_customProtocols, &m_analog}) {
        own->setQueried(false);
        own->setWritten(false);
    }
    deleteButton->setFixedSize(120, 23);
    quickAddButton->setFixedSize(120, 23);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    buttons->addSpacing(10);
    buttons->addWidget(quickAddButton);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addWidget(infoLabel);
    page->addWidget(table);
    page->addLayout(buttons);

    connect(deleteButton, &QPushButton::clicked, this, &IPCamera::OnDeleteClicked);
    connect(table, &QTableWidget::cellClicked, this, &IPCamera::OnCellClicked);
    connect(table, &QTableWidget::cellChanged, this, &IPCamera::OnCellChanged);
    // The page answers its own signal, so a request emitted from a cell click passes the checks in
    // tableReponse before anything happens.
    connect(this, &IPCamera::tableRequest, this, &IPCamera::tableReponse);
    connect(quickAddButton, &QPushButton::clicked, this, &IPCamera::OnQuickAddClicked);

    // A row per channel, showing its list entry; column 0 is the page's
    // own, the ticks for Delete. The icons add or take out a free or used
    // channel, edit it and say its link; a free channel shows no more.
    auto channels = std::make_shared<RecordTable>(table, m_list);
    // Row count and entry are given as functions because channelCount and m_offset are not settled
    // until after construction; OnInitDlg works out the offset. Column 2 stays outside cellsWhere,
    // as a free channel still needs its add icon.
    channels->fixedRows([this] { return channelCount; }, [this](int row) { return entryOfRow(row); })
        .place(1, [](const RowPlace& p) { return LoadStringFromID(1487) + QString::number(p.row + 1); },
               RecordTable::Selected)
        .icon(2, C::InUse,
              [](const FieldBytes& f) { return QLatin1String(ipcInUse(f) ? "ipc_delete" : "ipc_add"); })
        .icon(3, C::InUse, [](const FieldBytes&) { return QStringLiteral("ipc_edit"); })
        .icon(4, C::LinkState, [](const FieldBytes& f) { return QLatin1String(f.value() == 2 ? "ipc_on" : "ipc_off"); })
        .text(5, C::Address)
        .shown(6, C::Netmask, [](const FieldBytes& f) { return IpcRules::netmaskText(f.value()); })
        .number(7, C::Port)
        .text(8, C::DeviceName)
        .text(9, C::DeviceType)
        .shown(10, C::Protocol,
               [](const FieldBytes& f) { return IpcRules::columnProtocolName(int(f.value()), LoadStringFromID); })
        .text(11, C::SoftwareVersion)
        .text(12, C::MacAddress)
        .cellsWhere({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, C::InUse, ipcInUse)
        .aligned(Qt::AlignCenter);
    binder().table(channels);
}

// Takes the device's facts, on which the mapping of rows to entries depends, and sizes the table.
// It has to run before records are shown, since m_offset, m_configured and the row count are set
// here.
void IPCamera::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    m_offset = IpcRules::entryOffset(f.hybrid, f.analog);
    m_poe = f.poeChannels;
    m_analogCount = f.analog;
    if (m_analogCount > 0)
        m_analog.setCapacity(qMin(m_analogCount, 64));
    // Has one flag per row, because recordsShown and the click handler index it by row without a
    // further range test.
    m_configured = QVector<bool>(channelCount, false);

    table->setRowCount(channelCount);
    table->setColumnCount(kIpcColumns);
    table->setHorizontalHeaderLabels({QString(), LoadStringFromID(1489), QString(), QString(), LoadStringFromID(177),
                                      LoadStringFromID(175), LoadStringFromID(181), LoadStringFromID(176),
                                      LoadStringFromID(182), LoadStringFromID(183), LoadStringFromID(184),
                                      LoadStringFromID(186), LoadStringFromID(187)});
    table->horizontalHeader()->setFixedHeight(30);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected at once, which matches the ticks: OnCellClicked and
    // OnCellChanged keep a row's tick and its selection alike.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setAlternatingRowColors(false);
    for (int c = 0; c < 5; ++c)
        table->setColumnWidth(c, kLeastWidths[c]);
}

// With an offset of 16, row 3 stands for entry 19; if the list holds just 19 entries (0 to 18) the
// result is -1. Callers must test for -1 before using the entry, also after a read or a dialog, as
// the list may have changed.
int IPCamera::entryOfRow(int row) const
{
    if (row < 0 || row >= channelCount)
        return -1;
    const int entry = m_offset + row;
    return entry < m_list.count() ? entry : -1;
}

IpcDialogForm::Channels IPCamera::channelsFor(int ownEntry) const
{
    IpcDialogForm::Channels channels;
    channels.list = m_list.items();
    channels.ownEntry = ownEntry;
    // A channel is named as its row is (rows may start past the analog
    // channels' entries).
    const int offset = m_offset;
    // The offset is captured by value, so the function does not depend on the page. It undoes
    // entryOfRow: entry 19 with offset 16 is row 3, named with number 4.
    channels.name = [offset](int entry) { return LoadStringFromID(1487) + QString::number(entry - offset + 1); };
    return channels;
}

void IPCamera::recordsShown()
{
    // Setting the tick items would otherwise emit cellChanged, and OnCellChanged would change the
    // selection while the rows are being rebuilt.
    QSignalBlocker block(table);
    // Rows without a list entry are skipped below, so they must start out as free.
    m_configured.fill(false);
    for (int row = 0; row < channelCount; ++row) {
        const int entry = entryOfRow(row);
        if (entry < 0)
            continue;
        m_configured[row] = RecordBytes::u8(*m_list.item(entry), C::InUse) != 0;
        // A fresh, unticked item replaces the old one, which the table deletes; ticks therefore do
        // not outlast a read of the list.
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        box->setCheckState(Qt::Unchecked);
        table->setItem(row, 0, box);
    }
    fitColumns();
}

void IPCamera::fitColumns()
{
    // The widths set up front are the least a column takes: a channel name,
    // mask or device name the font draws wider widens its column (the table
    // scrolls) instead of losing its end.
    for (int c = 1; c < kIpcColumns; ++c) {
        if (c >= 2 && c <= 4)
            continue; // icons
        // kLeastWidths has five entries, so later columns take the header's default size as their
        // least. For column 1 the least is 60: contents needing 85 widen it to 85, contents
        // needing 40 leave it at 60.
        const int floor = c < 5 ? kLeastWidths[c] : table->horizontalHeader()->defaultSectionSize();
        table->resizeColumnToContents(c);
        table->setColumnWidth(c, qMax(floor, table->columnWidth(c)));
    }
}

// A click in a row with an entry first brings the tick in line with the selection; columns 2 to 4
// then act as buttons.
void IPCamera::OnCellClicked(int row, int column)
{
    const int entry = entryOfRow(row);
    if (column < 0 || entry < 0)
        return;
    if (QTableWidgetItem* box = table->item(row, 0)) {
        const bool selected = table->selectionModel()->isRowSelected(row, QModelIndex());
        box->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    }
    if (column == 2) {
        // The same icon column adds or deletes, depending on whether the last shown list had a
        // camera in this row.
        emit tableRequest(m_configured[row] ? Delete : Add, row);
    } else if (column == 3) {
        if (m_configured[row])
            emit tableRequest(Edit, row);
    } else if (column == 4) {
        // Link state 2, the one drawn with the "ipc_on" icon, has no text here, so clicking it
        // says nothing; the same goes for numbers not in the table.
        static const QHash<int, int> kStateTexts{{0, 2189}, {1, 1694}, {3, 2190}, {4, 2191}};
        const int state = RecordBytes::u8(*m_list.item(entry), C::LinkState);
        if (kStateTexts.contains(state))
            Msg() << LoadStringFromID(kStateTexts.value(state));
    }
}

// The other direction of OnCellClicked: a changed tick alters the row's selection. Nothing is done
// when the two already agree, which stops the handlers from setting each other off.
void IPCamera::OnCellChanged(int row, int column)
{
    if (column != 0 || !table->item(row, 0))
        return;
    const bool checked = table->item(row, 0)->checkState() == Qt::Checked;
    const bool selected = table->selectionModel()->isRowSelected(row, QModelIndex());
    if (checked && !selected) {
        table->selectRow(row);
    } else if (!checked && selected) {
        const auto ranges = table->selectedRanges();
        for (const QTableWidgetSelectionRange& range : ranges) {
            if (row >= range.topRow() && row <= range.bottomRow()) {
                table->setRangeSelected(range, false);
                break;
            }
        }
    }
}

bool IPCamera::locked(int row) const
{
    return IpcRules::poeLocked(m_poe, row, m_list.items());
}

int IPCamera::configuredCount() const
{
    return int(std::count(m_configured.begin(), m_configured.end(), true));
}

// Gate for the three row operations. A request is dropped while another operation runs, since both
// would fill the same record sets. m_busy is not set here but by the reads and the write the
// operation starts.
void IPCamera::tableReponse(IPCamera::OPERATION_FLAG flag, int row)
{
    if (m_busy || entryOfRow(row) < 0)
        return;
    m_row = row;
    m_operation = flag;
    if (!HaveParametersRight()) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    switch (flag) {
    case Edit: edit(row); break;
    case Delete: remove(row); break;
    case Add: add(row); break;
    }
}

void IPCamera::edit(int row)
{
    // Nothing has been started yet, so a plain return is enough; after readProtocols the early
    // exits need end() to clear m_busy.
    if (locked(row)) {
        Msg() << QStringLiteral("POE you cant edit IPC");
        return;
    }
    readProtocols([this, row](const QStringList& names) {
        // The entry is looked up again here because the callback runs after an exchange with the
        // device.
        const int entry = entryOfRow(row);
        if (entry < 0) {
            end(PageResult::Failed);
            return;
        }
        const RemoteDeviceFacts f = facts();
        auto* dialog = new IPCEdit(*m_list.item(entry), f.cameraProtocols, f.customProtocols, names,
                                   f.editions.bomrik, questions());
        dialog->setCurrentIPCInfo(channelsFor(entry));
        const PageQuestions::FormAnswer answer = questions().showForm(dialog, LoadStringFromID(202));
        const QByteArray record = ipcCameraRecord(answer);
        // Three things must hold before the list is touched: the dialog was accepted, it handed
        // back a record of full size, and the row still stands for the entry that was edited.
        if (answer.code != ResultAccepted || record.size() != C::Size || entryOfRow(row) != entry) {
            end(PageResult::Failed);
            return;
        }
        QByteArray& stored = *m_list.item(entry);
        stored = record;
        // The page, not the dialog, settles the size, the channel and the in-use mark, so the
        // record goes to the entry the row stands for.
        RecordBytes::write(stored, EveryRecord::SizeWord, C::Size);
        RecordBytes::write(stored, C::Channel, IpcRules::channelWord(entry));
        RecordBytes::write(stored, C::InUse, 1);
        writeRecords({stored});
    });
}

void IPCamera::remove(int row)
{
    if (locked(row)) {
        Msg() << QStringLiteral("POE you cant delete IPC");
        return;
    }
    if (!questions().ask(LoadStringFromID(188), LoadStringFromID(1630)))
        return;
    // Looked up after the question has been answered, so the write uses the entry the row stands
    // for at that moment.
    const int entry = entryOfRow(row);
    if (entry < 0)
        return;
    QByteArray& stored = *m_list.item(entry);
    RecordBytes::write(stored, EveryRecord::SizeWord, C::Size);
    RecordBytes::write(stored, C::Channel, IpcRules::channelWord(entry));
    // Removal only clears the in-use mark and renews the size and channel words; the camera's
    // address, user and other fields stay in the record sent.
    RecordBytes::write(stored, C::InUse, 0);
    writeRecords({stored}, [this](PageResult result) { reportRemoval(result); });
}

// Runs in nested steps: count the analog channels in use, test the limit and the lock, read the
// protocol names, ask for the camera, then write. The limit comes first so that the operator does
// not fill in a form for a channel that cannot be added.
void IPCamera::add(int row)
{
    readAnalog([this, row](int enabled) {
        if (IpcRules::addRefused(deviceClass, channelCount, configuredCount(), enabled)) {
            Msg() << QStringLiteral("Can't add IPCamera!");
            end(PageResult::Failed);
            return;
        }
        if (locked(row)) {
            Msg() << QStringLiteral("POE you cant add IPC");
            end(PageResult::Failed);
            return;
        }
        readProtocols([this, row](const QStringList& names) {
            const RemoteDeviceFacts f = facts();
            auto* dialog = new IPCAdd(f.cameraProtocols, f.customProtocols, names, questions());
            dialog->setCurrentIPCInfo(channelsFor(entryOfRow(row)));
            const PageQuestions::FormAnswer answer = questions().showForm(dialog, LoadStringFromID(202));
            const QByteArray record = ipcCameraRecord(answer);
            // The row's entry is taken anew once the dialog has closed, and a row that has lost
            // its entry ends the operation without a write.
            const int entry = entryOfRow(row);
            if (answer.code != ResultAccepted || record.size() != C::Size || entry < 0) {
                end(PageResult::Failed);
                return;
            }
            // The dialog's record replaces the channel's whole record.
            QByteArray& stored = *m_list.item(entry);
            stored = record;
            if (IpcRules::addWriteRefused(deviceClass, channelCount, configuredCount(), m_analogCount)) {
                Msg() << QStringLiteral("Can't add IPCamera!");
                end(PageResult::Failed);
                return;
            }
            RecordBytes::write(stored, EveryRecord::SizeWord, C::Size);
            RecordBytes::write(stored, C::Channel, IpcRules::channelWord(entry));
            RecordBytes::write(stored, C::InUse, 1);
            writeRecords({stored});
        });
    });
}

void IPCamera::OnDeleteClicked()
{
    if (m_busy)
        return;
    if (!HaveParametersRight()) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    // Every checked row in one write, however many the device has.
    const bool poeKept = deviceClass == DeviceKind::IpChannelRecorder;
    QVector<QByteArray> records;
    {
        // Clearing the ticks below would otherwise run OnCellChanged for the rows and change the
        // selection during the loop.
        QSignalBlocker block(table);
        for (int row = 0; row < channelCount; ++row) {
            QTableWidgetItem* box = table->item(row, 0);
            const bool checked = box && box->checkState() == Qt::Checked;
            if (box)
                box->setCheckState(Qt::Unchecked);
            const int entry = entryOfRow(row);
            // A tick has been cleared by this point even if its row is passed over. Locked rows
            // are skipped without a message.
            if (!checked || entry < 0 || (poeKept && locked(row)))
                continue;
            // Works on a copy, unlike remove(), so the list itself keeps the old record until the
            // device has been read again.
            QByteArray r = *m_list.item(entry);
            RecordBytes::write(r, EveryRecord::SizeWord, C::Size);
            RecordBytes::write(r, C::InUse, 0);
            RecordBytes::write(r, C::Channel, IpcRules::channelWord(entry));
            m_configured[row] = false;
            records.append(r);
        }
    }
    // Also reached when the ticked rows were all skipped. No exchange has begun, so there is no
    // operation to end.
    if (records.isEmpty()) {
        emit statusReport(LoadStringFromID(kNothingTicked));
        return;
    }
    writeRecords(records, [this](PageResult result) { reportRemoval(result); });
}

// The text is string 1629, a space, then string 649 for Done or 650 for another result.
void IPCamera::reportRemoval(PageResult result)
{
    emit statusReport(LoadStringFromID(1629) + QLatin1Char(' ')
                      + LoadStringFromID(result == PageResult::Done ? 649 : 650));
}

void IPCamera::OnQuickAddClicked()
{
    if (m_busy)
        return;
    // The other operations ask for the parameter right; adding cameras
    // writes channels just as well.
    if (!HaveParametersRight()) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    readAnalog([this](int enabled) {
        if (IpcRules::addRefused(deviceClass, channelCount, configuredCount(), enabled)) {
            Msg() << QStringLiteral("Can't add IPCamera!");
            end(PageResult::Failed);
            return;
        }
        auto* dialog = new IPCAddQuick(nullptr, pServerInfo);
        // Has to be set before the form is shown, as the dialog chooses free channels from these
        // flags and counts. It does its own write, so the page passes it no record set.
        dialog->getAvailableChMask(m_configured, channelCount, m_poe, m_analogCount);
        // A search that answered leaves the page's edits listened to.
        connect(dialog, &IPCAddQuick::searched, this, [this](int searched) {
            if (searched == 0)
                listenToEdits();
        });
        // This dialog reports success with code 0, not with ResultAccepted as the add and edit
        // forms do. The page then just reads the list again, and the operation ends with that
        // read's result.
        if (questions().showForm(dialog, LoadStringFromID(180)).code == 0) {
            startQuery([this](PageResult r) { end(r); });
            return;
        }
        end(PageResult::Failed);
    });
}

void IPCamera::readAnalog(std::function<void(int enabled)> next)
{
    // Without analog channels next runs at once, before this method returns, and m_busy is left as
    // it was.
    if (m_analogCount <= 0) {
        next(0);
        return;
    }
    m_busy = true;
    // The records are zeroed and given their size before the query. If the query fails, the state
    // bytes are still 0, which is why the callback can ignore its result and count none.
    for (int i = 0; i < m_analog.count(); ++i) {
        QByteArray& r = *m_analog.item(i);
        r.fill('\0', AnalogChannelRecord::Size);
        RecordBytes::write(r, EveryRecord::SizeWord, AnalogChannelRecord::Size);
    }
    exchange({{&m_analog, Step::Query}}, [this, next](PageResult) {
        int enabled = 0;
        // State bytes 1, 0, 1 give 2. The pointer test passes over an index without a record,
        // since m_analogCount itself is not capped at 64.
        for (int i = 0; i < m_analogCount; ++i)
            if (const QByteArray* r = m_analog.item(i))
                enabled += RecordBytes::u8(*r, AnalogChannelRecord::State) != 0 ? 1 : 0;
        next(enabled);
    });
}

// Like readAnalog, but it always goes to the device. After a failed read next still runs, with an
// empty list, so the dialog opens without custom names.
void IPCamera::readProtocols(std::function<void(const QStringList& names)> next)
{
    m_busy = true;
    for (int i = 0; i < m_customProtocols.count(); ++i) {
        QByteArray& r = *m_customProtocols.item(i);
        r.fill('\0', CustomProtocolRecord::Size);
        RecordBytes::write(r, EveryRecord::SizeWord, CustomProtocolRecord::Size);
    }
    exchange({{&m_customProtocols, Step::Query}}, [this, next](PageResult result) {
        // Every entry, the empty ones too, as the device's list.
        QStringList names;
        if (result == PageResult::Done)
            for (int i = 0; i < CustomProtocolRecord::Count; ++i)
                names << (m_customProtocols.item(i) ? IpcRules::text(*m_customProtocols.item(i), CustomProtocolRecord::ListedName)
                                                    : QString());
        next(names);
    });
}

void IPCamera::writeRecords(const QVector<QByteArray>& records, std::function<void(PageResult result)> reported)
{
    m_busy = true;
    // Records of the previous change would otherwise be sent again with the new ones.
    m_write.clearItems();
    for (const QByteArray& r : records)
        *m_write.append() = r;
    exchange({{&m_write, Step::Write}}, [this, reported](PageResult result) {
        if (result != PageResult::Done) {
            // The list keeps the edited record; the table stays as it was.
            if (reported)
                reported(result);
            // The removal's message goes out before end(), so it is already in the status line
            // when listeners hear operationEnded.
            end(result);
            return;
        }
        // The fresh read brings the table and m_configured in line with what the device now holds.
        // Its own result is ignored: the write succeeded, and that is what gets reported. m_busy
        // stays set until the read is over.
        startQuery([this, reported](PageResult) {
            if (reported)
                reported(PageResult::Done);
            end(PageResult::Done);
        });
    });
}

void IPCamera::end(PageResult result)
{
    // Cleared before the signal, so a listener can start the next operation straight from
    // operationEnded.
    m_busy = false;
    emit operationEnded(result);
}
