/*
 * Runs Save for one page and Save All for a chain of pages, and words the result on the status
 * line. It reaches pages, edited marks, buttons and page operations only through the Dialog it is
 * given. Saves report back through callbacks, and a single-shot timer then delays the closing
 * words of a written page or of a whole chain. The edited marks link the two: a page loses its
 * mark when its save is done, and what is still marked decides how Save All ends.
 */
#include "SaveQueue.h"

#include "DialogEdits.h"
#include "ParamDlg.h"
#include "RemoteFailure.h"

#include <CXmlLanguage.h>

#include <QTimer>

// Both timers are children of the queue, so Qt deletes them with it. Each fires once per start.
SaveQueue::SaveQueue(Dialog& dialog, int pageCount, QObject* parent)
    : QObject(parent),
      m_dialog(dialog),
      m_pageCount(pageCount),
      m_saveTimer(new QTimer(this)),
      m_saveAllTimer(new QTimer(this))
{
    m_saveTimer->setSingleShot(true);
    m_saveAllTimer->setSingleShot(true);
    connect(m_saveTimer, &QTimer::timeout, this, &SaveQueue::saveEnded);
    connect(m_saveAllTimer, &QTimer::timeout, this, &SaveQueue::saveAllEnded);
}

// A null page counts as one without the right.
QString SaveQueue::failureText(const QString& action, ParamDlg* failed) const
{
    return RemoteFailure::text(action, m_dialog.lastOutcome(), failed && failed->HaveParametersRight());
}

// Saves the page shown. The buttons go off first and every early return turns them on again. The
// order of the checks decides which message appears: password, then right, then a failed last
// query.
void SaveQueue::save()
{
    if (m_dialog.waiting())
        return;
    m_dialog.setSaveButtons(false, false);
    const int index = m_dialog.currentIndex();
    ParamDlg* current = m_dialog.page(index);
    if (!current) {
        m_dialog.setSaveButtons(true, true);
        return;
    }
    if (m_dialog.refusesSave(index, current)) {
        m_dialog.setSaveButtons(true, true);
        return;
    }
    if (!current->HaveParametersRight()) {
        m_saveDone = false;
        m_dialog.setStatus(LoadStringFromID(1482));
        m_dialog.setSaveButtons(true, true);
        return;
    }
    m_pageName = current->pageName();
    if (m_dialog.needsQuery(index)) {
        // Its last query failed: the controls do not hold the device's
        // values, and writing them would put blanks over the device's.
        m_saveDone = false;
        m_saveResult = PageResult::Failed;
        m_dialog.setSaveButtons(true, true);
        m_dialog.setStatus(LoadStringFromID(613) + ' ' + LoadStringFromID(650) + ' ' + LoadStringFromID(4862));
        return;
    }
    const QString waitText = LoadStringFromID(613) + ' ' + m_pageName + QStringLiteral(", ") + LoadStringFromID(652);
    // Taken before the save starts, so that wordsOf() can tell a message of this save from an
    // older one. With 4 here and 5 at the end, the last message told belongs to this save.
    const int told = m_dialog.toldCount();
    m_dialog.runSave(current, waitText, [this, index, current, told](PageResult result) {
        m_saveResult = result;
        const QString said = wordsOf(current, result, told);
        if (m_saveResult == PageResult::Done) {
            // The device holds what the page held: an edit made from here on
            // (the page takes input again while the status line still says
            // the save is on its way) is a new one, and stays one.
            m_dialog.edits().setEdited(index, false);
            // A result of Done does not by itself mean that something was written, so the page is
            // asked as well. This path sets the buttons now and starts no timer.
            if (!current->lastSaveWrote()) {
                // Nothing of the page went to the device, or the device's
                // own records went back: never "saved", and at once.
                m_saveDone = false;
                m_dialog.setSaveButtons(m_dialog.edits().edited(index), saveAllPending());
                m_dialog.setStatus(said.isEmpty() ? LoadStringFromID(4865) : said);
                return;
            }
            m_saveDone = true;
            m_saveOutcome = said;
            m_dialog.setStatus(LoadStringFromID(613) + ' ' + m_pageName + ' ' + LoadStringFromID(651)
                               + QStringLiteral(", ") + LoadStringFromID(652));
            // The buttons stay off until saveEnded() sets them.
            m_saveTimer->start(SaveTimerMs);
        } else if (m_saveResult == PageResult::Stopped) {
            m_saveDone = true;
        } else {
            m_saveDone = false;
            // The edited mark is kept and Save is on again for another try. Save All comes on only
            // if it has a page to write.
            m_dialog.setSaveButtons(true, saveAllPending());
            m_dialog.setStatus(said.isEmpty() ? failureText(LoadStringFromID(613), current) : said);
        }
    });
}

