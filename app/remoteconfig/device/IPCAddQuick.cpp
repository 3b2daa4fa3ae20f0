/*
 * Lets the recorder search for cameras, lists them in a table and writes the ticked ones to the
 * device as channel records. Showing the dialog starts a short timer, Refresh runs the search, and
 * InitTableWidget makes one row per result, so row i and m_results[i] are the same camera. Add
 * first counts the analog channels in use, then writeChecked builds and sends the records.
 * getAvailableChMask has to be called before Add, since the channel choice rests on its values.
 * m_busy keeps a second search or write from starting while one is under way.
 */
#include "IPCAddQuick.h"

#include "IpcRules.h"

#include <AnalogChannelRecord.h>

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <PageExchange.h>
#include <ParamRecords.h>
#include <QTQSdkRecords.h>
#include <ServerInfo.h>
#include <TQDeviceAdapter.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <mutex>

namespace {

constexpr quint32 kQuickAddSearchType = 310;
// "The recorder found no camera on its network."
constexpr int kNothingFound = 4942;

// The found cameras, appended by the SDK's list callback on the worker.
struct QuickAddFound
{
    std::vector<QByteArray> items;
};

// Called with the pointer that Refresh put in userParam. The bytes are copied here, so the list
// does not depend on how long the SDK keeps the item.
void quickAddFoundItem(void* item, void* user)
{
    auto* found = static_cast<QuickAddFound*>(user);
    const auto* bytes = static_cast<const char*>(item);
    found->items.emplace_back(bytes, FoundCameraRecord::Size);
}

QTableWidgetItem* quickAddCell(const QString& value)
{
    auto* cell = new QTableWidgetItem(value);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

// info is kept as a plain pointer and not deleted here. It may be null: Refresh then disables the
// dialog, and Add ends at once with result 0.
IPCAddQuick::IPCAddQuick(QWidget* parent, _SERVER_INFO_* info)
    : Widget_DialogBase(parent),
      IPCtableView(new QTableWidget(this)),
      m_pEditUserName(new QLineEdit(this)),
      m_pEditPassword(new QLineEdit(this)),
      m_pSearchBtn(new QPushButton(this)),
      m_pAddBtn(new QPushButton(this)),
      m_pCancelBtn(new QPushButton(this)),
      m_nothingFound(new QLabel(this)),
      m_info(info)
{
    setObjectName(QStringLiteral("IPCAddQuick"));
    resize(770, 511);
    setMinimumSize(770, 468);
    IPCtableView->setObjectName(QStringLiteral("IPCtableView"));
    IPCtableView->setMinimumSize(500, 420);
    m_pEditUserName->setObjectName(QStringLiteral("m_pEditUserName"));
    m_pEditPassword->setObjectName(QStringLiteral("m_pEditPassword"));
    m_pSearchBtn->setObjectName(QStringLiteral("m_pSearchBtn"));
    m_pAddBtn->setObjectName(QStringLiteral("m_pAddBtn"));
    m_pCancelBtn->setObjectName(QStringLiteral("m_pCancelBtn"));
    auto* user = new QLabel(LoadStringFromID(717), this);
    user->setObjectName(QStringLiteral("m_pLabUserName"));
    auto* password = new QLabel(LoadStringFromID(720), this);
    password->setObjectName(QStringLiteral("m_pLabPassword"));

    auto* fields = new QHBoxLayout;
    fields->addWidget(user);
    fields->addWidget(m_pEditUserName);
    fields->addStretch();
    fields->addWidget(password);
    fields->addWidget(m_pEditPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pSearchBtn);
    buttons->addWidget(m_pAddBtn);
    buttons->addWidget(m_pCancelBtn);
    m_nothingFound->setObjectName(QStringLiteral("m_pLabNothingFound"));
    m_nothingFound->setText(LoadStringFromID(kNothingFound));
    m_nothingFound->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(IPCtableView);
    layout->addWidget(m_nothingFound);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Runs before the connections below, so setting up the table calls none of this dialog's
    // slots.
    OnInitDlg();
    m_pEditUserName->setText(QStringLiteral("admin"));
    // One character short of the field's width, which leaves a byte for a closing zero as long as
    // each character takes one byte. The password below follows the same rule.
    m_pEditUserName->setMaxLength(IpcChannelRecord::User.width - 1);
    m_pEditPassword->setMaxLength(IpcChannelRecord::Password.width - 1);
    m_pEditPassword->setEchoMode(QLineEdit::Password);
    // Single shot, so each showing leads to one automatic search; later ones come from the search
    // button.
    m_firstSearch.setSingleShot(true);
    m_firstSearch.setInterval(400);
    connect(&m_firstSearch, &QTimer::timeout, this, &IPCAddQuick::Refresh);
    connect(m_pSearchBtn, &QPushButton::clicked, this, &IPCAddQuick::Refresh);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &IPCAddQuick::OnCancelClicked);
    connect(IPCtableView, &QTableWidget::cellClicked, this, &IPCAddQuick::OnCellClicked);
    connect(IPCtableView, &QTableWidget::cellChanged, this, &IPCAddQuick::OnCellChanged);
    connect(m_pAddBtn, &QPushButton::clicked, this, &IPCAddQuick::OnAddClicked);
}

void IPCAddQuick::OnInitDlg()
{
    m_pSearchBtn->setText(LoadStringFromID(612));
    m_pAddBtn->setText(LoadStringFromID(771));
    m_pCancelBtn->setText(LoadStringFromID(1496));
    IPCtableView->setColumnCount(8);
    IPCtableView->setHorizontalHeaderLabels({QString(), LoadStringFromID(164), LoadStringFromID(175),
                                             LoadStringFromID(176), LoadStringFromID(182), LoadStringFromID(183),
                                             LoadStringFromID(186), LoadStringFromID(205)});
    IPCtableView->horizontalHeader()->setFixedHeight(30);
    IPCtableView->verticalHeader()->hide();
    IPCtableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IPCtableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode a click toggles its own row and leaves the others selected, which is what lets
    // several cameras be ticked. OnCellClicked relies on it.
    IPCtableView->setSelectionMode(QAbstractItemView::MultiSelection);
    IPCtableView->setFocusPolicy(Qt::NoFocus);
    IPCtableView->setShowGrid(false);
    IPCtableView->setAlternatingRowColors(false);
    // One width per column: the array and the loop have to change together with the column count
    // and the header texts above.
    const int widths[] = {20, 32, 120, 50, 120, 120, 140, 140};
    for (int c = 0; c < 8; ++c)
        IPCtableView->setColumnWidth(c, widths[c]);
    // All three stay disabled, Cancel included, until the reply of the first search enables them.
    for (QPushButton* b : {m_pSearchBtn, m_pAddBtn, m_pCancelBtn})
        b->setEnabled(false);
}

// Stores what writeChecked needs to pick channels. The resize fits the list to the number of rows:
// with 4 entries and 8 rows, entries 4 to 7 are added as false, so those channels count as not
// configured.
void IPCAddQuick::getAvailableChMask(const QVector<bool>& configured, int rows, int poeChannels, int analog)
{
    m_configured = configured;
    m_configured.resize(rows);
    m_rows = rows;
    m_poe = poeChannels;
    m_analog = analog;
}

// Starting a timer that is already running restarts it, so two showings within 400 ms lead to one
// search.
void IPCAddQuick::showEvent(QShowEvent* event)
{
    m_firstSearch.start();
    Widget_DialogBase::showEvent(event);
}

void IPCAddQuick::Refresh()
{
    m_results.clear();
    IPCtableView->clearContents();
    IPCtableView->setRowCount(0);
    PageExchange* exchange = m_info ? m_info->exchange : nullptr;
    // Without an exchange the dialog is disabled and searched reports 1, the same value a query
    // without a handle gives. While another request is under way the call returns without a
    // signal.
    if (!exchange || m_busy) {
        if (!exchange) {
            setEnabled(false);
            emit searched(1);
        }
        return;
    }
    m_busy = true;
    // Both values are shared by the two lambdas: the first fills them, the second reads them
    // afterwards. The SDK only gets a raw pointer to found, so the first lambda's copy is what
    // keeps the list alive during the query, even if the dialog is gone by then. The result starts
    // at 1, so it reads as a failure until the query has set it.
    auto found = std::make_shared<QuickAddFound>();
    auto result = std::make_shared<int>(1);
    exchange->run(
        this,
        [found, result](void* handle, TQDeviceAdapter& adapter) {
            TQNetQueryTemporaryParamParam q{};
            q.msgType = kQuickAddSearchType;
            q.msgSubType = 0;
            q.itemSize = FoundCameraRecord::Size;
            q.itemCallback = &quickAddFoundItem;
            q.userParam = found.get();
            *result = handle ? adapter.QueryTemporaryParam(handle, &q) : 1;
        },
        [this, found, result] {
            // Cleared before searched is emitted, so a slot on that signal may start the next
            // request.
            m_busy = false;
            qDebug() << "quickAddRet" << *result;
            // A failed search drops items that had already arrived; m_results then stays empty, as
            // Refresh left it.
            if (*result == 0) {
                m_results = QVector<QByteArray>(found->items.begin(), found->items.end());
                InitTableWidget();
            }
            // An empty table alone reads as a search still running: the
            // dialog says under it that nothing was found, until a search
            // finds a camera.
            m_nothingFound->setVisible(*result == 0 && m_results.isEmpty());
            setEnabled(*result == 0);
            for (QPushButton* b : {m_pSearchBtn, m_pAddBtn, m_pCancelBtn})
                b->setEnabled(true);
            emit searched(*result);
        });
}

void IPCAddQuick::InitTableWidget()
{
    // Without the blocker each new cell would emit cellChanged and run OnCellChanged on a
    // half-filled table.
    QSignalBlocker block(IPCtableView);
    IPCtableView->setRowCount(m_results.size());
    for (int r = 0; r < m_results.size(); ++r) {
        const QByteArray& f = m_results[r];
        auto* box = new QTableWidgetItem;
        // The flags leave out editing but let the user tick the box.
        box->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        box->setCheckState(Qt::Unchecked);
        IPCtableView->setItem(r, 0, box);
        IPCtableView->setItem(r, 1, quickAddCell(QString::number(r + 1)));
        IPCtableView->setItem(r, 2, quickAddCell(IpcRules::paddedAddress(RecordBytes::u32(f, FoundCameraRecord::Address))));
        IPCtableView->setItem(r, 3, quickAddCell(QString::number(RecordBytes::u32(f, FoundCameraRecord::Port))));
        IPCtableView->setItem(r, 4, quickAddCell(IpcRules::text(f, FoundCameraRecord::DeviceName)));
        IPCtableView->setItem(r, 5, quickAddCell(IpcRules::text(f, FoundCameraRecord::DeviceType)));
        IPCtableView->setItem(r, 6, quickAddCell(IpcRules::text(f, FoundCameraRecord::SoftwareVersion)));
        IPCtableView->setItem(r, 7, quickAddCell(IpcRules::text(f, FoundCameraRecord::MacAddress)));
    }
}

// Carries the selection over to the tick, so a click anywhere in a row ticks or unticks it. The
// view has already updated the selection when cellClicked arrives. Setting the tick emits
// cellChanged, but OnCellChanged then finds tick and selection in agreement and does nothing, so
// the two slots do not call each other in a loop.
void IPCAddQuick::OnCellClicked(int row, int column)
{
    if (row < 0 || column < 0 || !IPCtableView->item(row, 0))
        return;
    const bool selected = IPCtableView->selectionModel()->isRowSelected(row, QModelIndex());
    IPCtableView->item(row, 0)->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
}

// The other direction: a tick set in the box itself is carried over to the selection. Only column
// 0 holds a box, and its item can be missing while the table is being cleared.
void IPCAddQuick::OnCellChanged(int row, int column)
{
    if (row < 0 || column != 0 || !IPCtableView->item(row, 0))
        return;
    const bool checked = IPCtableView->item(row, 0)->checkState() == Qt::Checked;
    const bool selected = IPCtableView->selectionModel()->isRowSelected(row, QModelIndex());
    if (checked && !selected) {
        IPCtableView->selectRow(row);
    } else if (!checked && selected) {
        const auto ranges = IPCtableView->selectedRanges();
        for (const QTableWidgetSelectionRange& range : ranges) {
            if (row >= range.topRow() && row <= range.bottomRow()) {
                IPCtableView->setRangeSelected(range, false);
                break;
            }
        }
    }
}

void IPCAddQuick::OnCancelClicked()
{
    emit doneRequest(ResultCancel, nullptr);
}

void IPCAddQuick::OnAddClicked()
{
    PageExchange* exchange = m_info ? m_info->exchange : nullptr;
    if (!exchange || m_busy) {
        emit doneRequest(ResultType(0), nullptr);
        return;
    }
    // The analog channels in use, read again for the limit (a failed read
    // counts none).
    m_busy = true;
    // With no analog channels there is nothing to read. writeChecked still has to run, as it is
    // what clears m_busy.
    if (m_analog <= 0) {
        writeChecked(0);
        return;
    }
    ParamRecords analog(ParamType::AnalogChannel, ParamRecords::fixed(AnalogChannelRecord::Size, 64));
    analog.setCapacity(m_analog);
    exchange->run(this, {analog.query(false)}, [this](const PageExchange::Replies& replies) {
        // The loop stops at the shorter of m_analog and the reply, so a short reply is not read
        // past its end. A channel counts when its state is not 0: states 1, 0 and 2 give 2.
        int enabled = 0;
        if (!replies.isEmpty() && replies.front().result == 0)
            for (int i = 0; i < m_analog && i < replies.front().items.size(); ++i)
                enabled += RecordBytes::u8(replies.front().items[i], AnalogChannelRecord::State) != 0 ? 1 : 0;
        writeChecked(enabled);
    });
}

// Entered with m_busy set; each path clears it before emitting doneRequest. OnAddClicked has
// already made sure that m_info and its exchange exist.
void IPCAddQuick::writeChecked(int enabledAnalog)
{
    const int total = m_info ? m_info->rsp.byte(LoginReplyField::ChannelCount) : 0;
    auto checked = [this](int r) {
        const QTableWidgetItem* box = IPCtableView->item(r, 0);
        return box && box->checkState() == Qt::Checked;
    };
    // Row r and channel r are unrelated here; one pass just adds up two counts. With total 8, rows
    // 0 to 2 ticked and channels 0 and 1 configured, taken is 5. Rows that do not exist have no
    // box and add nothing.
    int taken = 0;
    for (int r = 0; r < total; ++r)
        taken += (checked(r) ? 1 : 0) + (r < m_configured.size() && m_configured[r] ? 1 : 0);
    // Tested before any record is built, so a refusal writes none of the ticked cameras instead of
    // the first few.
    if (IpcRules::quickAddRefused(total, enabledAnalog, taken)) {
        Msg() << QStringLiteral("Add too much IPCamera!");
        m_busy = false;
        emit doneRequest(ResultType(0), nullptr);
        return;
    }
    ParamRecords write(ParamType::IpcSet, ParamRecords::list(IpcChannelRecord::Size));
    for (int i = 0; i < m_results.size(); ++i) {
        if (!checked(i))
            continue;
        const QByteArray& f = m_results[i];
        // Every ticked camera is given the same user name and password, the ones typed in the
        // dialog.
        QByteArray r = IpcRules::recordFromFound(f, m_pEditUserName->text(), m_pEditPassword->text());
        const int channel = IpcRules::quickAddChannel(RecordBytes::u8(f, FoundCameraRecord::PoeUnlock) == 1,
                                            RecordBytes::u8(f, FoundCameraRecord::FixedFlag) == 1,
                                            RecordBytes::u8(f, FoundCameraRecord::FixedChannel), m_poe, m_analog, m_configured);
        // No free row: the camera goes out without a channel, as the
        // device's own clients send it.
        RecordBytes::write(r, IpcChannelRecord::Channel, channel >= 0 ? IpcRules::channelWord(channel) : 0);
        *write.append() = r;
    }
    {
        // The boxes are cleared only now because checked() reads them while the records are built.
        // The blocker keeps OnCellChanged from running for each box.
        QSignalBlocker block(IPCtableView);
        for (int i = 0; i < IPCtableView->rowCount(); ++i)
            if (QTableWidgetItem* box = IPCtableView->item(i, 0))
                box->setCheckState(Qt::Unchecked);
    }
    // Nothing was ticked, so the dialog ends without sending the device an empty list.
    if (write.count() == 0) {
        m_busy = false;
        emit doneRequest(ResultType(0), nullptr);
        return;
    }
    // Add reports result 0 on each of its paths; the outcome of the write itself goes only to the
    // debug log, where an empty reply list shows as 1.
    m_info->exchange->run(this, {write.write()}, [this](const PageExchange::Replies& replies) {
        m_busy = false;
        qDebug() << "ret = " << (replies.isEmpty() ? 1 : replies.front().result);
        emit doneRequest(ResultType(0), nullptr);
    });
}
