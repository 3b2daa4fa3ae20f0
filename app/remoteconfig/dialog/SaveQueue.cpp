#include "SaveQueue.h"

#include "DialogEdits.h"
#include "ParamDlg.h"
#include "RemoteFailure.h"

#include <CXmlLanguage.h>

#include <QTimer>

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

QString SaveQueue::failureText(const QString& action, ParamDlg* failed) const
{
    return RemoteFailure::text(action, m_dialog.lastOutcome(), failed && failed->HaveParametersRight());
}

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
        m_dialog.setStatus(LoadStringFromID(613) + ' ' + LoadStringFromID(650));
        return;
    }
    const QString waitText = LoadStringFromID(613) + ' ' + m_pageName + QStringLiteral(", ") + LoadStringFromID(652);
    m_dialog.runSave(current, waitText, [this, index, current](PageResult result) {
        m_saveResult = result;
        const QString outcome = current->saveOutcome(result);
        if (m_saveResult == PageResult::Done) {
            // The device holds what the page held: an edit made from here on
            // (the page takes input again while the status line still says
            // the save is on its way) is a new one, and stays one.
            m_dialog.edits().setEdited(index, false);
            m_saveDone = true;
            m_saveOutcome = outcome;
            m_dialog.setStatus(LoadStringFromID(613) + ' ' + m_pageName + ' ' + LoadStringFromID(651)
                               + QStringLiteral(", ") + LoadStringFromID(652));
            m_saveTimer->start(SaveTimerMs);
        } else if (m_saveResult == PageResult::Stopped) {
            m_saveDone = true;
        } else {
            m_saveDone = false;
            m_dialog.setSaveButtons(true, saveAllOffered());
            m_dialog.setStatus(outcome.isEmpty() ? failureText(LoadStringFromID(613), m_dialog.page(index)) : outcome);
        }
    });
}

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
    m_saveAllOutcome = {};
    m_saveAllRight = true;
    QVector<int> indices;
    for (int i = 0; i < m_pageCount; ++i) {
        ParamDlg* p = m_dialog.page(i);
        // A page whose last query failed keeps its mark: its controls do not
        // hold the device's values.
        if (edits.edited(i) && p && p->savedWithAll() && !m_dialog.needsQuery(i))
            indices.append(i);
    }
    saveNext(indices);
}

void SaveQueue::saveNext(QVector<int> indices)
{
    if (indices.isEmpty()) {
        m_saveAllTimer->start(SaveTimerMs);
        return;
    }
    const int index = indices.takeFirst();
    m_dialog.runSave(m_dialog.page(index), LoadStringFromID(614) + QStringLiteral(", ") + LoadStringFromID(652),
                     [this, index, indices](PageResult result) {
                         if (result == PageResult::Done) {
                             m_dialog.edits().setEdited(index, false);
                         } else if (m_dialog.lastOutcome().kind != TQRequestOutcome::None) {
                             m_saveAllOutcome = m_dialog.lastOutcome();
                             m_saveAllRight = m_dialog.page(index)->HaveParametersRight();
                         }
                         saveNext(indices);
                     });
}

void SaveQueue::saveAllEnded()
{
    m_saveAllTimer->stop();
    if (!saveAllPending()) {
        m_dialog.setStatus(LoadStringFromID(614) + ' ' + LoadStringFromID(649));
        // The page shown may be one Save All passed by, its edits kept.
        m_dialog.setSaveButtons(m_dialog.edits().edited(m_dialog.currentIndex()), false);
        return;
    }
    m_dialog.setStatus(RemoteFailure::text(LoadStringFromID(614), m_saveAllOutcome, m_saveAllRight));
    m_dialog.setSaveButtons(m_dialog.edits().edited(m_dialog.currentIndex()), true);
}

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

bool SaveQueue::saveAllOffered() const
{
    return !m_dialog.edits().anyEdited() || saveAllPending();
}