// Finds what the page itself has to say about a save. An empty result tells the caller to use its
// own general text.
QString SaveQueue::wordsOf(ParamDlg* page, PageResult result, int told) const
{
    const QString own = page->saveOutcome(result);
    if (result != PageResult::Done && result != PageResult::Stopped) {
        if (!own.isEmpty())
            return own;
        // Refused by the page before anything went out, in its notice or
        // in a box: the device said nothing, the page says why.
        QString why = page->notice();
        // A message counts only if the number told has grown since the save began.
        if (why.isEmpty() && m_dialog.toldCount() > told)
            why = m_dialog.lastTold();
        if (why.isEmpty())
            return {};
        // With no outcome from a request there is no device failure to name, so only the page's
        // reason follows the general words. Otherwise the failure text comes first and the reason
        // after it.
        if (m_dialog.lastOutcome().kind == TQRequestOutcome::None)
            return LoadStringFromID(613) + ' ' + LoadStringFromID(650) + ' ' + why;
        return failureText(LoadStringFromID(613), page) + ' ' + why;
    }
    const QString notice = page->notice();
    // For a save that is done or stopped, whichever text is present is used. If both are, the
    // outcome comes before the notice.
    if (own.isEmpty() || notice.isEmpty())
        return own.isEmpty() ? notice : own;
    return own + ' ' + notice;
}

// Closes a save that wrote something. If another save has set m_saveDone to false before the timer
// fires, its message and buttons are left alone.
void SaveQueue::saveEnded()
{
    m_saveTimer->stop();
    if (!m_saveDone)
        return;
    // The page shown need not be the one saved: the operator may have moved
    // on to another page with edits, or edited this one again, meanwhile.
    m_dialog.setSaveButtons(m_dialog.edits().edited(m_dialog.currentIndex()), saveAllPending());
    m_dialog.setStatus(m_saveOutcome.isEmpty() ? LoadStringFromID(613) + ' ' + LoadStringFromID(649) : m_saveOutcome);
}

// Checks all pages first and writes afterwards, so a refusal comes before anything has been sent.
// The pages to save are listed by index and handed to saveNext().
void SaveQueue::saveAll()
{
    if (m_dialog.waiting())
        return;
    m_dialog.setSaveButtons(false, false);
    const DialogEdits& edits = m_dialog.edits();
    for (int i = 0; i < m_pageCount; ++i) {
        ParamDlg* p = m_dialog.page(i);
        if (!edits.edited(i) || !p || !p->savedWithAll())
            continue;
        if (!p->HaveParametersRight()) {
            m_dialog.setStatus(LoadStringFromID(1482));
            m_dialog.setSaveButtons(true, true);
            return;
        }
    }
    if (m_dialog.refusesSaveAll()) {
        m_dialog.setSaveButtons(true, true);
        return;
    }
    m_dialog.setStatus(LoadStringFromID(614) + QStringLiteral(", ") + LoadStringFromID(652));
    // Everything that the callbacks add up during a run starts afresh here, or the closing line
    // would repeat notes and failures of the run before.
    m_saveAllOutcome = {};
    m_saveAllRight = true;
    m_saveAllNotes.clear();
    m_saveAllWrote = 0;
    m_saveAllShort = false;
    QVector<int> indices;
    // Pages that need a query first get a note instead of a place in the list. Their mark stays,
    // so saveAllEnded() will not report success.
    for (int i = 0; i < m_pageCount; ++i) {
        ParamDlg* p = m_dialog.page(i);
        if (!edits.edited(i) || !p || !p->savedWithAll())
            continue;
        // A page whose last query failed keeps its mark: its controls do not
        // hold the device's values.
        if (m_dialog.needsQuery(i))
            m_saveAllNotes << p->pageName() + QStringLiteral(": ") + LoadStringFromID(4862);
        else
            indices.append(i);
    }
    saveNext(indices);
}

