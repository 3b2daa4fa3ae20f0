/*
 * Edits the weekly recording strategies and shows in the channel tree which channels use the
 * selected one. Eight time boards hold a strategy's hours: board 0 belongs to the every-day box,
 * board d + 1 to day box d. A disabled board means that no time is stored for it, so enabling and
 * disabling boards decides what a save writes. Selecting another strategy first stores the boards
 * of the one being left, then clears the editor and loads the new one. The save button also checks
 * and stores the switch time and the stream type, which are changed under the manager's schedule
 * lock.
 */
#include "Widget_local_record_schedule.h"

#include "TQLocalRecordOperator.h"
#include "TQLocalRecordStrategy.h"
#include "TQLocalRecordStrategyTime.h"
#include "TQRecordScheModelManager.h"
#include "Widget_RecordSche_time.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCheckRoleDelegate.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>
#include <TQUsersModel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace {

// With no rights object, the answer is no.
bool mayEditSchedules()
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionLocalRecordSchedule();
}

} // namespace

// The order matters: init fills the widgets that CreateWidget made, and the signals are connected
// after that, so filling the list does not run CurItemChangedRes and save half-built boards. The
// rights come after init because they depend on whether the every-day box was ticked by the loaded
// strategy.
Widget_local_record_schedule::Widget_local_record_schedule(QWidget* parent, TQRecordScheModelManager* manager,
                                                           TQGroupsModel* groups)
    : QFrame(parent),
      m_manager(manager ? manager : TQRecordScheModelManager::getInstance()),
      m_groups(groups ? groups : Model_ServiceLocator::getGroups())
{
    CreateWidget();
    init();
    CreateConnection();
    initRecordScheduleUserRight();
    InitText();
}

Widget_local_record_schedule::~Widget_local_record_schedule() = default;

void Widget_local_record_schedule::CreateWidget()
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    m_pTreeView = new TQRecordScheTreeView(this);
    m_pTreeView->setMaximumWidth(210);
    row->addWidget(m_pTreeView);

    auto* groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    m_groupBox = groupBox;
    auto* strategyRow = new QHBoxLayout(groupBox);
    strategyRow->setSpacing(3);
    strategyRow->setContentsMargins(6, 10, 10, 12);
    row->addWidget(groupBox, 1);

    auto* listBox = new QGroupBox(groupBox);
    listBox->setObjectName(QStringLiteral("groupBox_3"));
    m_groupBox3 = listBox;
    listBox->setFixedWidth(201);
    auto* listColumn = new QVBoxLayout(listBox);
    listColumn->setSpacing(3);
    listColumn->setContentsMargins(2, 0, 0, 0);
    m_pPolyceList = new QListWidget(listBox);
    m_pPolyceList->setMaximumWidth(200);
    listColumn->addWidget(m_pPolyceList, 1);
    auto* newDel = new QHBoxLayout;
    // setStyles finds this layout by its name, so the two strings must stay the same.
    newDel->setObjectName(QStringLiteral("m_NewDelLayout"));
    newDel->addStretch();
    m_pNewStrategy = new QPushButton(listBox);
    m_pDelStrategy = new QPushButton(listBox);
    m_pDelStrategy->setMaximumWidth(75);
    newDel->addWidget(m_pNewStrategy);
    newDel->addWidget(m_pDelStrategy);
    listColumn->addLayout(newDel);
    strategyRow->addWidget(listBox);

    m_forward = new QToolButton(groupBox);
    m_forward->setMaximumWidth(15);
    m_forward->setEnabled(false);
    strategyRow->addWidget(m_forward);

    m_p2 = new QFrame(groupBox);
    strategyRow->addWidget(m_p2, 1);

    // These editor controls get their parent here but no place yet; createtimeQuantumFrame lays
    // them out together with the boards.
    m_pEveryDay = new QCheckBox(m_p2);
    for (int d = 0; d < 7; ++d)
        m_dayBoxes << new QCheckBox(m_p2);
    for (QCheckBox* box : QList<QCheckBox*>{m_pEveryDay} + m_dayBoxes) {
        box->setFixedHeight(30);
        box->setFixedWidth(110);
    }
    m_mainStream = new QCheckBox(m_p2);
    m_subStream = new QCheckBox(m_p2);
    m_mainStream->setMinimumWidth(90);
    m_subStream->setMinimumWidth(90);
    m_switchTime = new QLineEdit(m_p2);
    m_switchTime->setFixedWidth(50);
    // A number such as 3 can still stand in the field, as it might become 30, and so can an empty
    // text. SaveStrategyResponse has to test for both.
    m_switchTime->setValidator(new QIntValidator(5, 60, m_switchTime));
    m_switchBefore = new QLabel(m_p2);
    m_switchBefore->setFixedWidth(115);
    m_switchAfter = new QLabel(m_p2);
    m_streamLabel = new QLabel(m_p2);
    m_SavePolyce = new QPushButton(m_p2);
    m_SavePolyce->setMaximumWidth(100);
}

