/*
 * Loads strategies, schedule rows and strategy times, links them in memory, and keeps tables,
 * memory and the strategy list widget in step as strategies are added and deleted. Changes to the
 * strategy list and its pairing with widget rows are made under the schedule lock, while the
 * strategy times and the recording channels each have a lock of their own. Widget calls and
 * questions stay outside the schedule lock because their handlers may take it. At shutdown
 * quitApp2Save() rewrites the times, and destoryStratrgys() frees the strategies.
 */
#include "TQRecordScheModelManager.h"
#include "TQLocalRecordStrategy.h"
#include "TQLocalRecordStrategyTable.h"
#include "TQLocalRecordStrategyTime.h"
#include "TQLocalRecordStrategyTimeTable.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQGroupsModel.h>
#include <TQLocalRecordSchedule.h>
#include <TQLocalRecordScheduleTable.h>
#include <Widget_ConfirmBox.h>

#include <QListWidget>
#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<TQRecordScheModelManager*> s_instance{nullptr};

QListWidgetItem* newRow(const QString& name, int height)
{
    auto* item = new QListWidgetItem(name);
    // The editable flag is left out, so a name cannot be changed in place in the list.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setSizeHint(QSize(0, height));
    return item;
}

// Returns the dialog's result code; delRecordStratrgy() goes on only when it is 0.
int askDelete()
{
    Dialog_Base dialog(new Widget_ConfirmBox(LoadStringFromID(533), nullptr, false), LoadStringFromID(1633));
    dialog.activateWindow();
    return dialog.exec();
}

} // namespace

TQRecordScheModelManager* TQRecordScheModelManager::getInstance()
{
    TQRecordScheModelManager* manager = s_instance.load();
    if (manager)
        return manager;
    manager = new TQRecordScheModelManager;
    manager->init();
    TQRecordScheModelManager* expected = nullptr;
    // When another manager was published first, the failed exchange puts that one into expected.
    // The manager made here is then deleted and the published one returned.
    if (!s_instance.compare_exchange_strong(expected, manager)) {
        delete manager;
        return expected;
    }
    return manager;
}

TQRecordScheModelManager* TQRecordScheModelManager::existingInstance()
{
    return s_instance.load();
}

TQRecordScheModelManager::TQRecordScheModelManager(QObject* parent)
    : QObject(parent)
{
}

TQRecordScheModelManager::~TQRecordScheModelManager()
{
    // The exchange needs a variable it can overwrite. It clears the pointer only if this manager
    // is the published one, so deleting a separate manager leaves the process's own in place.
    TQRecordScheModelManager* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
    qDeleteAll(m_strategies);
    qDeleteAll(m_schedules);
    qDeleteAll(m_times);
}

void TQRecordScheModelManager::init()
{
    QList<TQLocalRecordStrategy*> strategies;
    QList<TQLocalRecordSchedule*> schedules;
    QList<TQLocalRecordStrategyTime*> times;
    {
        TQLocalRecordStrategyTable table;
        strategies = table.getAllStrategys();
    }
    {
        TQLocalRecordScheduleTable table;
        schedules = table.getAllLocalRecordSchedules();
    }
    // Turns the stored StrategyID into a pointer. This comes before the group tree is filled, so
    // the schedules handed to it already carry their strategies.
    for (TQLocalRecordSchedule* schedule : std::as_const(schedules)) {
        for (TQLocalRecordStrategy* strategy : std::as_const(strategies)) {
            if (strategy->ID == schedule->StrategyID) {
                schedule->strategy = strategy;
                break;
            }
        }
    }
    {
        TQLocalRecordStrategyTimeTable table;
        times = table.getAllTheStrategyTimes();
    }
    {
        // The tables were read into local lists first, so the schedule lock is not held during
        // those queries.
        QMutexLocker lock(&m_scheduleMutex);
        m_strategies = strategies;
        m_schedules = schedules;
        if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
            groups->initTreeForRecordStategyIDs(schedules);
    }
    // The block above has released the schedule lock, so the two locks are taken in turn and not
    // nested.
    QMutexLocker lock(&m_timesMutex);
    m_times = times;
}

// ---- Strategies and the list --------------------------------------------------

