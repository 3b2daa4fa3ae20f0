/*
 * Downloads a channel's recordings to disk, either the files ticked in a table or the parts of
 * recordings that fall in a time span. Pressing Download marks records as Queued and starts a
 * timer; each tick starts a queued file when none is running, and the adapter's reports come back
 * as events that end the file and leave the next one to a later tick. Both modes share the record
 * list, whose states drive the run, along with the current index, the handle and the started and
 * total counts. A handle must be given back through the adapter before the dialog goes away,
 * because the adapter reports to this object.
 */
#include "Widget_Playback_FileDownload.h"

#include "PlaybackAdapter.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_MsgHelper.h>
#include <TQLogging.h>
#include <QFileEvent.h>
#include <TQDevice.h>
#include <TQDiskSpace.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <TqDateTimeEdit.h>

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// The event type customEvent() accepts for download reports; it lies in Qt's range for user
// events, which begins at 1000.
constexpr int kDownloadReport = 1008;
// Offset of the byte in the login reply that decides, when it is not zero, whether the button for
// the span mode is shown.
constexpr int kSpanByteOfLogin = 284;
const QString kSizeForm = QStringLiteral("%1M");

// Divides by 1024 * 1024 and keeps two decimals: 1572864 bytes become "1.50M".
QString megabytes(quint64 bytes) { return QString::asprintf("%0.2fM", double(bytes) / 1048576.0); }

// Maps a record's state to the ID of its text. States other than 0, 1 and 2 all get 1135.
int stateText(int state)
{
    switch (state) {
    case 0: return 1132;
    case 1: return 1133;
    case 2: return 1134;
    default: return 1135;
    }
}

// A reserved value of 1 or 2 puts a daylight-saving mark before the hour, as in "2024-10-27
// DST1-02:07:09"; other values add nothing. endText() never adds the mark.
QString startText(const TQNetRecordTime& t)
{
    const char* mark = t.reserved == 1 ? "DST1-" : (t.reserved == 2 ? "DST2-" : "");
    return QString::asprintf("%04d-%02d-%02d %s%02d:%02d:%02d", t.year, t.month, t.day, mark, t.hour, t.minute, t.second);
}

QString endText(const TQNetRecordTime& t)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}
} // namespace

// The form is built first because fillTable() writes into its widgets. The day and the record list
// come from the parent when it is a playback window. States set later are written through the
// m_records pointer, not into a list of the dialog's own.
Widget_Playback_FileDownload::Widget_Playback_FileDownload(TQGroupChannel* channel, QWidget* parent)
    : Widget_DialogBase(parent), m_channel(channel)
{
    setObjectName(QStringLiteral("Widget_Playback_FileDownload"));
    setFixedSize(641, 600);
    buildForm();
    if (auto* window = qobject_cast<Widget_Playback_Video*>(parent)) {
        if (window->getDate())
            m_day = *window->getDate();
        if (window->getTimeCtrl())
            m_records = window->getTimeCtrl()->getAllRecFiles(window->getWndIndex());
    }
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &Widget_Playback_FileDownload::timeOut);
    fillTable();
    // The span mode is offered only on proof: the button is hidden first and shown again if the
    // device info is read with result 0 and the deciding byte is set. Without a device it stays
    // hidden.
    m_dateButton->hide();
    TQDevice* d = m_channel ? m_channel->m_device : nullptr;
    if (d) {
        LoginRsp reply{};
        if (d->getDevinfo(d->devConnection(), &reply) == 0
            && reinterpret_cast<const uint8_t*>(&reply)[kSpanByteOfLogin] != 0)
            m_dateButton->show();
    }
}

// The adapter holds this object as receiver of its reports, so a live download is stopped before
// the object is gone.
Widget_Playback_FileDownload::~Widget_Playback_FileDownload()
{
    if (m_handle)
        stopdownload();
}

// Null when there is no channel or the channel has no device. It is asked for afresh at each call
// and not stored.
void* Widget_Playback_FileDownload::connection() const
{
    return m_channel && m_channel->m_device ? m_channel->m_device->devConnection() : nullptr;
}

// ---- the form ---------------------------------------------------------------------------------------

