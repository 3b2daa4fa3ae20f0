/*
 * Walks the history with two stacks around m_current: a plain step moves the current entry onto
 * the opposite stack and pops the next one. With maps 3 and 5 stored, a back stack of -1, 3 and
 * current 5, backup() leaves -1 on the back stack, puts 5 on the forward stack and returns 3.
 */
#include "TQEmapForwordAndBackup.h"

#include "TQEMapsModel.h"

TQEmapForwordAndBackup::TQEmapForwordAndBackup(TQEMapsModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

void TQEmapForwordAndBackup::setFirstCurData(int entry)
{
    m_current = entry;
}

// Without a model no entry counts as valid.
bool TQEmapForwordAndBackup::isValid(int entry) const
{
    return m_model && m_model->checkEmapIdIsValid(entry);
}

void TQEmapForwordAndBackup::pushData(int entry)
{
    m_back.push(m_current);
    m_forward.clear();
    m_current = entry;
}

int TQEmapForwordAndBackup::backup()
{
    for (;;) {
        if (!m_model || m_back.isEmpty())
            return Nowhere;
        if (!isValid(m_current)) {
            // The map shown was deleted: it is no step to come back to.
            m_current = m_back.pop();
            continue;
        }
        m_forward.push(m_current);
        m_current = m_back.pop();
        if (isValid(m_current))
            return m_current;
    }
}

int TQEmapForwordAndBackup::forword()
{
    if (!m_model || m_forward.isEmpty())
        return Nowhere;
    if (isValid(m_current)) {
        m_back.push(m_current);
        m_current = m_forward.pop();
        return isValid(m_current) ? m_current : backup();
    }
    m_current = m_forward.pop();
    return backup();
}
