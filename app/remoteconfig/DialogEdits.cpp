/*
 * Keeps the edited marks of the dialog's pages and tells the dialog body about edits and test
 * answers through posted events. The body handles these later from the event loop, not inside the
 * call.
 */
#include "DialogEdits.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>

// Remembers the earlier state, so a nested Quiet restores "not listening" and the outer one alone
// turns listening on again.
DialogEdits::Quiet::Quiet(DialogEdits* edits) : m_edits(edits), m_was(edits && edits->listening())
{
    if (m_edits)
        m_edits->setListening(false);
}

DialogEdits::Quiet::~Quiet()
{
    if (m_edits)
        m_edits->setListening(m_was);
}

void DialogEdits::setEdited(int page, bool on)
{
    if (page >= 0 && page < PageCount)
        m_edited[size_t(page)] = on;
}

bool DialogEdits::anyEdited() const
{
    return std::any_of(m_edited.begin(), m_edited.end(), [](bool on) { return on; });
}

void DialogEdits::postSaveEnable() const
{
    if (m_body)
        QCoreApplication::postEvent(m_body, new QEvent(SaveEnableEvent));
}

void DialogEdits::postTestAnswer() const
{
    if (m_body)
        QCoreApplication::postEvent(m_body, new QEvent(TestAnswerEvent));
}