void Widget_Playback_FileDownload::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    modes->setSpacing(13);
    // The object names given here are also what the member button() searches by.
    auto button = [this](const char* name, int text, QSize size) {
        auto* b = new QPushButton(LoadStringFromID(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(size);
        return b;
    };
    m_filesButton = button("downfilesButton", 1125, QSize(121, 29));
    m_dateButton = button("downdateButton", 1126, QSize(121, 29));
    modes->addWidget(m_filesButton);
    modes->addWidget(m_dateButton);
    modes->addStretch(1);
    layout->addLayout(modes);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("loadfileframe"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* frameLayout = new QVBoxLayout(frame);
    m_stack = new QStackedWidget(frame);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    frameLayout->addWidget(m_stack);
    layout->addWidget(frame, 1);

    m_table = new QTableWidget(0, 5);
    m_table->setObjectName(QStringLiteral("filetable"));
    m_table->setHorizontalHeaderLabels({LoadStringFromID(1129), LoadStringFromID(1119), LoadStringFromID(1120),
                                        LoadStringFromID(1130), LoadStringFromID(1131)});
    // Four widths serve five columns: the last one, which shows state and progress, stretches over
    // the remaining room.
    const int widths[] = {80, 140, 140, 110};
    for (int c = 0; c < 4; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setFixedHeight(30);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    // The box is a child of the header and placed by hand, as a table header has no check box of
    // its own. Its position fits the fixed header height of 30.
    m_headerBox = new QCheckBox(m_table->horizontalHeader());
    m_headerBox->setGeometry(10, 7, 16, 16);
    m_stack->addWidget(m_table);

    auto* spanPage = new QWidget;
    auto* spanLayout = new QGridLayout(spanPage);
    auto* fromCaption = new QLabel(LoadStringFromID(1119), spanPage);
    auto* toCaption = new QLabel(LoadStringFromID(1120), spanPage);
    spanLayout->addWidget(fromCaption, 0, 1);
    spanLayout->addWidget(toCaption, 0, 2);
    m_spanBox = new QCheckBox(LoadStringFromID(1115), spanPage);
    m_spanBox->setObjectName(QStringLiteral("durationBox"));
    m_start = new TqDateTimeEdit(spanPage);
    m_start->setObjectName(QStringLiteral("m_pDateStart"));
    m_end = new TqDateTimeEdit(spanPage);
    m_end->setObjectName(QStringLiteral("m_pDateEnd"));
    // Both fields start disabled; ticking the span's box enables them, as long as no run is going.
    for (TqDateTimeEdit* e : {m_start, m_end}) {
        e->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2036, 12, 31), QTime(23, 59, 59)));
        e->setDisplayFormat(QStringLiteral("yyyy-M-d H:mm:ss"));
        e->setDateTime(QDateTime::currentDateTime());
        e->setEnabled(false);
    }
    m_bar = new QProgressBar(spanPage);
    m_bar->setObjectName(QStringLiteral("durationBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_count = new QLabel(QStringLiteral("0/0"), spanPage);
    m_count->setObjectName(QStringLiteral("label_downNo"));
    m_count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    spanLayout->addWidget(m_spanBox, 1, 0);
    spanLayout->addWidget(m_start, 1, 1);
    spanLayout->addWidget(m_end, 1, 2);
    spanLayout->addWidget(m_bar, 1, 3);
    spanLayout->addWidget(m_count, 1, 4);
    spanLayout->setRowStretch(2, 1);
    m_stack->addWidget(spanPage);

    auto* sizes = new QGridLayout;
    auto* sizeCaption = new QLabel(LoadStringFromID(1127), this);
    sizeCaption->setFixedSize(200, 20);
    m_selectionSize = new QLabel(megabytes(0), this);
    m_selectionSize->setObjectName(QStringLiteral("sfsizedisplay"));
    auto* spaceCaption = new QLabel(LoadStringFromID(1128), this);
    spaceCaption->setFixedSize(200, 20);
    m_freeSpace = new QLabel(this);
    m_freeSpace->setObjectName(QStringLiteral("dspacesizedisplay"));
    sizes->addWidget(sizeCaption, 0, 0);
    sizes->addWidget(m_selectionSize, 0, 1);
    sizes->addWidget(spaceCaption, 1, 0);
    sizes->addWidget(m_freeSpace, 1, 1);
    layout->addLayout(sizes);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(15);
    m_downloadButton = button("downloadButton", 1123, QSize(90, 25));
    m_stopButton = button("stopButton", 1124, QSize(90, 25));
    m_cancelButton = button("cancelButton", 1496, QSize(90, 25));
    actions->addStretch(1);
    actions->addWidget(m_downloadButton);
    actions->addWidget(m_stopButton);
    actions->addWidget(m_cancelButton);
    layout->addLayout(actions);
    m_downloadButton->setEnabled(true);
    m_stopButton->setEnabled(false);

    connect(m_filesButton, &QPushButton::clicked, this, &Widget_Playback_FileDownload::slot);
    connect(m_dateButton, &QPushButton::clicked, this, &Widget_Playback_FileDownload::slot_1);
    connect(m_table, &QTableWidget::itemChanged, this, &Widget_Playback_FileDownload::changeTest);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &Widget_Playback_FileDownload::selectionChanged);
    // Uses clicked, which Qt emits for the user's click but not for setCheckState(). changeTest()
    // can therefore update the box without setting off checkAllstate().
    connect(m_headerBox, &QCheckBox::clicked, this, &Widget_Playback_FileDownload::checkAllstate);
    connect(m_downloadButton, &QPushButton::clicked, this, &Widget_Playback_FileDownload::download);
    connect(m_stopButton, &QPushButton::clicked, this, &Widget_Playback_FileDownload::stopdownload);
    connect(m_cancelButton, &QPushButton::clicked, this, &Widget_Playback_FileDownload::cancel);
    connect(m_spanBox, &QCheckBox::toggled, this, [this](bool on) {
        // The span stays as it is while a run uses it.
        m_start->setEnabled(on && !m_running);
        m_end->setEnabled(on && !m_running);
    });
    // A change of the end is checked at once, so the size and the count are shown before Download
    // is pressed. During a run it is ignored, since a new plan would replace the one being worked
    // through.
    connect(m_end, &TqDateTimeEdit::dateChangeEvent, this, [this](QDateTime end) {
        if (!m_running)
            GetFileNumAndSize(end);
    });
}

// Looks the button up by the object name set in buildForm(); an unknown name gives null.
QPushButton* Widget_Playback_FileDownload::button(const QString& name) const { return findChild<QPushButton*>(name); }
QString Widget_Playback_FileDownload::selectionSizeText() const { return m_selectionSize->text(); }
QString Widget_Playback_FileDownload::freeSpaceText() const { return m_freeSpace->text(); }
QString Widget_Playback_FileDownload::countText() const { return m_count->text(); }
int Widget_Playback_FileDownload::barValue() const { return m_bar->value(); }

// Row i shows record i, and the rest of the class relies on that match: row numbers are used as
// indexes into m_records and the other way round.
void Widget_Playback_FileDownload::fillTable()
{
    if (m_day.isValid()) {
        // Only the date is replaced; the time already in each field stays.
        m_start->setDateTime(QDateTime(m_day, m_start->time()));
        m_end->setDateTime(QDateTime(m_day, m_end->time()));
    }
    // Each item set below makes the table emit itemChanged. The flag keeps changeTest() from
    // recounting for every cell, and one call after the loop does it once.
    m_filling = true;
    const int n = m_records ? m_records->size() : 0;
    for (int i = 0; i < n; ++i) {
        const _recfile_info_t& info = m_records->at(i);
        m_table->insertRow(i);
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignVCenter);
        // A record still queued from before comes up ticked, so the tick and the state agree from
        // the start.
        number->setCheckState(info.state == PlaybackRecord::Queued ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(i, 0, number);
        const QString start = startText(info.record.start);
        auto* startItem = new QTableWidgetItem(start);
        startItem->setData(Qt::UserRole, start);
        m_table->setItem(i, 1, startItem);
        m_table->setItem(i, 2, new QTableWidgetItem(endText(info.record.end)));
        m_table->setItem(i, 3, new QTableWidgetItem(megabytes(info.record.length)));
        m_table->setItem(i, 4, new QTableWidgetItem);
        setRowState(i, info.state);
    }
    m_filling = false;
    changeTest(nullptr);
    // Selecting a row brings selectionChanged() through the table's signal. An empty table sends
    // none, so it is called directly to fill in the free space.
    if (n > 0)
        m_table->selectRow(0);
    else
        selectionChanged();
}

// Writes the state to the record and to the row together, so the list that timeOut() reads and the
// text on screen don't drift apart. A row out of range changes neither.
void Widget_Playback_FileDownload::setRowState(int row, int state)
{
    if (m_records && row >= 0 && row < m_records->size())
        (*m_records)[row].state = state;
    if (QTableWidgetItem* cell = m_table->item(row, 4)) {
        cell->setData(Qt::UserRole, state);
        cell->setText(LoadStringFromID(stateText(state)));
    }
}

// ---- selection and space ----------------------------------------------------------------------------------

void Widget_Playback_FileDownload::changeTest(QTableWidgetItem*)
{
    if (m_filling)
        return;
    m_headerBox->setTristate(true);
    int checked = 0;
    quint64 bytes = 0;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        if (m_table->item(i, 0)->checkState() == Qt::Checked) {
            ++checked;
            if (m_records && i < m_records->size())
                bytes += m_records->at(i).record.length;
        }
    }
    // Zero is tested first, so an empty table shows the box unticked although 0 also equals its
    // row count. With 2 of 5 rows ticked the box is partly checked.
    m_headerBox->setCheckState(checked == 0 ? Qt::Unchecked
                                            : (checked == m_table->rowCount() ? Qt::Checked : Qt::PartiallyChecked));
    m_selectionSize->setText(megabytes(bytes));
}

