/*
 * Shows a recorder's disks in a table, lets the operator choose the overwrite mode, and formats
 * picked disks while showing progress. Reading fills the table through the binder, after which
 * recordsShown adds the tick column; a Save goes out through a separate header record that
 * recordsStored builds. Ticks and row selection are kept equal, and both end in m_picked, from
 * which a format request takes its disk mask. The format's replies come back as events to
 * customEvent, which moves the bar and posts the answer once the last one is in.
 */
#include "HDDPage.h"

#include "DeviceTestScripts.h"

#include <CXmlLanguage.h>
#include <QTQAdapterEvents.h>
#include <RemoteTestCall.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;
constexpr int kHddHeaderTexts[] = {164, 177, 166, 167, 168};
} // namespace

// Presents the page's format as a remote test by forwarding each call to the page. It holds a bare
// pointer to the page and hands out a reference to the page's own m_answer, so it must not outlive
// the page, whose destructor deletes it.
class HDDPage::Format : public RemoteTestRole
{
public:
    explicit Format(HDDPage* page) : m_page(page), m_script(DeviceTestScripts::format()) {}
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_page->formatButton; }
    ParamDlg* carrier() const override { return m_page; }
    void start(Started started) override { m_page->OnBtnFormatHDD(std::move(started)); }
    void stop() override { m_page->stopTest(); }
    RemoteTestAnswer& answer() override { return m_page->m_answer; }

private:
    HDDPage* m_page;
    RemoteTestScript m_script;
};

HDDPage::HDDPage(QWidget* parent)
    : RecordPage(parent),
      overwriteLabel(new QLabel(this)),
      overwrite(new ComboBox(this)),
      progressLabel(new QLabel(this)),
      progress(new QProgressBar(this)),
      formatButton(new QPushButton(this)),
      table(new QTableWidget(this)),
      m_disks(addRecords(ParamType::Hdd, ParamRecords::list(HddRules::DiskSize, HddRules::HeaderSize))),
      m_header(addRecords(ParamType::Hdd, ParamRecords::blockOnly(HddRules::HeaderSize))),
      m_format(new Format(this)),
      m_picked(HddRules::PickableRows, 0)
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(160));
    // The disks are read with their header; a Save sends a header alone,
    // made afresh with only the overwrite mode.
    m_disks.setRequest(ParamRecords::Request::None);
    m_disks.setWritten(false);
    m_header.setQueried(false);

    overwriteLabel->setText(LoadStringFromID(161));
    overwrite->setFixedSize(180, 23);
    progressLabel->setFixedSize(150, 23);
    progress->setFixedSize(150, 23);
    progress->setRange(0, 100);
    progressLabel->hide();
    progress->hide();
    formatButton->setText(LoadStringFromID(2198));
    const Editions e = facts().editions;
    formatButton->setVisible(e.zubravenk || e.qixolaven);

    table->setColumnCount(6);
    table->setFixedHeight(450);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* row = new QHBoxLayout;
    row->addWidget(overwriteLabel);
    row->addWidget(overwrite);
    row->addWidget(progressLabel);
    row->addWidget(progress);
    row->addWidget(formatButton);
    row->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addLayout(row);
    page->addWidget(table);
    page->addStretch();

    binder().choice(overwrite, F::block(m_disks, HddRecord::Overwrite));
    // A row per disk that is there; column 0 is the page's own, the disks
    // picked for a format.
    auto disks = std::make_shared<RecordTable>(table, m_disks);
    disks->shown(1, HddDisk::Mask,
                 [this](const FieldBytes& f, const RowPlace& p) {
                     // A disk without a positive number gets an empty cell, which recordsShown
                     // later reads as 0 and so makes unpickable.
                     const int number = HddRules::diskNumber(f.value(), numberingMode(), p.row);
                     return number > 0 ? QString::number(number) : QString();
                 })
        .shown(2, {HddDisk::State[0], HddDisk::State[1]},
               [](const FieldBytes& f) {
                   const int text = HddRules::stateText(f.wideValue(HddDisk::State));
                   return text ? LoadStringFromID(text) : QString();
               })
        .shown(3, {HddDisk::Free[0], HddDisk::Free[1]},
               [](const FieldBytes& f) { return HddRules::sizeText(f.wideValue(HddDisk::Free)); })
        .shown(4, {HddDisk::Total[0], HddDisk::Total[1]},
               [](const FieldBytes& f) { return HddRules::sizeText(f.wideValue(HddDisk::Total)); })
        .shown(5, {HddDisk::Recordings[0], HddDisk::Recordings[1]},
               [](const FieldBytes& f) {
                   return QString::number(f.wideValue(HddDisk::Recordings)) + LoadStringFromID(171);
               })
        .rowsWhere(HddDisk::State.span(), [](const FieldBytes& f) { return f.wideValue(HddDisk::State) != 0; })
        .aligned(Qt::AlignCenter);
    binder().table(disks);
}