void Widget_local_record_schedule::init()
{
    m_pTreeView->setModel(m_groups);
    m_pTreeView->setObjectName(QStringLiteral("TreeView"));
    m_pTreeView->header()->hide();
    m_pTreeView->setAnimated(true);
    m_pTreeView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view does not own its delegate, so the tree is made its parent to have it deleted.
    m_pTreeView->setItemDelegate(new TQRecordScheludeDelege(m_pTreeView));
    m_pTreeView->setIconSize(QSize(25, 25));

    m_manager->initStrategyList(m_pPolyceList);
    m_marked = m_manager->SearchStrategyIdByItem(m_pPolyceList->currentItem());
    // An empty list gets a first strategy. The boards do not exist at this point, so
    // newStrateGyResponse skips loading the times and createtimeQuantumFrame does it below.
    if (m_pPolyceList->count() == 0)
        newStrateGyResponse();
    createtimeQuantumFrame();
    setStyles();
}

void Widget_local_record_schedule::createtimeQuantumFrame()
{
    m_grid = new QGridLayout(m_p2);
    m_grid->setContentsMargins(10, 10, 10, 1);
    m_grid->setVerticalSpacing(20);

    auto row = [](QWidget* a, QWidget* b, QWidget* c) {
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        line->setContentsMargins(1, 1, 1, 1);
        line->addWidget(a);
        line->addWidget(b);
        line->addStretch();
        Q_UNUSED(c);
        return line;
    };
    m_grid->addWidget(m_switchBefore, 0, 0);
    m_grid->addLayout(row(m_switchTime, m_switchAfter, nullptr), 0, 1);
    m_grid->addWidget(m_streamLabel, 1, 0);
    m_grid->addLayout(row(m_mainStream, m_subStream, nullptr), 1, 1);
    // Grid rows 0 and 1 hold the switch time and the stream, so board i goes to row 2 + i: board 0
    // to row 2, board 7 to row 9, with the save button in row 10. The boards start disabled and
    // are enabled by a stored time or a ticked box.
    for (int i = 0; i < 8; ++i) {
        auto* board = new Widget_RecordSche_time(m_p2);
        board->setDisabled1(true);
        m_boards << board;
        m_grid->addWidget(dayBox(i), 2 + i, 0);
        m_grid->addWidget(board, 2 + i, 1);
    }
    m_grid->addWidget(m_SavePolyce, 10, 1, Qt::AlignLeft | Qt::AlignTop);
    m_grid->setRowStretch(10, 1);

    // Has to follow the loop above, since initScheduleTimes reaches into m_boards by day number.
    TQLocalRecordStrategy* strategy = m_manager->SearchStrategyIdByItem(m_pPolyceList->currentItem());
    if (strategy) {
        initScheduleTimes(strategy);
        m_switchTime->setText(QString::number(strategy->SwitchFileTime));
    } else {
        m_switchTime->setText(QStringLiteral("30"));
    }
}