void Widget_Playback_FileDownload::checkAllstate()
{
    // With three states, a click turns unchecked into partly checked, partly into checked, and
    // checked into unchecked. Anything but unchecked is taken as "all", so only a click on a full
    // box clears the rows.
    const bool all = m_headerBox->checkState() != Qt::Unchecked;
    m_headerBox->setTristate(false);
    m_headerBox->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    // Every row changed here runs changeTest(), which sets the header box again, to partly checked
    // while only some rows are done. The wish is therefore read from "all" and not from the box.
    for (int i = 0; i < m_table->rowCount(); ++i)
        m_table->item(i, 0)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
}

void Widget_Playback_FileDownload::selectionChanged()
{
    // The folder the next download goes to, measured as itself (a disk
    // mounted below the root counts, and the root's reserve does not).
    const QString path = m_channel ? FileSearch::getRecordFileName(m_channel, FileSearch::DownloadRecord) : QString();
    TQDiskSpace::Space space;
    // Stays 0 when there is no channel or the measurement fails, so the label then reads "0M".
    quint64 free = 0;
    if (!path.isEmpty() && TQDiskSpace::system()->measure(QFileInfo(path).absolutePath(), space))
        free = space.freeMB;
    else
        qCWarning(lcPlayback) << "the free space of the download folder cannot be read";
    m_freeSpace->setText(kSizeForm.arg(free));
}