// The labels and the bar that stopTest hides still exist here, because Qt deletes child widgets
// only in the base class destructor.
HDDPage::~HDDPage()
{
    // A format still under way forgets the page as its answer's receiver.
    stopTest();
    delete m_format;
}

// Has to run once per page: a second call would append the overwrite texts again and connect the
// cell slots twice.
void HDDPage::OnInitDlg()
{
    progress->setValue(0);
    const RemoteDeviceFacts f = facts();
    const HddRules::Device d{deviceClass, f.capability, f.editions.tavol, f.editions.juq};
    if (d.deviceClass == 4)
        overwriteLabel->setText(QStringLiteral("SD Card Overwrite"));
    for (int t : HddRules::overwriteTexts(d))
        overwrite->addItem(LoadStringFromID(t));
    overwrite->setCurrentIndex(0);
    clearTable();
    connect(table, &QTableWidget::cellClicked, this, &HDDPage::OnCellClicked);
    connect(table, &QTableWidget::cellChanged, this, &HDDPage::OnCellChanged);
}

void HDDPage::clearTable()
{
    QSignalBlocker block(table);
    table->setRowCount(0);
    // The empty first title belongs to the tick column; the five texts after it make up the six
    // columns.
    QStringList headers{QString()};
    for (int t : kHddHeaderTexts)
        headers << LoadStringFromID(t);
    table->setHorizontalHeaderLabels(headers);
    // The picks are kept by row, so they have to go with the rows; otherwise a format could name
    // disks of an earlier reading.
    m_picked.fill(0);
}

void HDDPage::startQuery(Done done)
{
    // Cleared before the request goes out, so that rows of the previous reading cannot be picked
    // while the new one is under way.
    clearTable();
    RecordPage::startQuery(std::move(done));
}

void HDDPage::startQueryDefault(Done done)
{
    clearTable();
    RecordPage::startQueryDefault(std::move(done));
}

// The numbers shown and the format mask are both worked out with this flag, so the two must keep
// taking it from the same place.
bool HDDPage::numberingMode() const
{
    return RecordBytes::read(m_disks.block(), HddRecord::Numbering) != 0;
}

void HDDPage::recordsShown()
{
    // Putting an item into the table raises cellChanged, which would run OnCellChanged for each
    // row while the ticks are still being built.
    QSignalBlocker block(table);
    m_picked.fill(0);
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* tick = new QTableWidgetItem;
        // A disk without a number, or a row past those a format can name,
        // cannot be picked.
        const QTableWidgetItem* number = table->item(row, 1);
        // The number is read back from column 1, so the binder must have filled the rows by now.
        // An empty cell gives 0 and leaves the row without a checkable tick.
        const bool pickable = number && number->text().toInt() > 0 && row < HddRules::PickableRows;
        tick->setFlags(pickable ? Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        // The table takes ownership of the new item and deletes the one it replaces.
        table->setItem(row, 0, tick);
    }
}

void HDDPage::recordsStored()
{
    QByteArray header = ParamRecords::emptyRecord(HddRules::HeaderSize);
    // The binder keeps the overwrite choice in the block of m_disks, which is not written itself,
    // so the value has to be carried over to the header that is.
    RecordBytes::write(header, HddRecord::Overwrite, RecordBytes::read(m_disks.block(), HddRecord::Overwrite));
    m_header.block() = header;
}

void HDDPage::setPicked(int row, bool picked)
{
    if (row < 0 || row >= HddRules::PickableRows)
        return;
    const QTableWidgetItem* number = table->item(row, 1);
    // The entry holds the disk's number rather than a flag, with 0 for not picked: ticking row 2
    // that shows disk 3 puts 3 into m_picked[2], and unticking it puts 0 back.
    m_picked[row] = picked && number ? number->text().toInt() : 0;
}