void Widget_local_record_schedule::setStyles()
{
    m_p2->setObjectName(QStringLiteral("StrategyConcrete"));
    m_forward->setObjectName(QStringLiteral("forwordToolButton"));
    m_forward->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("emap-next"))));
    m_forward->setIconSize(QSize(30, 30));
    if (auto* newDel = m_groupBox3->findChild<QHBoxLayout*>(QStringLiteral("m_NewDelLayout")))
        newDel->setSpacing(20);
}

void Widget_local_record_schedule::CreateConnection()
{
    connect(m_pTreeView, &QTreeView::doubleClicked, this, &Widget_local_record_schedule::clickTreeItemRes);
    connect(m_pPolyceList, &QListWidget::itemClicked, this, &Widget_local_record_schedule::clickStrategyWidgetItem);
    // A click on another row brings currentItemChanged and then itemClicked; a click on the row
    // that is already current brings itemClicked alone.
    connect(m_pPolyceList, &QListWidget::currentItemChanged, this, &Widget_local_record_schedule::CurItemChangedRes);
    for (QCheckBox* box : std::as_const(m_dayBoxes))
        connect(box, &QCheckBox::stateChanged, this, &Widget_local_record_schedule::stateChangedRes);
    connect(m_pEveryDay, &QCheckBox::stateChanged, this, &Widget_local_record_schedule::everyDayClickedRes);
    connect(m_pNewStrategy, &QPushButton::clicked, this, &Widget_local_record_schedule::newStrateGyResponse);
    connect(m_pDelStrategy, &QPushButton::clicked, this, &Widget_local_record_schedule::delStrateGyResponse);
    connect(m_SavePolyce, &QPushButton::clicked, this, &Widget_local_record_schedule::SaveStrategyResponse);
    // These two use clicked, which setChecked does not emit, so SetStreamType can set the other
    // box without being called again. The day boxes use stateChanged, so code that sets them must
    // block signals or expect the slot to run.
    connect(m_mainStream, &QCheckBox::clicked, this, &Widget_local_record_schedule::SetStreamType);
    connect(m_subStream, &QCheckBox::clicked, this, &Widget_local_record_schedule::SetStreamType);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_local_record_schedule::curUserChangeRes);
}

void Widget_local_record_schedule::initRecordScheduleUserRight()
{
    const bool may = mayEditSchedules();
    for (QWidget* w : QList<QWidget*>{m_pNewStrategy, m_pDelStrategy, m_SavePolyce, m_switchTime, m_mainStream,
                                      m_subStream, m_pEveryDay})
        w->setEnabled(may);
    // While the every-day box is ticked the single days stay locked, whatever the user's rights.
    for (QCheckBox* box : std::as_const(m_dayBoxes))
        box->setEnabled(may && !m_pEveryDay->isChecked());
}

void Widget_local_record_schedule::InitText()
{
    m_groupBox->setProperty("title", LoadStringFromID(1269));
    m_groupBox3->setProperty("title", LoadStringFromID(1270));
    m_pNewStrategy->setText(LoadStringFromID(1271));
    m_pDelStrategy->setText(LoadStringFromID(1272));
    m_SavePolyce->setText(LoadStringFromID(1273));
    m_pEveryDay->setText(LoadStringFromID(1274));
    // Entry d is the text of day box d. The last entry has the lowest id, so the ids cannot be
    // counted up from the first.
    static const int days[7] = {1547, 1548, 1549, 1550, 1551, 1552, 1546};
    for (int d = 0; d < 7; ++d)
        m_dayBoxes.at(d)->setText(LoadStringFromID(days[d]));
    m_streamLabel->setText(LoadStringFromID(1275));
    m_mainStream->setText(LoadStringFromID(1276));
    m_subStream->setText(LoadStringFromID(1277));
    m_switchBefore->setText(LoadStringFromID(1278));
    m_switchAfter->setText(LoadStringFromID(1279));
}

bool Widget_local_record_schedule::listIsEmpty() const { return m_pPolyceList->count() == 0; }