// ---- modes -------------------------------------------------------------------------------------------------

void Widget_Playback_FileDownload::slot()
{
    m_stack->setCurrentIndex(0);
    m_byDate = false;
}

void Widget_Playback_FileDownload::slot_1()
{
    m_stack->setCurrentIndex(1);
    m_byDate = true;
}

// The message and the resets depend on the change of state, so the old m_running is compared
// before it is overwritten. A run that saved no file ends without the folder message.
void Widget_Playback_FileDownload::setRunning(bool running)
{
    if (running && !m_running) {
        m_toldUnreachable = false;
        m_savedFolder.clear();
    } else if (!running && m_running && !m_savedFolder.isEmpty()) {
        // As a snapshot names its file: the files are listed under Files,
        // but the operator looking for them on disk needs the folder.
        Msg() << LoadStringFromID(4610).arg(QDir::toNativeSeparators(m_savedFolder));
    }
    m_running = running;
    m_downloadButton->setEnabled(!running);
    m_stopButton->setEnabled(running);
    m_spanBox->setEnabled(!running);
    m_start->setEnabled(!running && m_spanBox->isChecked());
    m_end->setEnabled(!running && m_spanBox->isChecked());
}

// ---- the span -----------------------------------------------------------------------------------------------

bool Widget_Playback_FileDownload::GetFileNumAndSize(QDateTime endTime)
{
    const QDateTime from = m_start->dateTime();
    const QList<_recfile_info_t> none;
    // Marks of earlier checks are cleared; the plan queues afresh.
    if (m_records)
        for (int i : m_plan.queued)
            if (i < m_records->size() && m_records->at(i).state == PlaybackRecord::Queued)
                (*m_records)[i].state = PlaybackRecord::NotChosen;
    // Comes after the clearing above, because the plan is worked out from the list together with
    // its states. Without a list an empty one is used.
    m_plan = DownloadSpan::plan(m_records ? *m_records : none, from, endTime);
    switch (m_plan.verdict) {
    case DownloadSpan::StartNotBeforeEnd: Msg() << LoadStringFromID(1136); break;
    case DownloadSpan::OutsideRecordings: Msg() << LoadStringFromID(1137); break;
    case DownloadSpan::AllDownloaded: Msg() << LoadStringFromID(1138); break;
    case DownloadSpan::Accepted: break;
    }
    m_selectionSize->setText(megabytes(m_plan.bytes));
    if (m_plan.verdict != DownloadSpan::Accepted) {
        m_filesButton->setEnabled(true);
        m_plan = DownloadSpan::Plan();
        return false;
    }
    // The plan holds only indexes; timeOut() starts a record only if its state is Queued as well.
    for (int i : m_plan.queued)
        (*m_records)[i].state = PlaybackRecord::Queued;
    if (!m_plan.queued.isEmpty())
        m_filesButton->setEnabled(false);
    // The run cuts its files to these copies, so they must be the same two times the plan was made
    // with.
    m_spanFrom = from;
    m_spanTo = endTime;
    m_count->setText(QStringLiteral("0 / %1").arg(m_plan.queued.size()));
    return true;
}