// Saves the first page of the list and goes on with the rest from the callback, so one save has
// ended before the next starts. {3, 7} saves 3, then calls itself with {7}, then with an empty
// list, which starts the closing timer. Failed and stopped pages do not break the chain.
void SaveQueue::saveNext(QVector<int> indices)
{
    if (indices.isEmpty()) {
        m_saveAllTimer->start(SaveTimerMs);
        return;
    }
    // Removed before the lambda copies the list, so the callback carries only the pages still to
    // come.
    const int index = indices.takeFirst();
    const int told = m_dialog.toldCount();
    m_dialog.runSave(m_dialog.page(index), LoadStringFromID(614) + QStringLiteral(", ") + LoadStringFromID(652),
                     [this, index, indices, told](PageResult result) {
                         ParamDlg* page = m_dialog.page(index);
                         const QString name = page->pageName() + QStringLiteral(": ");
                         if (result == PageResult::Done) {
                             m_dialog.edits().setEdited(index, false);
                             const QString said = wordsOf(page, result, told);
                             if (!page->lastSaveWrote()) {
                                 // The mark is gone although nothing was written, so this flag is
                                 // what keeps saveAllEnded() from reporting success.
                                 m_saveAllShort = true;
                                 m_saveAllNotes << name + (said.isEmpty() ? LoadStringFromID(4865) : said);
                             } else {
                                 ++m_saveAllWrote;
                                 if (!said.isEmpty())
                                     m_saveAllNotes << name + said;
                             }
                         } else if (result != PageResult::Stopped) {
                             // Only a failure with a request outcome replaces the one kept. A page
                             // that refused by itself leaves the outcome of an earlier page in
                             // place and is heard through its note.
                             if (m_dialog.lastOutcome().kind != TQRequestOutcome::None) {
                                 m_saveAllOutcome = m_dialog.lastOutcome();
                                 m_saveAllRight = page->HaveParametersRight();
                             }
                             // The first text found is used: the page's outcome, its notice, then
                             // a message told during this save.
                             QString why = page->saveOutcome(result);
                             if (why.isEmpty())
                                 why = page->notice();
                             if (why.isEmpty() && m_dialog.toldCount() > told)
                                 why = m_dialog.lastTold();
                             if (!why.isEmpty())
                                 m_saveAllNotes << name + why;
                         }
                         saveNext(indices);
                     });
}

// Words the end of the whole run. Marks still left mean failure. Without any, a page that wrote
// nothing gives the failed wording, and a run with neither writes nor notes has its own text.
// Pressing Save All with nothing edited takes that last way: the list is empty, the count stays 0
// and no note is made.
void SaveQueue::saveAllEnded()
{
    m_saveAllTimer->stop();
    // What each page had to say, after the line's own words.
    const auto with = [this](const QString& words) {
        return m_saveAllNotes.isEmpty() ? words : words + ' ' + m_saveAllNotes.join(QLatin1Char(' '));
    };
    if (!saveAllPending()) {
        if (m_saveAllShort)
            m_dialog.setStatus(with(LoadStringFromID(614) + ' ' + LoadStringFromID(650)));
        else if (m_saveAllWrote == 0 && m_saveAllNotes.isEmpty())
            m_dialog.setStatus(LoadStringFromID(4864));
        else
            m_dialog.setStatus(with(LoadStringFromID(614) + ' ' + LoadStringFromID(649)));
        // The page shown may be one Save All passed by, its edits kept.
        m_dialog.setSaveButtons(m_dialog.edits().edited(m_dialog.currentIndex()), false);
        return;
    }
    m_dialog.setStatus(with(RemoteFailure::text(LoadStringFromID(614), m_saveAllOutcome, m_saveAllRight)));
    // Save All stays on because marked pages remain, while Save follows the page shown now.
    m_dialog.setSaveButtons(m_dialog.edits().edited(m_dialog.currentIndex()), true);
}

// True while the closing words of a save or of Save All are still to come.
bool SaveQueue::ending() const
{
    return m_saveTimer->isActive() || m_saveAllTimer->isActive();
}

// True if Save All has at least one page to write: made, edited and taking part. A page that needs
// a query first counts too, as only the mark is looked at.
bool SaveQueue::saveAllPending() const
{
    const DialogEdits& edits = m_dialog.edits();
    for (int i = 0; i < m_pageCount; ++i) {
        ParamDlg* p = m_dialog.page(i);
        if (edits.edited(i) && p && p->savedWithAll())
            return true;
    }
    return false;
}