void TQRecordScheModelManager::initStrategyList(QListWidget* list)
{
    if (!list)
        return;
    // The rows are made before the lock: the widget's signals reach the
    // page, which may take it.
    QMap<TQLocalRecordStrategy*, QListWidgetItem*> items;
    for (TQLocalRecordStrategy* strategy : std::as_const(m_strategies)) {
        QListWidgetItem* item = newRow(strategy->Name, 25);
        list->addItem(item);
        items.insert(strategy, item);
    }
    {
        QMutexLocker lock(&m_scheduleMutex);
        m_items = items;
    }
    // first() must not be called on an empty list.
    if (m_strategies.isEmpty())
        return;
    TQLocalRecordStrategy* first = m_strategies.first();
    list->setCurrentItem(items.value(first));
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->updateTreeForRecordStategyID(first);
}

// Text 862 is the pattern that takes the number, and the length of text 863 says how many leading
// characters to skip. Rows numbered 0, 3 and 7 give 8. An empty list gives 0, but a list holding
// only names without a number gives 1, because such names count as 0.
QString TQRecordScheModelManager::createNewStrategyName(QListWidget* list)
{
    if (!list)
        return QString();
    const QString name = LoadStringFromID(862);
    const int stem = int(LoadStringFromID(863).size());
    if (list->count() == 0)
        return name.arg(0);
    // One more than the highest number, even when lower ones are free.
    int highest = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        // A text shorter than the stem is tried whole, so a row named "12" counts as 12 when the
        // stem is longer than two characters.
        const QString number = text.size() < stem ? text : text.mid(stem);
        bool ok = false;
        const int n = number.toInt(&ok);
        highest = qMax(highest, ok ? n : 0);
    }
    return name.arg(highest + 1);
}

void TQRecordScheModelManager::addRecordStratrgy(QListWidget* list)
{
    if (!list)
        return;
    auto* strategy = new TQLocalRecordStrategy;
    strategy->Name = createNewStrategyName(list);
    {
        TQLocalRecordStrategyTable table;
        table.addRecordStrategy(strategy);
    }
    QListWidgetItem* item = newRow(strategy->Name, 20);
    {
        QMutexLocker lock(&m_scheduleMutex);
        m_strategies.append(strategy);
        // The pair is entered before the item joins the list, so a handler of the list's signals
        // can already find the strategy by its item.
        m_items.insert(strategy, item);
    }
    list->addItem(item);
    list->setCurrentItem(item);
}

void TQRecordScheModelManager::delRecordStratrgy(QListWidget* list, const Question& ask)
{
    if (!list)
        return;
    // The question runs a modal loop; device events handled meanwhile take
    // the schedule lock, so it is asked before the lock is taken.
    if ((ask ? ask() : askDelete()) != 0)
        return;
    // The current row is read after the question, since the selection may have changed while the
    // modal loop ran.
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    TQLocalRecordStrategy* strategy = SearchStrategyIdByItem(item);
    if (strategy) {
        // The lock is held from the deletion of the row until the last pointer is cleared, so the
        // worker cannot evaluate a half-removed strategy.
        QMutexLocker lock(&m_scheduleMutex);
        TQLocalRecordStrategyTable table;
        // The list row goes only with the strategy's row.
        if (!table.delRecordStrategy(strategy->ID))
            return;
        // The callback runs while the strategy is still listed and its object whole. It must not
        // take the schedule lock, which this thread already holds.
        if (strategyDeleting)
            strategyDeleting(strategy);
        if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
            groups->delTreeForRecordStategyID(strategy);
        m_strategies.removeOne(strategy);
        m_items.remove(strategy);
        // The schedule objects outlive the strategy, so their pointers to it are cleared before it
        // is deleted.
        for (TQLocalRecordSchedule* schedule : std::as_const(m_schedules))
            if (schedule->strategy == strategy)
                schedule->strategy = nullptr;
    }
    delete strategy;
    // takeItem() hands the item's ownership to the caller, hence the delete. This runs after the
    // lock is released because removing the current row sends signals. An item with no paired
    // strategy just loses its row.
    delete list->takeItem(list->row(item));
}

bool TQRecordScheModelManager::modifyRecordStrategy(TQLocalRecordStrategy* strategy)
{
    TQLocalRecordStrategyTable table;
    return table.modifyRecordStrategy(strategy);
}

QListWidgetItem* TQRecordScheModelManager::SearchStrategyItemById(TQLocalRecordStrategy* strategy) const
{
    return m_items.value(strategy, nullptr);
}

TQLocalRecordStrategy* TQRecordScheModelManager::SearchStrategyIdByItem(QListWidgetItem* item) const
{
    if (!item)
        return nullptr;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value() == item)
            return it.key();
    return nullptr;
}

QList<TQLocalRecordStrategy*> TQRecordScheModelManager::getAllStrategyIds() const
{
    return m_strategies;
}

QList<TQLocalRecordStrategy*> TQRecordScheModelManager::strategies() const
{
    return m_strategies;
}