// ---- runs ----------------------------------------------------------------------------------------------------

void Widget_Playback_FileDownload::download()
{
    if (m_byDate) {
        if (m_running || !m_records || m_records->isEmpty())
            return;
        // Without the span's box there is nothing to fetch: the press is
        // refused, and said so, instead of starting a run that never ticks.
        if (!m_spanBox->isChecked()) {
            Msg() << LoadStringFromID(4313);
            return;
        }
        m_total = 0;
        if (!GetFileNumAndSize(m_end->dateTime()))
            return;
        // Both ends must lie on the day taken from the playback window; a span reaching into
        // another day is refused.
        if (m_start->date() != m_day || m_end->date() != m_day) {
            Msg() << LoadStringFromID(1763);
            return;
        }
        m_total = m_plan.queued.size();
        m_started = 0;
        setRunning(true);
        m_timer->start();
        return;
    }
    if (m_running || !m_records || m_records->isEmpty())
        return;
    setRunning(true);
    for (int i = 0; i < m_table->rowCount(); ++i) {
        const bool ticked = m_table->item(i, 0)->checkState() == Qt::Checked;
        const int state = m_records->at(i).state;
        // Records already downloaded are passed over even when ticked. With three rows ticked and
        // one of them downloaded, two are queued and m_total grows by 2.
        if (ticked && (state == PlaybackRecord::NotChosen || state == PlaybackRecord::Queued)) {
            setRowState(i, PlaybackRecord::Queued);
            ++m_total;
            m_dateButton->setEnabled(false);
        } else if (!ticked && state == PlaybackRecord::Queued) {
            setRowState(i, PlaybackRecord::NotChosen);
        }
    }
    // If no row was ticked, the first tick finds nothing queued and ends the run.
    m_timer->start();
}

