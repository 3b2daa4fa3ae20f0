/*
 * Shows the alarm and event tables on a stack and reacts to clicks and filter changes on the alarm
 * table. The constructor attaches the models, sets the first column widths and then connects the
 * model's changes to fitFileColumns, which sizes the two file columns again whenever rows arrive,
 * the order changes or the table is resized. A click is traced from its index to an alarm and
 * then, by column, to the picture viewer or the video window. The check boxes do not filter here:
 * their state is handed to the shared ShellAlarmList as a list of type numbers.
 */
#include "Widget_StatusWidget.h"
#include "ShellAlarmList.h"
#include "ShellDialogs.h"
#include "TQAlarmTableView.h"
#include "Widget_StatusBottom.h"
#include "Window_Main.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_Events.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQSeam.h>
#include <TqButtonItemDelegate.h>
#include <TqItemDelegate.h>
#include <Widget_DialogBase.h>

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// These positions must agree with the model's column order and with the width table in the
// constructor, where both entries are 130.
constexpr int SnapshotColumn = 6;
constexpr int RecordColumn = 7;

void setUp(TQAlarmTableView* table, QAbstractItemModel* model)
{
    // The model may be null, as it is for the event table when there is no event source; the table
    // then stays empty.
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate.
    table->setItemDelegate(new TqItemDelegate(table));
    table->setShowGrid(false);
    table->setSortingEnabled(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

} // namespace

Widget_StatusWidget::Widget_StatusWidget(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
    , m_bottom(new Widget_StatusBottom(this))
    , m_alarmTable(new TQAlarmTableView(this))
    , m_eventTable(new TQAlarmTableView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    layout->addWidget(m_bottom);

    setUp(m_alarmTable, TQSeam<ShellAlarmList>::one().alarmModel());
    // A column delegate takes precedence over the table's general one, so only the snapshot cells
    // are drawn by it. The table is its parent and frees it.
    m_alarmTable->setItemDelegateForColumn(SnapshotColumn, new TqButtonItemDelegate(m_alarmTable));
    const int widths[] = {40, 30, 30, 30, 30, 30, 130, 130};
    for (int c = 0; c < 8; ++c)
        m_alarmTable->setColumnWidth(c, widths[c]);
    Model_Events* events = Model_ServiceLocator::getEvents();
    setUp(m_eventTable, events ? events->model : nullptr);
    m_eventTable->setColumnWidth(0, 130);
    m_stack->addWidget(m_alarmTable);
    m_stack->addWidget(m_eventTable);
    // The order of the two addWidget calls fixes the page numbers: 0 is the alarm table, 1 the
    // event table.
    m_stack->setCurrentIndex(0);

    // By name: the alarm is an opaque type on this layer.
    connect(m_alarmTable, SIGNAL(alarmInserted(Model_Alarm*)), this, SIGNAL(alarmInserted(Model_Alarm*)));
    connect(m_alarmTable, &QAbstractItemView::clicked, this, &Widget_StatusWidget::clicked);
    for (QCheckBox* box : {m_bottom->motionBox(), m_bottom->alarmInputBox(), m_bottom->videoLossBox()})
        connect(box, &QCheckBox::stateChanged, this, &Widget_StatusWidget::stateChanged);
    // The model can be null, and the connections need an object to attach to.
    if (QAbstractItemModel* alarms = m_alarmTable->model()) {
        connect(alarms, &QAbstractItemModel::rowsInserted, this, &Widget_StatusWidget::fitFileColumns);
        connect(alarms, &QAbstractItemModel::modelReset, this, &Widget_StatusWidget::fitFileColumns);
        connect(alarms, &QAbstractItemModel::layoutChanged, this, &Widget_StatusWidget::fitFileColumns);
    }
    m_alarmTable->installEventFilter(this);
}

bool Widget_StatusWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: the event goes on to the base class and still reaches the
    // table.
    if (watched == m_alarmTable && event->type() == QEvent::Resize)
        fitFileColumns();
    return QWidget::eventFilter(watched, event);
}

void Widget_StatusWidget::fitFileColumns()
{
    // The file names are what the operator clicks to see the snapshot or
    // the recording, and they differ only towards their ends: each column
    // takes its longest name whole, and where the window is too narrow for
    // the last one the table scrolls sideways instead of cutting it.
    QHeaderView* header = m_alarmTable->horizontalHeader();
    // QTableView makes sizeHintForColumn protected, while QAbstractItemView has it public, hence
    // the pointer to the base class.
    const QAbstractItemView* view = m_alarmTable;
    // The floor of 130 also covers the -1 that a view without a model returns.
    const int snapshot = qMax(130, view->sizeHintForColumn(SnapshotColumn));
    // The column only grows here, so a width the operator has dragged larger is kept.
    if (header->sectionSize(SnapshotColumn) < snapshot)
        m_alarmTable->setColumnWidth(SnapshotColumn, snapshot);
    const int record = qMax(130, view->sizeHintForColumn(RecordColumn));
    int before = 0;
    for (int c = 0; c < RecordColumn; ++c)
        before += header->sectionSize(c);
    // With the first widths, columns 0 to 6 take 40 + 5 x 30 + 130 = 320 pixels. In a viewport of
    // 700 that leaves 380: a recording name of 350 fits and the column stretches to the edge,
    // while one of 400 does not, so stretching goes off and the column is set to 400.
    const bool room = header->viewport()->width() - before >= record;
    if (header->stretchLastSection() != room)
        header->setStretchLastSection(room);
    // The width is set only when stretching is off, since a stretched last section takes its size
    // from the header.
    if (!room && header->sectionSize(RecordColumn) != record)
        m_alarmTable->setColumnWidth(RecordColumn, record);
}

void Widget_StatusWidget::setCurrentIndex(int index)
{
    m_stack->setCurrentIndex(index);
}

// Replaces the narrow starting widths: six columns now take 780 pixels, which leaves less room for
// the last one, so the file columns must be fitted again afterwards.
void Widget_StatusWidget::setColumnWidth()
{
    for (int c = 0; c < 6; ++c)
        m_alarmTable->setColumnWidth(c, 130);
    fitFileColumns();
}

// The argument is ignored and all three boxes are read again, so the list is complete whichever
// box changed. Motion and alarm input ticked give 0 and 1; with no box ticked the list is empty.
void Widget_StatusWidget::stateChanged(int)
{
    QVector<int> types;
    if (m_bottom->motionBox()->isChecked())
        types << 0;
    if (m_bottom->videoLossBox()->isChecked())
        types << 2;
    if (m_bottom->alarmInputBox()->isChecked())
        types << 1;
    TQSeam<ShellAlarmList>::one().setShowAlarmType(types);
    setColumnWidth();
}

void Widget_StatusWidget::clicked(const QModelIndex& index)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    // An index that leads to no alarm is dropped here, so both open methods can count on a
    // non-null pointer.
    Model_Alarm* alarm = TQAlarmTableView::alarmAt(index);
    if (!alarm)
        return;
    if (index.column() == SnapshotColumn)
        openSnapshot(alarm);
    else if (index.column() == RecordColumn)
        openRecording(alarm);
}