void HDDPage::OnCellClicked(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    QTableWidgetItem* tick = table->item(row, 0);
    if (!tick || !(tick->flags() & Qt::ItemIsUserCheckable))
        return;
    const bool selected = table->selectionModel()->isRowSelected(row, QModelIndex());
    // A changed tick raises cellChanged, so OnCellChanged runs inside this call; it finds tick and
    // selection already equal and leaves the selection alone.
    tick->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    setPicked(row, selected);
}

void HDDPage::OnCellChanged(int row, int column)
{
    // Only the tick column matters here; changes to the disk columns are ignored.
    if (row < 0 || column != 0)
        return;
    const QTableWidgetItem* tick = table->item(row, 0);
    if (!tick)
        return;
    const bool ticked = tick->checkState() == Qt::Checked;
    const bool selected = table->selectionModel()->isRowSelected(row, QModelIndex());
    // The selection is touched only where it differs from the tick. The Deselect with Rows takes
    // off this one row and leaves other selected rows as they are.
    if (ticked && !selected)
        table->selectRow(row);
    else if (!ticked && selected)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    setPicked(row, ticked);
}

QVector<int> HDDPage::pickedDisks() const
{
    QVector<int> disks;
    for (int n : m_picked)
        if (n > 0)
            disks.append(n);
    return disks;
}

QVector<RemoteTestRole*> HDDPage::remoteTests()
{
    return {m_format};
}

// Reports through started: 2 when the format ends before anything is sent, 1 when the sending
// fails, 0 when it is under way. Its result comes later, through customEvent.
void HDDPage::OnBtnFormatHDD(RemoteTestRole::Started started)
{
    const QString password = pServerInfo ? pServerInfo->password : QString();
    if (!password.isEmpty() && !questions().checkPassword(password)) {
        started(2);
        return;
    }
    const quint32 mask = HddRules::formatMask(numberingMode(), pickedDisks());
    // With no disk picked the mask is 0, and the format ends here before the operator is asked to
    // confirm it.
    if (mask == 0) {
        started(2);
        return;
    }
    if (!questions().ask(LoadStringFromID(2193), QString())) {
        started(2);
        return;
    }

    // Starts from a fresh answer, so that the result of an earlier format does not carry over into
    // this one.
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    // The page is the receiver from the moment the worker sends: the first
    // progress may come before the worker's return does.
    m_answer.running = true;
    // Set before the send, so that a stopTest that comes before the worker reports back still
    // stops the request.
    m_requested = true;
    RemoteTestCall::send(this, FormatType, HddRules::formatRequest(mask), FormatTimeoutMs,
                         [this, started](bool sent) {
                             if (!sent) {
                                 m_answer.running = false;
                                 started(1);
                                 return;
                             }
                             progressLabel->show();
                             progress->show();
                             started(0);
                         });
}

// May be called when no format was ever sent: the stop request is then left out and only the
// page's own state and display are reset.
void HDDPage::stopTest()
{
    if (m_requested)
        RemoteTestCall::stop(this, {FormatType});
    m_answer.running = false;
    progressLabel->hide();
    progress->hide();
}

void HDDPage::customEvent(QEvent* event)
{
    // The cast below rests on this check; events of other types go on to the base class.
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    const auto* reply = static_cast<QAlaramEvent*>(event);
    // Copies at most 16 bytes. The minimum is taken unsigned, before the cast to int, so a very
    // large length cannot turn negative; a length of 40 gives 16, and null data gives an empty
    // array.
    const QByteArray data = reply->data() ? QByteArray(reply->data(), int(qMin<quint32>(reply->length(), 16)))
                                          : QByteArray();
    const HddRules::Reply r = HddRules::formatReply(data);
    if (r.state != HddRules::Reply::Failed) {
        progressLabel->setText(QStringLiteral("No:%1").arg(r.disk));
        // A running reply at 40 percent sets the bar to 40, a finished one to 100. A failed one
        // skips this and leaves the last disk and percentage standing.
        progress->setValue(r.state == HddRules::Reply::Running ? r.percent : 100);
    }
    // Progress replies end here with the answer still marked as running, so only the closing reply
    // posts it.
    if (r.state == HddRules::Reply::Running)
        return;
    m_answer.running = false;
    m_answer.formatResult = r.state == HddRules::Reply::Finished ? 0 : 1;
    m_answer.type = FormatType;
    // The length is the one the event reported, not that of the shortened copy.
    m_answer.length = int(reply->length());
    postTestAnswer();
}