// Starts at most one download at a time: while one runs, the tick returns at once. The next file
// is found by its Queued state, so no separate position in the queue is kept.
void Widget_Playback_FileDownload::timeOut()
{
    if (!m_running || m_downloading)
        return;
    bool started = false;
    if (m_byDate) {
        for (int i : m_plan.queued) {
            // Once a start succeeds, m_downloading makes the loop skip the rest. After a failed
            // start the loop goes on and tries the next record within the same tick.
            if (m_downloading || i >= m_records->size() || m_records->at(i).state != PlaybackRecord::Queued)
                continue;
            // Only the part of the recording inside the span is requested, and the file is named
            // after the time that goes with that part.
            const DownloadSpan::Piece piece = DownloadSpan::clip(m_records->at(i).record, m_spanFrom, m_spanTo);
            // Set before the start, because reports carry no index here and are applied to
            // m_current.
            m_current = i;
            // Counts attempts, including failed ones, so that it can reach m_total even if some
            // files are refused.
            ++m_started;
            started = true;
            startFile(i, piece.request, piece.fileTime);
        }
    } else {
        // By files the loop ends after one attempt, whether it worked or not; a refused file is
        // followed by the next one on a later tick.
        for (int i = 0; i < m_records->size() && !started; ++i) {
            if (m_records->at(i).state != PlaybackRecord::Queued)
                continue;
            m_current = i;
            ++m_started;
            started = true;
            startFile(i, m_records->at(i).record, PlaybackRecord::startOf(m_records->at(i).record));
        }
    }
    // Nothing left to start: the run ends (the timer ticks on idle until
    // the next Stop). By files a failed start is followed by one more tick.
    if (!m_downloading && (m_byDate || !started)) {
        setRunning(false);
        m_filesButton->setEnabled(true);
        m_dateButton->setEnabled(true);
    }
}

// Returns true when the adapter hands out a handle, and only then are m_handle and m_downloading
// set. On failure the record goes back to NotChosen; left as Queued it would be tried again on
// every tick.
bool Widget_Playback_FileDownload::startFile(int index, const RecordDetailRsp& request, const QDateTime& fileTime)
{
    if (!m_byDate)
        m_table->selectRow(index);
    const QString path = m_channel ? FileSearch::getRecordFileName(fileTime, m_channel, FileSearch::DownloadRecord) : QString();
    char buffer[260];
    // The adapter gets a pointer to the request, so it is kept in a member that outlasts this
    // call. The tracker is reset before the start, so the new file isn't judged by reports of the
    // one before.
    m_request = request;
    m_tracker.reset();
    _TQ_DOWNLOAD_* handle = nullptr;
    // A path that can't be copied into the fixed buffer counts as a failed start, and the adapter
    // is not called.
    if (m_channel && m_channel->m_device && FileSearch::QMemcpy(buffer, path, sizeof buffer)) {
        QTQNetDownloadRecordParam param{};
        param.channel = m_channel->NO;
        param.record = &m_request;
        param.path = buffer;
        param.user = this;
        param.receiver = this;
        handle = TQSeam<PlaybackAdapter>::one().startDownload(connection(), &param);
    }
    if (!handle) {
        // A device that has gone away refuses every start: said once a run,
        // so that "not downloaded" is not all the operator sees.
        const TQDevice* device = m_channel ? m_channel->m_device : nullptr;
        if (!m_toldUnreachable && (!device || device->devStatus() != TQDevice::DEV_ONLINE)) {
            m_toldUnreachable = true;
            Msg() << LoadStringFromID(1113);
        }
        if (m_byDate)
            (*m_records)[index].state = PlaybackRecord::NotChosen;
        else
            setRowState(index, PlaybackRecord::NotChosen);
        m_downloading = false;
        return false;
    }
    m_handle = handle;
    // Remembered so that finishFile() can name the folder once the file is complete.
    m_currentPath = path;
    if (m_byDate)
        (*m_records)[index].state = PlaybackRecord::Downloading;
    else
        setRowState(index, PlaybackRecord::Downloading);
    m_downloading = true;
    return true;
}