// Remembers the strategy the tree is marked for, which clickTreeItemRes compares against. Null is
// passed when the last strategy is gone.
void Widget_local_record_schedule::markTree(TQLocalRecordStrategy* strategy)
{
    m_marked = strategy;
    if (m_groups)
        m_groups->updateTreeForRecordStategyID(strategy);
}

// Adds the stored times to what the boards show; days without a stored time keep their state.
// Loading a different strategy therefore needs clearEditor first. An id of -1 loads nothing.
void Widget_local_record_schedule::initScheduleTimes(TQLocalRecordStrategy* strategy)
{
    if (!strategy || strategy->ID == -1)
        return;
    for (const TQLocalRecordStrategyTime* time : m_manager->getStrategyTimesFromStrategyId(strategy->ID)) {
        const int day = time->weekDay;
        // Days 0 to 7 match the eight boards; a stored value outside that range would index past
        // the list.
        if (day < 0 || day > 7)
            continue;
        m_boards.at(day)->initScheTimes(time->NomalRecord);
        m_boards.at(day)->setDisabled1(false);
        // With signals on, ticking the every-day box would run everyDayClickedRes in the middle of
        // loading. Since the slots are kept quiet, the board is enabled by hand above.
        QSignalBlocker quiet(dayBox(day));
        dayBox(day)->setChecked(true);
    }
    // The every-day time overrides the single days. If times for days 0 and 3 are stored, the loop
    // above enables boards 0 and 3 and this one disables board 3 again, so the next save writes
    // day 0 alone.
    if (m_pEveryDay->isChecked()) {
        for (int d = 0; d < 7; ++d) {
            QSignalBlocker quiet(m_dayBoxes.at(d));
            m_dayBoxes.at(d)->setChecked(true);
            m_dayBoxes.at(d)->setEnabled(false);
            m_boards.at(d + 1)->setDisabled1(true);
        }
    }
    // Type 0 is the main stream and 1 the sub stream; another value leaves both boxes as they are.
    if (strategy->LocalRecordStreamType == 0) {
        m_mainStream->setChecked(true);
        m_subStream->setChecked(false);
    } else if (strategy->LocalRecordStreamType == 1) {
        m_mainStream->setChecked(false);
        m_subStream->setChecked(true);
    }
    m_switchTime->setText(QString::number(strategy->SwitchFileTime));
}

// Signals are blocked because the slots behind these boxes would change the boards again and, with
// an empty list, show a message for each box that changes.
void Widget_local_record_schedule::clearEditor()
{
    for (Widget_RecordSche_time* board : std::as_const(m_boards)) {
        board->setDefault();
        board->setDisabled1(true);
    }
    for (QCheckBox* box : QList<QCheckBox*>{m_pEveryDay} + m_dayBoxes) {
        QSignalBlocker quiet(box);
        box->setChecked(false);
    }
}

// The strategy being left is saved first, while the boards still show its times; after clearEditor
// they would be lost. This stores the times alone, not an edited switch time or stream type.
void Widget_local_record_schedule::CurItemChangedRes(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (previous)
        if (TQLocalRecordStrategy* left = m_manager->SearchStrategyIdByItem(previous))
            SaveStrategyByStrateId(left->ID);
    clearEditor();
    if (current)
        if (TQLocalRecordStrategy* strategy = m_manager->SearchStrategyIdByItem(current)) {
            markTree(strategy);
            initScheduleTimes(strategy);
        }
    // Runs after loading, because the day boxes are unlocked or locked by the every-day state the
    // new strategy brought.
    initRecordScheduleUserRight();
}

void Widget_local_record_schedule::clickStrategyWidgetItem(QListWidgetItem* item)
{
    TQLocalRecordStrategy* strategy = m_manager->SearchStrategyIdByItem(item);
    if (!strategy) {
        Msg() << LoadStringFromID(1281);
        return;
    }
    markTree(strategy);
    initScheduleTimes(strategy);
}