void Widget_StatusWidget::openSnapshot(Model_Alarm* alarm)
{
    ShellAlarmList& list = TQSeam<ShellAlarmList>::one();
    QString path = list.snapshotPath(alarm);
    if (path.isEmpty())
        return;
    // The path with forward slashes is stored back in the alarm, so later readers of it get the
    // same form.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    list.setSnapshotPath(alarm, path);
    const QFileInfo file(path);
    // Checked before a viewer is made, so a missing file costs a message and no dialog.
    if (!file.exists()) {
        Msg() << LoadStringFromID(1187) << path << LoadStringFromID(1188);
        return;
    }
    // The factory result may be null or a widget that is no LocalPictureViewer; the cast yields
    // null for both. Deleting it then frees the wrong kind of widget and does nothing for null.
    Widget_DialogBase* content = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makePictureViewer(); });
    auto* viewer = dynamic_cast<LocalPictureViewer*>(content);
    if (!viewer) {
        delete content;
        return;
    }
    auto* dialog = new Dialog_Base(content, LoadStringFromID(1186), this);
    // One viewer per click, freed when the operator closes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    fixFrameSize(dialog, QSize(800, 600));
    viewer->openNewPicture(file.absoluteFilePath());
    dialog->showInFront(window());
}

void Widget_StatusWidget::openRecording(Model_Alarm* alarm)
{
    Msg() << LoadStringFromID(1189);
    ShellAlarmList& list = TQSeam<ShellAlarmList>::one();
    const QString path = list.recordPath(alarm);
    if (path.isEmpty())
        return;
    // Milliseconds since the epoch become microseconds: 1500 ms is passed on as 1500000.
    const quint64 time = quint64(list.alarmTime(alarm).toMSecsSinceEpoch()) * 1000;
    Window_Main::openVideo(path, time);
}