// The type is tested before the cast, as other events can arrive here too. The tracker turns the
// raw status into progress, finished, failed or still running, and only finished and failed close
// the file.
void Widget_Playback_FileDownload::customEvent(QEvent* event)
{
    if (event->type() != kDownloadReport)
        return;
    const auto* e = static_cast<QFileEvent*>(event);
    switch (m_tracker.report(unsigned(e->status()))) {
    case DownloadStatus::Tracker::Progress: {
        const int percent = DownloadStatus::shownPercent(e->value());
        if (m_byDate) {
            m_bar->setValue(percent);
            // Shows the file being fetched out of all in the run, for example "2 / 5", while the
            // bar shows the progress of that one file.
            m_count->setText(QStringLiteral("%1 / %2").arg(m_started).arg(m_total));
        } else if (QTableWidgetItem* cell = m_table->item(m_current, 4)) {
            cell->setText(QStringLiteral("%1%").arg(percent));
        }
        break;
    }
    case DownloadStatus::Tracker::Finished: finishFile(true); break;
    case DownloadStatus::Tracker::Failed: finishFile(false); break;
    case DownloadStatus::Tracker::Running: break;
    }
}

// Closes the current file after success or failure. The test of m_handle makes a second closing
// report harmless, since the first one clears the handle.
void Widget_Playback_FileDownload::finishFile(bool complete)
{
    if (!m_handle || !m_channel || !m_channel->m_device)
        return;
    // Only a file the device finished counts as downloaded; a download
    // that closed after an error is offered again.
    const int state = complete ? PlaybackRecord::Downloaded : PlaybackRecord::NotChosen;
    if (complete)
        m_savedFolder = QFileInfo(m_currentPath).absolutePath();
    if (m_byDate) {
        if (complete)
            m_bar->setValue(100);
        if (m_current >= 0 && m_current < m_records->size())
            (*m_records)[m_current].state = state;
    } else {
        setRowState(m_current, state);
        // Taking the tick away also lowers the selected size, through changeTest(), and keeps the
        // file out of the next run.
        if (complete)
            m_table->item(m_current, 0)->setCheckState(Qt::Unchecked);
    }
    // The adapter is told to stop even after a complete download; the handle is not used again
    // after this call.
    TQSeam<PlaybackAdapter>::one().stopDownload(connection(), m_handle);
    m_handle = nullptr;
    // Lets the next tick start another file. The run itself ends there too, when timeOut() finds
    // nothing left.
    m_downloading = false;
    // True for the last file of a run: with m_total at 3, when the third started file closes. The
    // counts go back to 0, because by files download() adds to m_total without clearing it first.
    if (m_started == m_total) {
        if (m_byDate) {
            m_filesButton->setEnabled(true);
            m_count->setText(LoadStringFromID(1135));
            m_plan = DownloadSpan::Plan();
        } else {
            m_dateButton->setEnabled(true);
        }
        m_total = 0;
        m_started = 0;
    }
}

// Interrupts the current file without counting it as done or failed. It does nothing when no
// download is live.
void Widget_Playback_FileDownload::stopCurrentFile()
{
    if (!m_handle || !m_channel || !m_channel->m_device)
        return;
    if (m_byDate) {
        (*m_records)[m_current].state = PlaybackRecord::Queued;
        m_bar->setValue(0);
        m_count->setText(QStringLiteral("0/0"));
    } else {
        // The file goes back to Queued and is ticked again, so the next press of Download by files
        // fetches it once more.
        setRowState(m_current, PlaybackRecord::Queued);
        m_table->item(m_current, 0)->setCheckState(Qt::Checked);
    }
    TQSeam<PlaybackAdapter>::one().stopDownload(connection(), m_handle);
    m_handle = nullptr;
    m_downloading = false;
}

// Serves the Stop button, cancel() and the destructor. The timer is stopped before the current
// file is closed, so no tick can start the next queued file.
void Widget_Playback_FileDownload::stopdownload()
{
    // Cleared ahead of setRunning(false), which then sees no change from running to stopped and
    // doesn't show the folder message; it only resets the buttons and fields.
    m_running = false;
    m_timer->stop();
    if (m_byDate)
        m_filesButton->setEnabled(true);
    else
        m_dateButton->setEnabled(true);
    stopCurrentFile();
    m_total = 0;
    m_started = 0;
    setRunning(false);
}

void Widget_Playback_FileDownload::cancel()
{
    // The download is ended before the dialog asks to be closed, so the adapter is no longer
    // working for it by then.
    if (m_handle)
        stopdownload();
    emit doneRequest(ResultCancel, nullptr);
}