void Widget_local_record_schedule::stateChangedRes(int state)
{
    if (listIsEmpty()) {
        Msg() << LoadStringFromID(1282);
        return;
    }
    // The slot serves all seven boxes and finds the day from the sender. The result is -1 when the
    // call does not come from a day box.
    const int day = int(m_dayBoxes.indexOf(qobject_cast<QCheckBox*>(sender())));
    if (day < 0 || state == Qt::PartiallyChecked)
        return;
    m_boards.at(day + 1)->setDisabled1(state == Qt::Unchecked);
}

void Widget_local_record_schedule::everyDayClickedRes(int state)
{
    if (listIsEmpty()) {
        Msg() << LoadStringFromID(1282);
        return;
    }
    if (state == Qt::Checked) {
        // Ticking a day box runs stateChangedRes, which enables that day's board. The loop that
        // disables boards 1 to 7 must therefore come after this one.
        for (QCheckBox* box : std::as_const(m_dayBoxes))
            if (!box->isChecked())
                box->setChecked(true);
        m_boards.at(0)->setDisabled1(false);
        for (int d = 0; d < 7; ++d) {
            m_dayBoxes.at(d)->setEnabled(false);
            m_boards.at(d + 1)->setDisabled1(true);
        }
    } else if (state == Qt::Unchecked) {
        for (QCheckBox* box : std::as_const(m_dayBoxes))
            if (box->isChecked())
                box->setChecked(false);
        m_boards.at(0)->setDisabled1(true);
        for (int d = 0; d < 7; ++d) {
            m_dayBoxes.at(d)->setEnabled(true);
            m_boards.at(d + 1)->setDisabled1(true);
        }
    }
}

// Keeps exactly one stream chosen by giving the other box the opposite state. Clicking the main
// box while it is ticked unticks it and ticks the sub box.
void Widget_local_record_schedule::SetStreamType()
{
    if (sender() == m_mainStream)
        m_subStream->setChecked(!m_mainStream->isChecked());
    else
        m_mainStream->setChecked(!m_subStream->isChecked());
}

void Widget_local_record_schedule::newStrateGyResponse()
{
    m_manager->addRecordStratrgy(m_pPolyceList);
    TQLocalRecordStrategy* strategy = m_manager->SearchStrategyIdByItem(m_pPolyceList->currentItem());
    for (Widget_RecordSche_time* board : std::as_const(m_boards))
        board->setDefault();
    if (!strategy) {
        Msg() << LoadStringFromID(1281);
        return;
    }
    markTree(strategy);
    // The list of boards is empty when init calls this method, and loading times would then index
    // into nothing.
    if (!m_boards.isEmpty())
        initScheduleTimes(strategy);
}

void Widget_local_record_schedule::delStrateGyResponse()
{
    // The manager asks before it takes the schedule lock; a question box
    // never waits under it.
    const int before = m_pPolyceList->count();
    m_manager->delRecordStratrgy(m_pPolyceList, m_ask);
    // The row count tells whether a strategy was really deleted.
    if (m_pPolyceList->count() == before)
        return; // answered no, or the row could not be deleted
    // If a row is left, the current one is marked and loaded as if clicked. If none is left, the
    // tree's mark is cleared so that it does not refer to the deleted strategy.
    if (QListWidgetItem* item = m_pPolyceList->currentItem()) {
        clickStrategyWidgetItem(item);
    } else if (listIsEmpty()) {
        QMutexLocker schedule(&m_manager->scheduleMutex());
        markTree(nullptr);
    }
}

void Widget_local_record_schedule::showFieldTip(int textId)
{
    m_switchTime->setFocus();
    QToolTip::showText(m_switchTime->mapToGlobal(QPoint(0, 0)), LoadStringFromID(textId), m_switchTime);
}