// ---- Strategy times -----------------------------------------------------------

QList<TQLocalRecordStrategyTime*> TQRecordScheModelManager::getStrategyTimesFromStrategyId(qint64 strategyId) const
{
    // The lock covers only the search. The returned pointers outlive it, so a caller on another
    // thread needs the schedule lock to keep delStrategyTimesFromStrategyId() from deleting the
    // objects.
    QMutexLocker lock(&m_timesMutex);
    QList<TQLocalRecordStrategyTime*> found;
    for (TQLocalRecordStrategyTime* time : m_times)
        if (time->StrategyID == strategyId)
            found.append(time);
    return found;
}

bool TQRecordScheModelManager::delStrategyTimesFromStrategyId(qint64 strategyId)
{
    // The worker holds the strategy times while it evaluates, under the
    // schedule lock; none is deleted meanwhile.
    QMutexLocker schedule(&m_scheduleMutex);
    TQLocalRecordStrategyTimeTable table;
    const bool stored = table.delAllStrategyTimeByStrategyId(strategyId);
    QMutexLocker lock(&m_timesMutex);
    // Walking from the back means that takeAt() shifts only entries already checked; going forward
    // would skip the neighbour of each deleted one.
    for (int i = int(m_times.size()) - 1; i >= 0; --i) {
        if (m_times.at(i)->StrategyID == strategyId)
            delete m_times.takeAt(i);
    }
    return stored;
}

bool TQRecordScheModelManager::saveStrategyTime(TQLocalRecordStrategyTime* time)
{
    if (!time)
        return false;
    {
        // The lock is released before the row is written, so the insert does not hold up readers
        // of the list.
        QMutexLocker lock(&m_timesMutex);
        m_times.append(time);
    }
    TQLocalRecordStrategyTimeTable table;
    return table.addStrategyTime(time);
}

// Takes no lock itself: quitApp2Save() passes m_times with the times lock already held, and taking
// it again here would deadlock.
bool TQRecordScheModelManager::saveAllStrategyTimes(const QList<TQLocalRecordStrategyTime*>& times)
{
    // Each successful insert overwrites the object's ID. If the third of five fails, the first two
    // already carry new IDs, and these copies put the old ones back.
    QList<qint64> oldIds;
    for (const TQLocalRecordStrategyTime* time : times)
        oldIds.append(time->ID);
    TQLocalRecordStrategyTimeTable table;
    const bool began = table.begin();
    bool ok = table.delAllStrategyTimes();
    for (int i = 0; ok && i < times.size(); ++i)
        ok = table.addStrategyTime(times.at(i));
    if (began) {
        if (!ok || !table.end()) {
            table.rollback();
            ok = false;
        }
    }
    if (!ok) {
        // The rows are the old ones again; so are the IDs.
        for (int i = 0; i < times.size(); ++i)
            times.at(i)->ID = oldIds.at(i);
    }
    return ok;
}

void TQRecordScheModelManager::quitApp2Save()
{
    // The result is carried out of the block so that the message is raised without the times lock.
    bool saved = false;
    {
        QMutexLocker lock(&m_timesMutex);
        saved = saveAllStrategyTimes(m_times);
    }
    if (!saved)
        Msg() << LoadStringFromID(532);
}

// ---- Schedules and recording channels -------------------------------------------------

QList<TQLocalRecordSchedule*> TQRecordScheModelManager::getAllSchedules() const
{
    return m_schedules;
}

void TQRecordScheModelManager::addRecordingChannel(TQGroupChannel* channel)
{
    QMutexLocker lock(&m_recordingMutex);
    m_recording.append(channel);
}

void TQRecordScheModelManager::removeReordingChannel(TQGroupChannel* channel)
{
    QMutexLocker lock(&m_recordingMutex);
    // Removes one entry only, so a channel added twice has to be removed twice.
    m_recording.removeOne(channel);
}

QList<TQGroupChannel*> TQRecordScheModelManager::recordingChannels() const
{
    QMutexLocker lock(&m_recordingMutex);
    // Returns a copy made under the lock, so the caller can walk it while channels come and go.
    return m_recording;
}

void TQRecordScheModelManager::destoryStratrgys()
{
    QList<TQLocalRecordStrategy*> strategies;
    {
        QMutexLocker lock(&m_scheduleMutex);
        // Once swapped out, the strategies can no longer be reached through the manager's list,
        // and the destructor finds nothing left to delete twice.
        strategies.swap(m_strategies);
        m_items.clear();
    }
    qDeleteAll(strategies);
}