// All checks on the input come before the first change, so a refused save leaves the strategy
// untouched. The strategy itself is stored before its times, and if that fails the times are not
// written.
void Widget_local_record_schedule::SaveStrategyResponse()
{
    if (listIsEmpty()) {
        Msg() << LoadStringFromID(1282);
        return;
    }
    bool number = false;
    const int minutes = m_switchTime->text().toInt(&number, 10);
    if (!number) {
        showFieldTip(1285);
        return;
    }
    if (minutes == 0) {
        showFieldTip(1283);
        return;
    }
    if (minutes >= 1 && minutes <= 4) {
        showFieldTip(1284);
        return;
    }
    bool anyRow = m_pEveryDay->isChecked();
    for (QCheckBox* box : std::as_const(m_dayBoxes))
        anyRow = anyRow || box->isChecked();
    if (!anyRow) {
        Msg() << LoadStringFromID(1286);
        return;
    }
    QListWidgetItem* item = m_pPolyceList->currentItem();
    if (!item) {
        Msg() << LoadStringFromID(1287);
        return;
    }
    TQLocalRecordStrategy* strategy = m_manager->SearchStrategyIdByItem(item);
    if (!strategy)
        return;

    const int type = m_mainStream->isChecked() ? 0 : 1;
    {
        // The lock covers these few assignments and is released before changeStreamType, which
        // takes it itself.
        QMutexLocker schedule(&m_manager->scheduleMutex());
        strategy->SwitchFileTime = ushort(minutes);
        // Sets the type here when there is no worker. With one, the old value stays, so the
        // comparison below still sees a difference and hands the change over.
        if (type != strategy->LocalRecordStreamType && !TQLocalRecordOperator::existingInstance())
            strategy->LocalRecordStreamType = ushort(type);
    }
    // The worker stops the strategy's channels and changes the type under
    // the schedule lock it takes itself; it starts them again on the new
    // stream when their schedule says so.
    if (type != strategy->LocalRecordStreamType)
        if (TQLocalRecordOperator* worker = TQLocalRecordOperator::existingInstance())
            worker->changeStreamType(strategy, type);

    if (!m_manager->modifyRecordStrategy(strategy)) {
        Msg() << LoadStringFromID(1290);
        return;
    }
    if (m_groups)
        m_groups->saveLocalRecordSche();
    Msg() << LoadStringFromID(SaveStrategyByStrateId(strategy->ID) == 0 ? 1288 : 1289);
}

// Replaces the stored times instead of merging them: the old ones are deleted, then one is written
// for each enabled board, with the board's index as weekDay. Enabled boards 2 and 5 give two
// times; a ticked every-day box gives one, for day 0. The result is 0 on success, or -1 for an id
// of -1 or a failed delete.
int Widget_local_record_schedule::SaveStrategyByStrateId(qint64 id)
{
    if (id == -1)
        return -1;
    if (!m_manager->delStrategyTimesFromStrategyId(id))
        return -1;
    for (int i = 0; i < m_boards.size(); ++i) {
        if (m_boards.at(i)->getDisabled1())
            continue;
        auto* time = new TQLocalRecordStrategyTime;
        time->StrategyID = id;
        time->weekDay = i;
        time->NomalRecord = m_boards.at(i)->getBitArray();
        m_manager->saveStrategyTime(time);
    }
    return 0;
}

void Widget_local_record_schedule::clickTreeItemRes(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Rows of the two upper levels are turned away with a message. The cast below relies on this,
    // as it takes what lies deeper for a channel.
    if (!index.parent().isValid() || !index.parent().parent().isValid()) {
        Msg() << LoadStringFromID(1280);
        return;
    }
    auto* channel = static_cast<TQGroupChannel*>(m_groups->objectPointFromIndex(index));
    TQLocalRecordStrategy* strategy = channel ? channel->m_recordStrategy : nullptr;
    if (!strategy || strategy->ID == -1 || strategy == m_marked)
        return;
    if (QListWidgetItem* item = m_manager->SearchStrategyItemById(strategy)) {
        // If the row changes, this runs CurItemChangedRes, which saves the strategy being left and
        // loads the new one. If the row was already current no signal comes, and the call below
        // still marks the tree.
        m_pPolyceList->setCurrentItem(item);
        markTree(strategy);
    }
}

void Widget_local_record_schedule::curUserChangeRes() { initRecordScheduleUserRight(); }
